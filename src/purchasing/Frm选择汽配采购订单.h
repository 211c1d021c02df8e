#pragma once
// The order picker of an import: the open purchase orders (OrderPickMode 0) or the
// posted receipts (1) under a supplier, date, clerk and warehouse filter, with the
// lines of the document on the current row. 确认 hands back PickedOrderId and
// PickedOrderNo; every other way out leaves PickedOrderId 0.
#include "platform/db/Database.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Window.h"

#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>

class Frm选择汽配采购订单 : public ui::Window {
public:
    Frm选择汽配采购订单();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void SetSQL();
    void SetShow();
    void SaveWidth();
    void ShowItemName();
    void Adjst();
    void SetColor();
    void MSFlexGrid1_RowColChange();
    void SmartNetXpButton确认_Click();
    void SmartNetXpButton返回_Click();
    void SmartNetXpButton选择_Click();
    void SmartNetXpButton查询_Click() { SetSQL(); }
    void SmartNetXpButton清空_Click();
    void Command1_Click();

    QFrame* Frame1;  // 确认 取消 表栏
    QGroupBox *Frame2, *Frame3;  // the dates; the name, clerk and warehouse
    ui::DatePicker *DTPicker开始, *DTPicker结束;
    QLineEdit* Text1;
    ui::XpButton* Command1;
    ui::DataCombo *DBCombo1, *DBCombo2;
    ui::XpButton *SmartNetXpButton查询, *SmartNetXpButton清空, *SmartNetXpButton确认, *SmartNetXpButton返回,
        *SmartNetXpButton选择;
    ui::FlexGrid *MSFlexGrid1, *MSFlexGrid2;

    int listed() const { return int(docs_.size()); }

protected:
    void onEscape() override {}  // Esc leaves from the grid only
    void resizeEvent(QResizeEvent* e) override;

private:
    std::int32_t currentId() const;
    std::shared_ptr<db::Connection> car_;
    db::Rows docs_;
};
