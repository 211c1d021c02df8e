/*
 * Shows the cash list as a printable report in a modal preview. Run takes the dates and total from
 * the caller, LoadRows reads the entries, and ShowImage hands both to the shared list layout.
 */
#include "cashbook/Frm内部帐务登入打印.h"

#include "cashbook/CashBook.h"
#include "common/PrintLayouts.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/db/Database.h"
#include "platform/ui/Modal.h"

void Frm内部帐务登入打印::Run(const QDate& start, const QDate& end, const QString& total) {
    Frm内部帐务登入打印 w;
    w.Form_Load(start, end, total);
    ui::ShowModal(&w);
}

Frm内部帐务登入打印::Frm内部帐务登入打印()
    : PrintoutWindow("Frm内部帐务登入打印", QStringLiteral("内部帐务登入打印"), {}) {
    statusBar()->setObjectName("StatusBar1");
}

void Frm内部帐务登入打印::Form_Load(const QDate& start, const QDate& end, const QString& total) {
    // Stored before the base class loads, because ShowImage reads these three members.
    start_ = start;
    end_ = end;
    total_ = total;
    PrintoutWindow::Form_Load();
}

void Frm内部帐务登入打印::LoadRows() {
    rows_.clear();
    // A read that reports failure clears the rows again, so half a list is not printed as if
    // complete.
    if (!readCar([this](db::Connection& c) { rows_ = cashbook::PrintRows(c, CashListWhere); })) rows_.clear();
}

void Frm内部帐务登入打印::ShowImage() {
    using print::Align;
    ListPrintoutShape shape;
    shape.title = QStringLiteral("现金帐表");
    shape.columns = {{QStringLiteral("日期"), nullptr, 1500, Align::Center},   {QStringLiteral("摘要"), nullptr, 2000, Align::Center},
                     {QStringLiteral("付款方式"), nullptr, 1000, Align::Center}, {QStringLiteral("价格"), nullptr, 1200, Align::Right},
                     {QStringLiteral("经办人"), nullptr, 1000, Align::Center},   {QStringLiteral("备注"), nullptr, 2000, Align::Left}};
    shape.gap = 100;  // the period line's own height is already behind
    shape.borders = print::Borders::None;
    shape.footerInBodyFont = true;
    const QString form = QStringLiteral("yyyy-MM-dd");
    // The closing cells match the six columns, so total_ at index 3 stands under 价格. It is the
    // caller's text, not a sum made from the rows here.
    showList(shape, {rows_, start_.toString(form), end_.toString(form), {QString(), {}, {}, total_, {}, {}}});
}
