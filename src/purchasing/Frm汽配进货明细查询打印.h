#pragma once
// The receipt-line query's list printed: its lines in its order, sixteen
// columns, its period and its two totals, handed over as one value.
#include "common/PrintoutWindow.h"
#include "common/ReportQuery.h"

#include <QStringList>
#include <vector>

// What the receipt-line query hands its printout.
struct ReceiptLinePrint {
    // The listed lines: conditions on 进库表 and 进货明细 (named in full) and their order,
    // under any head over "进库表 JOIN 进货明细"; the printout reads them under its own.
    ReportQuery lines;
    QString first, last;        // the date buttons' captions
    QString quantity, amount;   // status panels 4 and 6
};

class Frm汽配进货明细查询打印 : public PrintoutWindow {
public:
    Frm汽配进货明细查询打印();
    static void Run(const ReceiptLinePrint& list);
    // Opened by class name: the opener hands the value first, the opening takes it.
    static void Hand(ReceiptLinePrint list);
    static void RunHanded();

    void Form_Load(const ReceiptLinePrint& list);
    void SetSQL();
    void ShowImage() override;

    const std::vector<QStringList>& rows() const { return rows_; }

protected:
    void Prepare() override { SetSQL(); }

private:
    ReceiptLinePrint list_;
    std::vector<QStringList> rows_;
};
