#include "customers/Frm客户管理打印.h"

#include "common/PrintLayouts.h"
#include "common/SharedVars.h"
#include "platform/db/JetText.h"
#include "platform/ui/Modal.h"

#include <algorithm>

namespace {
constexpr int kPrinted = 31;   // the last three columns of 客户表 are never printed
constexpr int kCentred = 20;   // the first twenty columns are centred

}  // namespace

namespace customers {

std::vector<int> PrintColumnWidths() {
    // CustomerWidths entry (from 1) of each printed column; 0: never printed.
    static const int kEntry[kPrinted] = {0,  26, 1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                         15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 0,  0,  0,  27, 28};
    std::vector<int> out;
    for (int e : kEntry) out.push_back(e == 0 ? 0 : std::max<int>(0, CustomerWidths[std::size_t(e - 1)]));
    return out;
}

}  // namespace customers

void Frm客户管理打印::Run() { ui::RunLoaded<Frm客户管理打印>(); }

Frm客户管理打印::Frm客户管理打印()
    : PrintoutWindow("Frm客户管理打印", QStringLiteral("客户管理打印"), {.heightMargin = 1500, .ownBackground = true}) {}

void Frm客户管理打印::LoadRows() {
    header_ = customers::PartnerColumns().mid(0, kPrinted);
    rows_.clear();
    try {
        auto c = customers::Open();
        // Read once, in the list's order; each redraw prints this selection again.
        const db::Rows r = customers::ListRows(*c, customers::LastListFilter, header_);
        rows_.reserve(r.size());
        for (const auto& row : r.rows) {
            QStringList cells;
            for (const QVariant& v : row) cells << ValueText(v);
            rows_.push_back(std::move(cells));
        }
    } catch (const std::exception& e) {
        rows_.clear();
        TellFailure(e);
    }
}

void Frm客户管理打印::ShowImage() {
    if (rows_.empty()) return;  // no customer: the preview keeps what it shows
    print::Document doc;
    doc.setTitle(QStringLiteral("客户表"));
    print::Font head = doc.font();  // the default CJK family
    head.size = 12;
    head.bold = true;
    SetPageHeader(doc, QStringLiteral("|") + ShopName + QStringLiteral("客户表"), head);
    print::Font small = doc.font();
    small.size = 10;
    small.bold = false;
    SetPageFooter(doc, QStringLiteral("|第%d页"), small);
    doc.setFont(small);
    doc.paragraph(QString(), print::Align::Center);
    doc.moveDown(doc.topMargin());

    print::Table t;
    const std::vector<int> widths = customers::PrintColumnWidths();
    for (int i = 0; i < kPrinted; ++i)
        t.columns.push_back({widths[std::size_t(i)], i < kCentred ? print::Align::Center : print::Align::Left});
    t.header = header_;
    t.rows = rows_;
    t.borders = print::Borders::Grid;
    doc.setX(doc.leftMargin());
    doc.table(t);
    showDocument(std::move(doc));
}
