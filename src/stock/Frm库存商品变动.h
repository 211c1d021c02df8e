#pragma once
// The goods stock change summary: for each goods item of the search and category, its stock
// over every warehouse beside the period's posted receipts, purchase returns, sales and sales
// returns; items without a movement are left out. Opens the item's stock per warehouse and
// its movement journal. Reads only; keeps its start date and widths.
#include "stock/GoodsChangeFrame.h"

class Frm库存商品变动 : public stock::GoodsChangeFrame {
public:
    Frm库存商品变动();
    static void Run();

    void Form_Load();
    void SetSQL() override;
    void SetShow() override;
    void SaveWidth() override;
    void Adjst() override;
    void ShowItemName();

    void SmartNetXpButton分部_Click() { openItem("Frm汽配库存", "库存", 1, 3); }
    void SmartNetXpButton明细_Click() { openItem("Frm库存变动明细", "库存变动明细", 1, 3); }
    void SmartNetXpButton宽度_Click() { widthDialog(); }
    void SmartNetXpButton返回_Click() { CloseButton_Click(); }
    void SmartNetXpButton显示所有日期_Click() {}

    int listed() const { return listed_; }
    QString total(int panel) { return statusBar()->panelText(panel); }

    QGroupBox* Frame5;
    QLabel *Label4, *Label5;
    ui::XpButton *SmartNetXpButton返回, *SmartNetXpButton明细, *SmartNetXpButton分部, *SmartNetXpButton宽度,
        *SmartNetXpButton显示所有日期;

protected:
    bool hasRow() const override { return listed_ > 0 && MSFlexGrid1->row() >= 1 && MSFlexGrid1->row() <= listed_; }
    bool moveToRow(int gridRow) override { return gridRow >= 1 && gridRow <= listed_; }
    void layoutStrip(int width) override;

private:
    int listed_ = 0;
};
