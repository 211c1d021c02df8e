#pragma once
// The opening stock editor: one stock row's quantity and unit cost typed and
// stored with the value and selling prices that follow, or the goods item
// copied into another warehouse and edited there.
#include "goods/StockRecords.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <optional>

class Frm库存损益表编辑 : public ui::Window {
public:
    Frm库存损益表编辑();
    static void Run();  // load, show modally, unload

    void Form_Load();
    void SetShow();
    void SetColor();
    void SmartNetXpButton确认_Click();
    void SmartNetXpButton切换_Click();
    void SmartNetXpButton返回_Click();

    // The row shown, as read; none when StockId names no row.
    const std::optional<goods::StockRow>& shown() const { return row_; }

    QFrame* Frame2;
    ui::XpButton* SmartNetXpButton返回;
    QGroupBox *Frame1, *Frame3, *Frame4;
    QLabel *Label12, *Label11, *Label1, *Label2, *Label3, *Label4, *Label5, *Label6;
    QLabel *Label14, *Label13, *Label16, *Label15, *Label18, *Label17, *Label19, *Label20;
    QLabel *Label9, *Label8, *Label7;
    QLineEdit *Text2, *Text4;
    ui::DataCombo* DBCombo2;
    ui::XpButton *SmartNetXpButton确认, *SmartNetXpButton切换;

private:
    void readRow(qint64 id);  // row_ from the file; a database error told
    bool rowThere();          // told when the row is gone

    std::optional<goods::StockRow> row_;
};
