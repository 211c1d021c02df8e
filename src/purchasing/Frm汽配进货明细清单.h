#pragma once
// The posted receipts and returns an opener hands over (PurListFilter), one row
// per document with the lines of the current one under them, the totals and the
// document's view. Reads only; keeps the widths of both grids under one key.
#include "common/DocumentLinesList.h"
#include "platform/db/Database.h"

class Frm汽配进货明细清单 : public DocumentLinesList {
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
    void SetMX() override;

    void SmartNetXpButton明细_Click();
    void MSFlexGrid1_RowColChange() override;

    int listed() const { return int(docs_.size()); }
    qint64 currentDocument() const;

    QLineEdit *Text2, *Text3;

protected:
    bool moveToRow(int gridRow) override;

private:
    std::vector<std::vector<QVariant>> docs_;
    int unit_ = 120;  // a character's width, twips
};
