/*
 * Reads one purchase document and draws it as a page of stacked tables. SetSQL fills doc_ through
 * ReadPrintedDocument, and ShowImage passes it to DrawPurchaseDocument, which reads nothing of the
 * document from the database itself. The drawing first adds up the column widths, then places each
 * band below the last at that common width. Line cells are known only by position, so the SELECT
 * list, kLineColumns and the fixed indexes 7, 9 and 10 have to change together.
 */
#include "purchasing/Frm汽配进货单打印.h"

#include "common/Formats.h"
#include "common/ListPrintout.h"
#include "common/Paths.h"
#include "common/PrintLayouts.h"
#include "common/ReportQuery.h"
#include "common/SharedVars.h"
#include "platform/db/JetText.h"
#include "platform/ui/Modal.h"
#include "purchasing/PurchaseDocuments.h"

#include <algorithm>

namespace {

const QString kLayout = QStringLiteral("采购单");

using print::Align;
constexpr Align C = Align::Center, L = Align::Left, R = Align::Right;

// The lines table's columns: layout width, ItemCaptions entry (0: a fixed title), alignment.
struct LineColumn {
    const char* width;
    int caption;
    Align align;
};
// Same order as the eleven fields selected in ReadPrintedDocument. Both price columns share the
// layout width of 金额.
constexpr LineColumn kLineColumns[] = {{"编码", 1, C}, {"型号", 2, C}, {"名称", 3, L}, {"规格", 4, C},
                                       {"品牌", 5, C}, {"车型", 6, C}, {"产地", 8, C}, {"数量", 0, C},
                                       {"单位", 7, C}, {"金额", 0, R},  {"金额", 0, R}};

int layoutWidth(const char* name) {
    // A width of 0 hides the column but keeps its cell, so the positions after it do not move.
    if (QString::fromUtf8(name) == QStringLiteral("车型")) return 0;  // never printed
    return std::max<int>(0, PrintWidths[QString::fromUtf8(name)]);
}

// One band: a table of one or more rows across the page at `left`, ruled along its
// bottom edge when `ruled`; the position moves below it.
void band(print::Document& doc, int left, const std::vector<print::Column>& columns, const QStringList& header,
          std::vector<QStringList> rows, int rowHeight, bool ruled) {
    print::Table t;
    t.columns = columns;
    t.header = header;
    t.rows = std::move(rows);
    t.rowHeight = rowHeight;
    doc.setX(left);
    doc.table(t);
    if (ruled) {
        int w = 0;
        // Negative widths count as zero, so the rule is as long as the visible columns.
        for (const print::Column& c : columns) w += std::max(0, c.width);
        doc.line(left, doc.y(), left + w, doc.y());
    }
}

// Four cells: label, value, label, value over widths a, W - 3a, a, a.
std::vector<print::Column> labelled(int a, int w) {
    // With a = 1500 and w = 9000 the widths are 1500, 4500, 1500 and 1500. If w is below 3a the
    // second cell shrinks to nothing and the band becomes wider than w.
    return {{a, C}, {std::max(0, w - 3 * a), L}, {a, C}, {a, L}};
}

}  // namespace

namespace purchasing {

PrintedDocument ReadPrintedDocument(db::Connection& car, std::int32_t docId, bool taxIncluded) {
    // A column name cannot be bound as a parameter, so one of two fixed names goes into the SQL
    // text; the document number is bound. With tax the line amount becomes 数量*含税单价.
    const QString price = taxIncluded ? QStringLiteral("含税单价") : QStringLiteral("进货价");
    const QString sql = QStringLiteral("SELECT 编码,型号,名称,规格,品牌,车型,产地,数量,单位,") + Amount(price) +
                        QStringLiteral(" AS 单价,") + Amount(QStringLiteral("数量*") + price) +
                        QStringLiteral(" AS 小计 FROM 进货明细 WHERE 总单编号=? ORDER BY 编号");

    PrintedDocument out;
    db::Transaction read(car, false);
    const db::Rows h = car.query("SELECT " + db::QuotedNames(DocumentColumns()) + " FROM 进库表 WHERE 编号=?", {docId});
    out.head.columns = h.columns;
    // An unknown document number leaves the header and lines empty, and DrawPurchaseDocument then
    // returns false.
    if (!h.empty()) {
        out.head.header = h.rows.front();
        const db::Rows r = car.query(sql, {docId});
        out.lines.reserve(r.size());
        for (const auto& row : r.rows) {
            QStringList cells;
            for (const QVariant& v : row) cells << ValueText(v);
            out.lines.push_back(std::move(cells));
        }
    }
    read.commit();
    return out;
}

bool DrawPurchaseDocument(print::Document& doc, const PrintedDocument& d, const DocumentMode& mode) {
    // Tested before doc is reset, so a refused document leaves the caller's drawing as it was.
    if (d.lines.empty()) return false;
    const ListPageSizes sizes = LoadListLayout(kLayout);
    const DocumentView& h = d.head;
    const QString type = h.text("类型");
    const QString title = mode.printTitle(type);

    std::vector<print::Column> lineColumns;
    QStringList titles;
    int W = 0;
    // W must be complete before any band is drawn: the centring, the label bands and the signature
    // row are all measured from it.
    for (const LineColumn& c : kLineColumns) {
        lineColumns.push_back({layoutWidth(c.width), c.align});
        W += lineColumns.back().width;
        titles << (c.caption ? ItemCaptions[std::size_t(c.caption)] : QString());
    }
    titles[7] = QStringLiteral("数量");
    // The titles follow SysChoice[4], not the document that was read. SetSQL passes the same
    // setting as taxIncluded; a caller passing another value would print prices under the wrong
    // title.
    titles[9] = SysChoice[4] ? QStringLiteral("含税单价") : QStringLiteral("单价");
    titles[10] = SysChoice[4] ? QStringLiteral("含税小计") : QStringLiteral("小计");

    doc = print::Document();
    doc.setTitle(title);
    doc.setMargins(doc.leftMargin(), sizes.topMargin, doc.rightMargin(), doc.bottomMargin());
    print::Font head = doc.font();
    head.size = sizes.headerSize;
    head.bold = true;
    SetPageHeader(doc, QStringLiteral("|") + ShopName + title, head);
    SetPageFooter(doc, QStringLiteral("|第%d页"), head);
    print::Font body = doc.font();
    body.bold = false;
    // Copied before the body size is set, so both fonts are non-bold and differ only in size: a
    // body of 9 gives 8 here, and it never falls below 1.
    print::Font small = body;
    body.size = sizes.bodySize;
    small.size = std::max(1.0, sizes.bodySize - 1);

    // Text is measured in the font currently set, so each height and label width is taken right
    // after its own setFont.
    doc.setFont(body);
    const int H = doc.textHeight();
    doc.setFont(small);
    const int Hs = doc.textHeight();  // band 1's rows, on every drawing alike
    const int A = doc.textWidth(QStringLiteral("供应商名称")) + 400;
    const int B = doc.textWidth(QStringLiteral("人民币大写")) + 500;
    // A page 11900 wide with W = 9900 leaves 1000 on the left; bands wider than the page start at
    // 0.
    const int left = std::max(0, (doc.pageWidth() - W) / 2);  // the bands centred on the paper
    doc.setY(sizes.topMargin);

    const QString number = h.text(mode.numberColumn());
    band(doc, left, labelled(A, W), {},
         {{mode.printPartnerLabel(), h.text("供应商"), mode.printNumberLabel(type), number}}, Hs + 100, false);

    doc.setFont(body);
    band(doc, left, lineColumns, titles, d.lines, H + 100, true);

    doc.setFont(small);
    QStringList totals(int(lineColumns.size()));
    totals[0] = QStringLiteral("合计");
    // Both totals come from the document's header and are not added up from the printed lines.
    totals[7] = FormatMask(h.field("总数量").toDouble(), QStringLiteral("####0"));
    totals[10] = FormatMask(h.field("金额").toDouble(), QStringLiteral("####0.#0"));
    std::vector<print::Column> totalColumns(lineColumns.size(), print::Column{0, C});
    // The widths are copied from the lines table so that the totals stand under their columns; the
    // amount is also right-aligned like the figures above it.
    for (std::size_t i = 0; i < lineColumns.size(); ++i) totalColumns[i].width = lineColumns[i].width;
    totalColumns[10].align = R;
    band(doc, left, totalColumns, {}, {totals}, H + 100, true);

    doc.moveDown(100);
    band(doc, left, labelled(B, W), {},
         {{QStringLiteral("人民币大写"), AmountInWords(NumberText(h.field("金额").toDouble())), QStringLiteral("入库日期"),
           h.text("日期")}},
         H + 100, false);
    band(doc, left, labelled(B, W), {},
         {{QStringLiteral(" 备注"), h.text("备注"), mode.printWarehouseLabel(), h.text("仓库")}}, H + 50, false);

    doc.moveDown(100);
    band(doc, left, {{W, L}}, {}, {{QString()}}, 4, true);  // a rule across the bands

    doc.moveDown(100);
    // Four labels of one part and four values of two parts make twelve. The division drops the
    // remainder: W = 10000 gives r = 833 and a row of 9996, slightly short of the rule above.
    const int r = W / 12;
    band(doc, left, {{r, C}, {2 * r, L}, {r, C}, {2 * r, L}, {r, C}, {2 * r, L}, {r, C}, {2 * r, L}}, {},
         {{QStringLiteral("业务员:"), h.text("业务员"), QStringLiteral("仓管员:"), h.text("仓管员"),
           QStringLiteral("类  型:"), type, QStringLiteral("制  单:"), QString()}},
         H + 100, false);
    return true;
}

}  // namespace purchasing

void Frm汽配进货单打印::Run() { ui::RunLoaded<Frm汽配进货单打印>(); }

Frm汽配进货单打印::Frm汽配进货单打印()
    : PrintoutWindow("Frm汽配进货单打印", QStringLiteral("商品进货单打印"), {.layoutKey = kLayout}) {}

void Frm汽配进货单打印::SetSQL() {
    doc_ = {};
    // A failed read may have set part of doc_, so it is emptied again; without lines nothing is
    // drawn.
    if (!readCar([this](db::Connection& c) { doc_ = purchasing::ReadPrintedDocument(c, DocId, SysChoice[4]); }))
        doc_ = {};
}

void Frm汽配进货单打印::ShowImage() {
    // The mode is looked up from DocMode at each drawing and supplies the title, the labels and
    // the column of the document number.
    showDrawn([this](print::Document& doc) { return purchasing::DrawPurchaseDocument(doc, doc_, purchasing::Mode(DocMode)); });
}
