#include "cashbook/Frm内部帐务摘要编辑.h"

#include "cashbook/CashBook.h"
#include "common/Paths.h"
#include "platform/ui/Modal.h"

void Frm内部帐务摘要编辑::Run() { ui::RunLoaded<Frm内部帐务摘要编辑>(); }

namespace {
CodeTreeParams codeTree() {
    CodeTreeParams p;
    p.path = CarDbPath;
    p.load = [](db::Connection& c) { return cashbook::LoadCodes(c); };
    p.store = cashbook::StoreCodes;
    // A code an entry still carries is not given out again: the entry would fall under the new code.
    p.usedKeys = [](db::Connection& c) {
        return codetree::CarriedKeys(c, QStringLiteral("内部帐务"), QStringLiteral("摘要代码"));
    };
    p.width = cashbook::kCodeWidth;
    p.buttonBand = true;
    p.statusText = QStringLiteral("F1:编辑     ESC:返回");
    p.statusWidth = 2400;  // wide enough for its whole text
    p.notRead = QStringLiteral("摘要代码没有读出,不能存盘");
    return p;
}
}  // namespace

Frm内部帐务摘要编辑::Frm内部帐务摘要编辑() : CodeTreeEditor("Frm内部帐务摘要编辑", QStringLiteral("摘要编辑"), codeTree()) {}
