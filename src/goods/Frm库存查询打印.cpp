/*
 * Prints the stock list: LoadRows reads the rows of StockListWhere once into rows_, and ShowImage
 * builds a document from them with the widths of the layout 库存. kColumns gives the order of the
 * selected columns, the heading and the table columns alike, so a change there moves all three
 * together. The cost is an extra last column, present when ReadStockPrintRows was asked for it.
 */
#include "goods/Frm库存查询打印.h"

#include "common/Formats.h"
#include "common/Paths.h"
#include "common/PrintLayouts.h"
#include "common/Rights.h"
#include "common/SharedVars.h"
#include "platform/db/Database.h"
#include "platform/db/JetText.h"
#include "platform/ui/Modal.h"

#include <algorithm>

namespace {
const QString kLayout = QStringLiteral("库存");
constexpr int kCostWidth = 1000;  // the layout has no width for the cost
const char* const kColumns[] = {"编码", "型号", "名称", "规格", "品牌", "产地", "车型", "分类", "仓库", "数量", "单位"};

}  // namespace

namespace goods {

StockPrintRows ReadStockPrintRows(db::Connection& car, const StockFilter& list, bool withCost) {
    StockPrintRows out;
    QStringList select;
    for (const char* c : kColumns) {
        out.header << QString::fromUtf8(c);
        select << QString::fromUtf8(c);
    }
    if (withCost) {
        const QString cost = SqlFormatAmount(QStringLiteral("成本"));
        // An empty expression means the decimals setting cannot be used. Thrown as a database
        // error, it reaches the user through the same catch in LoadRows as a failed query.
        if (cost.isEmpty()) throw db::Error(QStringLiteral("小数点位数的设置无效"));
        out.header << QStringLiteral("价格");
        select << cost + QStringLiteral(" AS 价格");
    }
    // The clauses and params() come from the same filter and have to stay together, as the values
    // are bound to the places the clauses leave for them.
    const db::Rows r = car.query(QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) +
                                     QStringLiteral(" FROM 库存表") + list.whereClause() + list.orderClause(),
                                 list.params());
    out.rows.reserve(r.size());
    for (const auto& row : r.rows) {
        QStringList cells;
        for (const QVariant& v : row) cells << ValueText(v);
        out.rows.push_back(std::move(cells));
    }
    return out;
}

}  // namespace goods

void Frm库存查询打印::Run() { ui::RunLoaded<Frm库存查询打印>(); }

Frm库存查询打印::Frm库存查询打印()
    : PrintoutWindow("Frm库存查询打印", QStringLiteral("库存查询打印"),
                     {.layoutKey = kLayout, .widthMargin = 800, .heightMargin = 1500, .ownBackground = true}) {
    statusBar()->setObjectName("StatusBar1");
}

void Frm库存查询打印::LoadRows() {
    rows_ = {};
    try {
        LoadPrintWidth(kLayout);
        auto c = db::Connection::open(CarDbPath());
        // The rows are selected once; each redraw prints this selection again.
        rows_ = goods::ReadStockPrintRows(*c, goods::StockListWhere, HasRight(QStringLiteral("汽配采购")));
    } catch (const std::exception& e) {
        // No half-read list is kept; ShowImage then returns at its first line.
        rows_ = {};
        TellFailure(e);
    }
}

void Frm库存查询打印::ShowImage() {
    if (rows_.rows.empty()) return;  // nothing selected: the preview keeps what it shows
    PrintKey = kLayout;
    try {
        // If this fails the user is told and the page is still drawn, with the widths PrintWidths
        // holds at that time.
        LoadPrintWidth(kLayout);
    } catch (const std::exception& e) {
        TellFailure(e);
    }
    print::Document doc;
    doc.setTitle(QStringLiteral("库存表"));
    doc.setMargins(doc.leftMargin(), std::max<int>(0, PrintPage.上眉), doc.rightMargin(), doc.bottomMargin());
    print::Font head = doc.font();
    head.size = 12;
    head.bold = true;
    SetPageHeader(doc, QStringLiteral("|") + ShopName + QStringLiteral("库存表"), head);
    print::Font body = doc.font();
    body.size = PrintPage.字大小 > 0 ? PrintPage.字大小 : 10;
    body.bold = false;
    SetPageFooter(doc, QStringLiteral("|第%d页"), body);
    doc.setFont(body);
    // Measured after the body font is set, so the gap under the top margin is one line of that
    // font.
    doc.setY(doc.topMargin() + doc.textHeight());

    print::Table t;
    for (int i = 0; i < int(std::size(kColumns)); ++i) {
        const int w = std::max<int>(0, PrintWidths[QString::fromUtf8(kColumns[i])]);
        const bool left = i == 0 || i == 2;  // 编码 and 名称
        t.columns.push_back({w, left ? print::Align::Left : print::Align::Center});
    }
    // Decided by the heading read, not by asking for the right again, so the table has as many
    // columns as its rows have cells: 11, or 12 with the cost.
    if (rows_.header.size() > int(std::size(kColumns))) t.columns.push_back({kCostWidth, print::Align::Right});
    t.header = rows_.header;
    t.rows = rows_.rows;
    t.borders = print::Borders::Grid;
    doc.setX(doc.leftMargin());
    doc.table(t);
    showDocument(std::move(doc));
}
