#pragma once
// One sales-side document, read-only: its 出库表 header in Frame1 and its 出库明细 lines in
// the grid. The document comes in SaleDocId, the captions follow DocMode and the type;
// nothing but the grid's widths is stored.
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Window.h"
#include "requisitions/IssueReports.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <array>

class Frm汽配销售单明细 : public ui::Window {
public:
    Frm汽配销售单明细();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void ShowItemName();
    void SetShow();
    void SaveWidth();
    void Adjst();
    void MSFlexGrid1_RowColChange();  // the row mark
    void SmartNetXpButton选择_Click();
    void SmartNetXpButton退出_Click();

    QGroupBox* Frame1;
    std::array<QLabel*, 24> Label{};    // Label1 ... Label23 where the header has them
    std::array<QLineEdit*, 15> Text{};  // Text1 ... Text14
    ui::FlexGrid* MSFlexGrid1;
    ui::XpButton *SmartNetXpButton选择, *SmartNetXpButton退出;

    // The header as read; its lines are the grid's.
    const requisitions::SaleDocument& document() const { return doc_; }

protected:
    void onEscape() override {}  // Esc leaves from the grid only, keeping the widths

private:
    requisitions::SaleDocument doc_;
};
