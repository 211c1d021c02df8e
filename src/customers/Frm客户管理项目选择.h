#pragma once
// The customer list's column chooser "项目选择": one check box per width of
// CustomerWidths. 确认 stores the 29 widths (DataChanged True); 取消 stores
// nothing and leaves DataChanged as it was.
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <array>

class Frm客户管理项目选择 : public ui::Window {
public:
    Frm客户管理项目选择();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void SetShow();  // the boxes from CustomerWidths
    void SetColor();
    void SmartNetXpButton确认_Click();
    void SmartNetXpButton取消_Click();

    QCheckBox* box(int entry) const { return boxes_[std::size_t(entry)]; }  // entry from 0, storage order

    QFrame* Frame2;
    ui::XpButton *SmartNetXpButton确认, *SmartNetXpButton取消;
    QGroupBox* Frame1;

private:
    std::array<QCheckBox*, 29> boxes_{};
};
