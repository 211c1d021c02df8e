/*
 * Turns the list chosen in the staff performance window into a printable page. LoadRows() reads
 * both lists into members, and ShowImage() then picks one by the option buttons, writes its title
 * and has table() draw the rows below it. ShowImage() queries nothing itself, so the rows must be
 * loaded first. The calling window is held by reference and must outlive this one.
 */
#include "reports/Frm收银业绩统计打印.h"

#include "common/Paths.h"
#include "platform/db/Database.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include "reports/Frm收银业绩统计.h"

namespace {

constexpr int kLeft = 300, kTop = 1000;

}  // namespace

void Frm收银业绩统计打印::Run(const Frm收银业绩统计& from) { ui::RunLoaded<Frm收银业绩统计打印>(from); }

Frm收银业绩统计打印::Frm收银业绩统计打印(const Frm收银业绩统计& from)
    : PrintoutWindow("Frm收银业绩统计打印", QStringLiteral("业绩统计打印"),
                     {.previewLeft = 100, .previewTop = 700, .stripMargin = 20, .widthMargin = 200}),
      from_(from) {
    // Its strip is a little taller, with larger buttons.
    Frame1->setGeometry(ui::TwipsRect(0, 0, kMinWidth - 20, 600));
    SmartNetXpButton打印->setGeometry(ui::TwipsRect(120, 100, 1300, 400));
    SmartNetXpButton退出->setGeometry(ui::TwipsRect(1520, 100, 1300, 400));
}

void Frm收银业绩统计打印::LoadRows() {
    // The window's own queries again, with their bound values.
    auto lib = db::Connection::open(LibDbPath());
    Dat经办人 = reports::RunStaffQuery(*lib, reports::PrintSQL, true);
    Dat业务员 = reports::RunStaffQuery(*lib, reports::ListWhere, true);
}

void Frm收银业绩统计打印::table(print::Document& doc, const QString& nameHeading,
                                const std::vector<reports::StaffRow>& rows, int top) {
    // The height follows the current font, so the caller sets the font size first; each row is
    // that height plus 50.
    const int h = doc.textHeight();
    doc.setX(kLeft);
    doc.setY(top);
    print::Table t;
    t.columns = {{800, print::Align::Center}, {1200, print::Align::Right}, {1200, print::Align::Right}};
    t.header = {nameHeading, QStringLiteral("金额"), QStringLiteral("提成额")};
    for (const reports::StaffRow& r : rows) t.rows.push_back({r.name, r.amount, r.commission});
    t.rowHeight = h + 50;
    t.borders = print::Borders::Grid;
    doc.table(t);
}

void Frm收银业绩统计打印::ShowImage() {
    // Nothing is shown only when both lists are empty; rows in either one are enough to go on.
    if (Dat经办人.empty() && Dat业务员.empty()) return;
    print::Document doc;
    doc.setTitle(QStringLiteral("业绩统计"));
    doc.setMargins(kLeft, 720, 720, 720);
    doc.setX(kLeft);
    doc.setY(kTop);
    if (from_.Opt服务员->isChecked()) {
        if (!Dat经办人.empty()) {
            doc.setFontSize(10);
            doc.text(kLeft, kTop, QStringLiteral("经办人业绩统计"));
            table(doc, QStringLiteral("经办人"), Dat经办人, kTop + doc.textHeight() + 150);
        }
    } else if (from_.Option业务员->isChecked() && !Dat业务员.empty()) {
        // This title starts 500 lower than the waiters', at 1500, and its table begins 100 below
        // the title's line, not 150.
        doc.setFontSize(10);
        doc.text(kLeft, kTop + 500, QStringLiteral("业务员业绩统计"));
        table(doc, QStringLiteral("业务员"), Dat业务员, kTop + 500 + doc.textHeight() + 100);
    }
    showDocument(std::move(doc));
}
