#pragma once
// The posted receipts and returns an opener hands over (PurListFilter), one row
// per document with the lines of the current one under them, the totals and the
// document's view. Reads only; keeps the widths of both grids under one key.
#include "common/BackOfficeReport.h"
#include "platform/db/Database.h"

#include <QGroupBox>
#include <QLineEdit>

class Frm汽配进货明细清单 : public BackOfficeReport {
public:
    Frm汽配进货明细清单();
    static void Run();

    void Form_Load();
    void SetSQL() override;
    void SetShow() override;
    void SaveWidth() override;
    void ShowItemName();
    void ValuePrice();
    void ShowColor();
    void SetMX();

    void SmartNetXpButton明细_Click();
    void SmartNetXpButton宽度_Click();
    void SmartNetXpButton退出_Click() { CloseButton_Click(); }
    void MSFlexGrid1_RowColChange();

    int listed() const { return int(docs_.size()); }
    qint64 currentDocument() const;

    QFrame *Frame2, *Frame5;
    QGroupBox* Frame1;
    QLineEdit *Text2, *Text3;
    ui::XpButton *SmartNetXpButton明细, *SmartNetXpButton宽度, *SmartNetXpButton退出;
    ui::FlexGrid* MSFlexGrid2;

protected:
    bool moveToRow(int gridRow) override;
    void Layout() override;

private:
    std::vector<std::vector<QVariant>> docs_;
    int unit_ = 120;  // a character's width, twips
};
