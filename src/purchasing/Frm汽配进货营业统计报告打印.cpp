/*
 * Takes the six captions and texts through Run, keeps them in the window and draws them as one
 * centred grid. The rows must be stored before the base class loads, because ShowImage builds its
 * table from them.
 */
#include "purchasing/Frm汽配进货营业统计报告打印.h"

#include "common/Formats.h"
#include "common/SharedVars.h"
#include "platform/db/JetText.h"
#include "platform/ui/Modal.h"

void Frm汽配进货营业统计报告打印::Run(const BusinessReportRows& rows) {
    Frm汽配进货营业统计报告打印 w;
    w.Form_Load(rows);
    ui::ShowModal(&w);
}

Frm汽配进货营业统计报告打印::Frm汽配进货营业统计报告打印()
    : PrintoutWindow("Frm汽配进货营业统计报告打印", QStringLiteral("采购营业统计报告"), {}) {}

void Frm汽配进货营业统计报告打印::Form_Load(const BusinessReportRows& rows) {
    rows_ = rows;
    PrintoutWindow::Form_Load();
}

QString Frm汽配进货营业统计报告打印::PrintedFigure(const QString& text) {
    bool number = false;
    const double v = text.trimmed().toDouble(&number);
    return number ? FormatMask(v, QStringLiteral("###,##0.#0")) : text;
}

void Frm汽配进货营业统计报告打印::ShowImage() {
    print::Document doc;
    print::Font f;
    f.family = QStringLiteral("宋体");
    doc.setFont(f);
    doc.setMargins(1440, 1000, 1440, 1440);
    doc.setY(0);
    print::Font head = f;
    head.size = 12;
    head.bold = true;
    const QString title = ShopName + QStringLiteral("商品采购营业统计");
    doc.setHeader([title](int, int) { return title; }, head, print::Align::Center);
    doc.paragraph(QString());
    doc.setFontSize(10);
    doc.moveDown(doc.textHeight() + 800);
    print::Table t;
    t.columns = {{2000, print::Align::Center}, {2000, print::Align::Right}};
    t.rowHeight = doc.textHeight() + 100;
    t.borders = print::Borders::Grid;
    for (const auto& [caption, text] : rows_) t.rows.push_back({caption, PrintedFigure(text)});
    // 4000 is the sum of the two column widths, so change them together. With 9000 between the
    // margins the table starts 2500 right of the left margin.
    doc.setX(doc.leftMargin() + (doc.pageWidth() - doc.leftMargin() - doc.rightMargin() - 4000) / 2);
    doc.table(t);
    showDocument(std::move(doc));
}
