#pragma once
// The cash report "现金帐表": the entries the list shows (CashListWhere), in
// its order, under its date range, with the list's total, in a preview that
// prints on request.
#include "common/PrintoutWindow.h"

#include <QDate>
#include <QStringList>
#include <vector>

class Frm内部帐务登入打印 : public PrintoutWindow {
public:
    Frm内部帐务登入打印();
    // The list's start and end date and its total text, as the list shows them.
    static void Run(const QDate& start, const QDate& end, const QString& total);

    void Form_Load(const QDate& start, const QDate& end, const QString& total);
    void ShowImage() override;

protected:
    void LoadRows() override;

private:
    std::vector<QStringList> rows_;
    QDate start_, end_;
    QString total_;
};
