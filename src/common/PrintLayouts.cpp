/*
 * Loads a named print layout from its table into the shared print settings, and tells the operator
 * about print failures. Both loaders fetch one row, build the new widths in a local copy, let
 * loadPage write PrintPage, and replace the shared widths last. If a column is missing or a value
 * does not convert, PrintPage is put back and the exception goes on to the caller.
 */
#include "common/PrintLayouts.h"

#include "platform/Log.h"
#include "platform/db/Database.h"
#include "platform/print/Printers.h"
#include "platform/ui/MessageBox.h"

#include "common/Convert.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/db/Database.h"

namespace {

// One layout row, read by column name. A missing column throws, while a Null number counts as 0.
// The accessors take r.rows[0] without a check, so they may be used only after fetch has returned
// true.
struct LayoutRow {
    db::Rows r;
    std::int16_t i16(const char* col) const { return ToInt16(num(col)); }
    std::int32_t i32(const char* col) const { return ToInt32(num(col)); }
    double num(const char* col) const {
        int i = r.columnIndex(QString::fromUtf8(col));
        if (i < 0) throw db::Error(QStringLiteral("打印格式表中找不到字段: %1").arg(QString::fromUtf8(col)));
        const QVariant& v = r.rows[0][std::size_t(i)];
        return v.isNull() ? 0 : v.toDouble();
    }
    QString text(const char* col) const {
        int i = r.columnIndex(QString::fromUtf8(col));
        if (i < 0) throw db::Error(QStringLiteral("打印格式表中找不到字段: %1").arg(QString::fromUtf8(col)));
        return ValueText(r.rows[0][std::size_t(i)]);
    }
};

// The table name goes into the SQL text as it stands, and both callers pass a literal; the layout
// name is a bound value. If a name is stored twice, the row with the lowest rowid wins.
bool fetch(const QString& path, const char* table, const QString& layout, LayoutRow& out) {
    auto c = db::Connection::open(path);
    out.r = c->query(QStringLiteral("SELECT * FROM %1 WHERE 内容=? ORDER BY rowid LIMIT 1").arg(table), {layout});
    return !out.r.rows.empty();
}

// Writes PrintPage field by field, so an exception halfway leaves it partly changed; that is why
// both callers hold a copy to put back. The title size has a different column name in each of the
// two tables.
void loadPage(const LayoutRow& row, const char* titleColumn) {
    PrintPage.左眉 = row.i16("左眉");
    PrintPage.右眉 = row.i16("右眉");
    PrintPage.上眉 = row.i16("上眉");
    PrintPage.下眉 = row.i16("下眉");
    PrintPage.日期 = row.i16("日期");
    PrintPage.字大小 = row.i16("字大小");
    PrintPage.标题大小 = row.i32(titleColumn);
}

}  // namespace

void LoadCashPrintWidth(const QString& layout) {
    LayoutRow row;
    if (!fetch(MenuDbPath(), "餐饮打印宽度", layout, row)) return;
    // Everything is read before anything is set, so a bad row changes nothing.
    CashPrintLayout next = CashPrintWidths;
    for (std::size_t i = 0; i < next.widths.size(); ++i)
        next.widths[i] = row.i16(next.widths.nameAt(i).toUtf8().constData());
    next.行数 = row.i16("行数");
    next.打印机 = row.text("打印机");
    PrintPageSettings keep = PrintPage;
    try {
        loadPage(row, "标题字大小");
    } catch (...) {
        qCDebug(lcCommon, "print layout %s not taken: %s", qUtf8Printable(layout), qUtf8Printable(CurrentFailure()));
        PrintPage = keep;
        throw;
    }
    // Reached only when PrintPage has loaded as well, so the widths and the page settings change
    // together or not at all.
    CashPrintWidths = next;
}

void LoadPrintWidth(const QString& layout) { TryLoadPrintWidth(layout); }

bool TryLoadPrintWidth(const QString& layout) {
    LayoutRow row;
    if (!fetch(LocalDbPath(), "打印宽度", layout, row)) return false;
    auto next = PrintWidths;
    for (std::size_t i = 0; i < next.size(); ++i) next[i] = row.i16(next.nameAt(i).toUtf8().constData());
    // Set after the loop, so it replaces whatever the row gave for this name.
    next["车型"] = 0;
    PrintPageSettings keep = PrintPage;
    try {
        loadPage(row, "标题大小");
    } catch (...) {
        qCDebug(lcCommon, "print layout %s not taken: %s", qUtf8Printable(layout), qUtf8Printable(CurrentFailure()));
        PrintPage = keep;
        throw;
    }
    PrintWidths = next;
    return true;
}

QString FailureText(const std::exception& e) {
    // The print layer's error carries its own message; every other exception gets its text from
    // the database layer.
    if (auto* p = dynamic_cast<const print::Error*>(&e)) return p->message();
    return db::ErrorText(e);
}

void TellFailure(const std::exception& e) { ui::Msg(FailureText(e), QStringLiteral("提示"), ui::Icon::Warning); }

void PrintOrTell(const print::Document& doc, const QString& printer) {
    try {
        print::printTo(doc, printer);
    } catch (const std::exception& e) {
        TellFailure(e);
    }
}
