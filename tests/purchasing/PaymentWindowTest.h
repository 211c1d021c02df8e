#pragma once
// A payment window test: the area's windows registered, two decimals, 张三 at the till, and
// the confirmation dialog answered as told.
#include "Fixture.h"

#include "app/Areas.h"
#include "common/SharedVars.h"
#include "platform/ui/Modal.h"
#include "purchasing/Frm汽配进货结帐确认单.h"

#include <functional>
#include <memory>

class PaymentWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        RegisterAreaWindows();
        Decimals = 2;
        CurEmployeeName = "张三";
    }
    template <class W>
    static std::unique_ptr<W> loaded() {
        auto w = std::make_unique<W>();
        w->Form_Load();
        return w;
    }
    // Every confirmation from now on: `seen` reads it, then it is confirmed or cancelled.
    static void answerConfirmation(bool yes, std::function<void(Frm汽配进货结帐确认单&)> seen) {
        ui::OnModal("Frm汽配进货结帐确认单", [yes, seen](QDialog* d) {
            auto& w = *static_cast<Frm汽配进货结帐确认单*>(d);
            seen(w);
            yes ? w.SmartNetXpButton确认_Click() : w.SmartNetXpButton取消_Click();
        });
    }
};
