#pragma once
// The movement journal of one goods item (LookupCode, LookupName): every posted line of both
// families of stock documents that names it, narrowed by dates, a warehouse and eight kind
// boxes, each line inbound or outbound; the line's document and the item's stock per
// warehouse open from it. Reads only; keeps its start date and widths.
#include "common/BackOfficeReport.h"
#include "stock/StockMovements.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <array>
#include <utility>

class Frm库存变动明细 : public BackOfficeReport {
public:
    Frm库存变动明细();
    static void Run();

    void Form_Load();
    void SetSQL() override;
    void SetShow() override;
    void SaveWidth() override;
    void Adjst() override;

    void SmartNetXpButton查询_Click() { SetSQL(); }
    void SmartNetXpButton单据明细_Click();
    void SmartNetXpButton分部_Click();
    void SmartNetXpButton返回_Click() { CloseButton_Click(); }

    stock::JournalFilter filter() const;
    int listed() const { return int(rows_.size()); }
    const std::vector<stock::JournalRow>& rows() const { return rows_; }

    QFrame* Frame3;
    QGroupBox *Frame1, *Frame2, *Frame5;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5;
    QLineEdit *Text1, *Text2;
    ui::DataCombo* DBCombo1;
    ui::XpButton *SmartNetXpButton单据明细, *SmartNetXpButton分部, *SmartNetXpButton返回, *SmartNetXpButton查询;
    QCheckBox *Chk采购入库单, *Chk采购退货单, *Chk商品调拨单, *Chk报损报溢单, *Chk内部出入单, *Chk销售出库单,
        *Chk销售退货单, *Chk商品领料单;
    // The boxes in the order of stock::MovementKind.
    std::array<QCheckBox*, stock::kKindBoxes> kindBoxes() const;

protected:
    bool moveToRow(int gridRow) override { return gridRow >= 1 && gridRow <= listed(); }
    void Layout() override;

private:
    std::vector<stock::JournalRow> rows_;
};
