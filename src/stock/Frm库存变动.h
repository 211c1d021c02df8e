#pragma once
// The stock change overview: the goods stock of every warehouse together, one line per item,
// unit cost and retail price, narrowed by the category tree and three search fields, with the
// quantity and value totals; the item's movement journal, purchase and issue journals and
// stock per warehouse open from the current line. Reads only; keeps its widths.
#include "stock/GoodsChangeFrame.h"

class Frm库存变动 : public stock::GoodsChangeFrame {
public:
    Frm库存变动();
    static void Run();

    void Form_Load();
    void SetSQL() override;
    void SetShow() override;
    void SaveWidth() override;
    void Adjst() override;
    void SetItemShow();
    void ValueTotal();

    void SmartNetXpButton明细_Click() { openItem("Frm库存变动明细", "库存变动明细", 1, 3); }
    void SmartNetXpButton采购流水帐_Click() { openItem("Frm汽配进货流水帐", "采购流水帐", 1, 3); }
    void SmartNetXpButton销售流水帐_Click() { openItem("Frm汽配销售流水帐", "销售流水帐", 1, 3); }
    void SmartNetXpButton分部_Click() { openItem("Frm汽配库存", "库存", 1, 3); }
    void SmartNetXpButton宽度_Click() { widthDialog(); }
    void SmartNetXpButton返回_Click() { CloseButton_Click(); }

    int listed() const { return int(rows_.size()); }

    ui::XpButton *SmartNetXpButton明细, *SmartNetXpButton采购流水帐, *SmartNetXpButton销售流水帐, *SmartNetXpButton分部,
        *SmartNetXpButton宽度, *SmartNetXpButton返回;

protected:
    bool hasRow() const override { return MSFlexGrid1->row() >= 1 && MSFlexGrid1->row() <= listed(); }
    bool moveToRow(int gridRow) override { return gridRow >= 1 && gridRow <= listed(); }

private:
    void showRows(db::Rows rows);
    db::Rows rows_;
};
