#pragma once
// One goods item over the warehouses: its stock rows with quantity, cost,
// prices and value, and the total quantity. The opener sets LookupCode (or
// LookupName with LookupCode empty); nothing is written and nothing comes back.
#include "goods/StockDistribution.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Window.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>

class Frm汽配库存 : public ui::Window {
public:
    static void Run();  // a fresh window: Form_Load, then modal
    Frm汽配库存();

    void Form_Load();
    void ShowItemName();
    void SetColor();
    void SmartNetXpButton返回_Click();
    void SmartNetXpButton帮助_Click();

    QFrame *Frame1, *Frame2;
    ui::XpButton *SmartNetXpButton帮助, *SmartNetXpButton返回;
    QLineEdit *Text1, *Text2, *Text3, *Text4, *Text5, *Text6;
    QLabel *Label1, *Label2, *Label3, *Label12, *Label14, *Label16;
    ui::FlexGrid* MSFlexGrid3;

protected:
    void onEscape() override { SmartNetXpButton返回_Click(); }
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void placeGrid();
};
