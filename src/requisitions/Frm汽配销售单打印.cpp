/*
 * Reads one requisition into memory and draws it page by page into a print document. SetSQL fills
 * doc_ through ReadPrintedRequisition, and ShowImage hands it to DrawRequisition, which loads the
 * layout, works out the pages and has a Drawing put the title block, the line table and the footer
 * on each. The order of these calls matters: the column widths come from the loaded layout, the
 * totals run on from page to page, and each part measures its rows with the font size the part
 * before it left behind.
 */
#include "requisitions/Frm汽配销售单打印.h"

#include "common/DateRange.h"
#include "common/Formats.h"
#include "common/ListPrintout.h"
#include "common/Paths.h"
#include "common/PrintLayouts.h"
#include "common/ReportQuery.h"
#include "common/SharedVars.h"
#include "platform/db/JetText.h"
#include "platform/ui/Modal.h"
#include "requisitions/Requisitions.h"

#include <algorithm>

namespace {

using print::Align;
constexpr Align C = Align::Center, L = Align::Left, R = Align::Right;

// The printed columns: layout width, ItemCaptions entry (0: the heading given), alignment.
struct PrintedColumn {
    const char* width;
    // An index into ItemCaptions; 0 means that the column has a fixed heading and takes it from
    // the next field.
    int caption;
    const char* heading;
    Align align;
};
// The order must match the cells of a row: the serial first, then the columns of the query in
// ReadPrintedRequisition. Both money columns take the width entry 金额, though the first is headed
// 价格.
constexpr PrintedColumn kColumns[] = {
    {"序号", 0, "序号", C}, {"编码", 1, "", C}, {"型号", 2, "", C},     {"名称", 3, "", L},
    {"规格", 4, "", C},     {"品牌", 5, "", C}, {"车型", 6, "", C},     {"产地", 0, "产地", C},
    {"数量", 0, "数量", C}, {"单位", 0, "单位", C}, {"金额", 0, "价格", R}, {"金额", 0, "金额", R}};
constexpr int kColumnCount = int(std::size(kColumns));
// Indexes into a row with the serial at 0, so 数量, the eighth column of the query, is cell 8 and
// 金额, the eleventh, is cell 11. They move with kColumns.
constexpr int kTotalLabel = 1, kQuantity = 8, kAmount = 11;  // page-row cells

int widthSum(const std::vector<print::Column>& columns) {
    int w = 0;
    for (const print::Column& c : columns) w += std::max(0, c.width);
    return w;
}

// One printout being drawn, page by page, with the totals running over its pages.
class Drawing {
public:
    // Keeps references to the document, the requisition and the context, so all three must outlive
    // it. PrintColumns is called here, hence the layout must be loaded before a Drawing is made.
    Drawing(print::Document& doc, const requisitions::PrintedRequisition& r, const requisitions::PrintContext& context,
            const ListPageSizes& sizes)
        : doc_(doc), r_(r), context_(context), sizes_(sizes), columns_(requisitions::PrintColumns()),
          W_(widthSum(columns_)) {
        for (const PrintedColumn& c : kColumns)
            headings_ << (c.caption ? ItemCaptions[std::size_t(c.caption)] : QString::fromUtf8(c.heading));
    }

    // The title in the page header and the block of department, number, address and date.
    void PrintTopTitle() {
        doc_.setY(sizes_.topMargin);
        print::Font head = doc_.font();
        head.size = sizes_.headerSize;
        head.bold = true;
        SetPageHeader(doc_, QStringLiteral("|") + ShopName + requisitions::kPrintTitle, head);
        doc_.setFontSize(10);
        doc_.setBold(false);
        // Both are measured at 10 points, so the size has to be set first; the label cells get 200
        // to spare.
        const int w = doc_.textWidth(QStringLiteral("送货地址")) + 200, h = doc_.textHeight();
        QString date = r_.text(QStringLiteral("日期"));
        // A date that cannot be read is printed as it is stored.
        if (const QDate d = ReadDateText(date); d.isValid()) date = PrintedDate(d);
        // The four widths add up to W_: with W_ 10000 and w 1000 they are 1000, 6000, 1000 and
        // 2000. The max keeps the second from going negative on a narrow layout.
        table({{w, L}, {std::max(0, W_ - 4 * w), L}, {w, C}, {2 * w, L}},
              {{QStringLiteral("领用部门"), r_.text(QStringLiteral("客户名称")), QStringLiteral("领用单号"),
                r_.text(QStringLiteral("销售单号"))},
               {QStringLiteral("送货地址"), QString(), QStringLiteral("领用日期"), date}},
              h + 30, print::Borders::Grid);
    }

    // The rows of one page, lines first to last (numbered from 1 on the page, empty past the
    // last line), then the total row: the totals of every line on the page that holds the last
    // line, else "合计" alone.
    std::vector<QStringList> CopyMSFlexgeid(int first, int last) {
        const int n = int(r_.lines.size());
        std::vector<QStringList> rows;
        // i counts through the requisition and k restarts on each page. With 25 lines at 10 a
        // page, page 3 runs from 21 to 30, and its rows 6 to 10 carry a serial and empty cells,
        // which keeps the table's height the same.
        for (int i = first, k = 1; i <= last; ++i, ++k) {
            QStringList row{QString::number(k)};
            if (i > n) {
                for (int c = 1; c < kColumnCount; ++c) row << QString();
            } else {
                row += r_.lines[std::size_t(i - 1)];
                // Summed from the cells' text, so the amount total is that of the printed amounts.
                // The sums are members and are not reset: the pages must be built in order, once
                // each per Drawing.
                quantity_ += JetVal(row[kQuantity]);
                amount_ += JetVal(row[kAmount]);
            }
            rows.push_back(row);
        }
        QStringList total(kColumnCount);
        total[kTotalLabel] = QStringLiteral("合计");
        // True on the last page alone: 20 lines at 10 a page give last 10, then 20.
        if (last >= n) {
            total[kQuantity] = QString::number(requisitions::WholeQuantity(quantity_));
            total[kAmount] = FormatMask(amount_, QStringLiteral("####0.#0"));
        }
        rows.push_back(total);
        return rows;
    }

    // The page's line table under the headings; its rows as high as a line at 10 points.
    void PrintMSFlex(const std::vector<QStringList>& rows) {
        // Taken before the body size is set, while the 10 points of PrintTopTitle still hold;
        // swapping the two lines would change the row height.
        const int h = doc_.textHeight();
        doc_.setFontSize(sizes_.bodySize);
        table(columns_, rows, h + 100, print::Borders::None, headings_);
    }

    // The amount in words, the business's lines, the staff line and the page text.
    void PrintButtomTitle(const QString& pageText) {
        // Measured before the size is lowered, and used for the tables of the footer even after
        // the size changes again.
        const int h = doc_.textHeight();
        doc_.setFontSize(std::max(1.0, sizes_.bodySize - 1));
        // The words come from the header's stored 小计, not from the total summed over the lines.
        const QString words = AmountInWords(r_.text(QStringLiteral("小计")));
        doc_.moveDown(100);
        const int a = doc_.textWidth(QStringLiteral("人民币大写")) + 200, b = doc_.textWidth(QStringLiteral("支付方式")) + 500;
        table({{a, C}, {std::max(0, W_ - a - 2 * b), L}, {b, C}, {b, L}},
              {{QStringLiteral("人民币大写"), words, QStringLiteral("支付方式"), QString()},
               {QStringLiteral("备    注"), QString(), QStringLiteral("签    收"), QString()}},
              h + 30, print::Borders::Grid);

        doc_.setFontSize(9);
        rule(print::Borders::None);
        doc_.moveDown(100);
        // A value cell is as wide as fifteen digits at 9 points; the address gets what four labels
        // and three values leave.
        const int label = doc_.textWidth(QStringLiteral("地址")) + 200,
                  value = doc_.textWidth(QStringLiteral("123456789012345"));
        table({{label, C}, {std::max(0, W_ - 4 * label - 3 * value), L}, {label, C}, {value, L}, {label, C}, {value, L},
               {label, C}, {value, L}},
              {{QStringLiteral("地址"), r_.company[0], QStringLiteral("电话"), r_.company[1], QStringLiteral("传真"),
                r_.company[2], QStringLiteral("邮编"), r_.company[3]}},
              h + 30, print::Borders::Grid);

        doc_.moveDown(50);
        rule(print::Borders::Grid);
        doc_.moveDown(50);
        // Whole division: a W_ of 10005 gives ten columns of 1000, and table centres the slightly
        // narrower result.
        const int tenth = W_ / 10;
        std::vector<print::Column> staff;
        for (int i = 0; i < 10; ++i) staff.push_back({tenth, i % 2 ? L : C});
        table(staff,
              {{QStringLiteral("业务员"), r_.text(QStringLiteral("业务员")), QStringLiteral("仓管员"),
                r_.text(QStringLiteral("仓管员")), QStringLiteral("仓  库"), r_.text(QStringLiteral("仓库")),
                QStringLiteral("制  单"), context_.operatorName, QStringLiteral("日  期"), PrintedDate(context_.today)}},
              h + 30, print::Borders::Grid);

        doc_.moveDown(200);
        doc_.setX(doc_.leftMargin());
        doc_.paragraph(pageText, C);
    }

private:
    // A table centred across the paper; the position moves below it.
    void table(std::vector<print::Column> columns, std::vector<QStringList> rows, int rowHeight, print::Borders borders,
               const QStringList& header = {}) {
        print::Table t;
        t.columns = std::move(columns);
        t.header = header;
        t.rows = std::move(rows);
        t.rowHeight = rowHeight;
        t.borders = borders;
        // A table wider than the paper starts at 0 instead of a negative position.
        doc_.setX(std::max(0, (doc_.pageWidth() - widthSum(t.columns)) / 2));
        doc_.table(t);
    }
    // A spacer 4 high across the table width: with borders a rule.
    void rule(print::Borders borders) { table({{W_, L}}, {{QString()}}, 4, borders); }

    print::Document& doc_;
    const requisitions::PrintedRequisition& r_;
    const requisitions::PrintContext& context_;
    const ListPageSizes sizes_;
    // Must stay declared before W_, which is initialised from it.
    const std::vector<print::Column> columns_;
    const int W_;  // the line table's width
    QStringList headings_;
    double quantity_ = 0, amount_ = 0;
};

}  // namespace

namespace requisitions {

QString PrintedRequisition::text(const QString& column) const {
    if (!head || head->empty()) return {};
    const int i = head->columnIndex(column);
    // An unknown column gives an empty text, as a missing header does.
    return i < 0 ? QString() : ValueText(head->rows[0][std::size_t(i)]);
}

PrintedRequisition ReadPrintedRequisition(db::Connection& car, qint64 docId) {
    // At cost, as the header's totals: a requisition carries no selling price, with tax or without.
    const QString price = QStringLiteral("单价");
    // The cells are stored in this column order and printed by position, so a change here needs
    // the same change in kColumns.
    const QString sql = QStringLiteral("SELECT 编码,型号,名称,规格,品牌,车型,产地,数量,单位,") + Amount(price) +
                        QStringLiteral(" AS 价格,") + Amount(QStringLiteral("数量*") + price) +
                        QStringLiteral(" AS 金额 FROM 出库明细 WHERE 总单编号=? ORDER BY 编号");
    PrintedRequisition out;
    db::Transaction read(car, false);
    out.head = Header(car, docId);
    // Without a header the lines stay empty, and DrawRequisition then answers false.
    if (out.head) {
        const db::Rows lines = car.query(sql, {docId});
        out.lines.reserve(lines.size());
        for (const auto& row : lines.rows) {
            QStringList cells;
            for (const QVariant& v : row) cells << ValueText(v);
            out.lines.push_back(std::move(cells));
        }
        const db::Rows company = car.query(QStringLiteral("SELECT 名称 FROM 用户信息表 ORDER BY rowid LIMIT 4"));
        // LIMIT 4 keeps i inside the four-element array; with fewer rows the remaining entries
        // stay empty.
        for (std::size_t i = 0; i < company.size(); ++i) out.company[i] = ValueText(company.rows[i][0]);
    }
    read.commit();
    return out;
}

std::vector<print::Column> PrintColumns() {
    std::vector<print::Column> out;
    for (const PrintedColumn& c : kColumns) {
        const QString name = QString::fromUtf8(c.width);
        // 车型 keeps its place with width 0, so the cell positions of the columns after it do not
        // shift.
        out.push_back({name == QStringLiteral("车型") ? 0 : std::max<int>(0, PrintWidths[name]), c.align});
    }
    return out;
}

bool DrawRequisition(print::Document& doc, const PrintedRequisition& r, const PrintContext& context) {
    if (r.lines.empty()) return false;
    // Comes before the document is reset, so a layout that fails to load leaves doc as it was, and
    // before Drawing, which takes its widths from it.
    const ListPageSizes sizes = LoadListLayout(kPrintLayout);
    doc = print::Document();
    doc.setTitle(kPrintTitle + u' ' + r.text(QStringLiteral("销售单号")));  // the print job, by its number
    doc.setMargins(doc.leftMargin(), sizes.topMargin, doc.rightMargin(), doc.bottomMargin());

    Drawing d(doc, r, context, sizes);
    const int n = int(r.lines.size());
    if (context.rowsPerPage <= 0) {
        d.PrintTopTitle();
        d.PrintMSFlex(d.CopyMSFlexgeid(1, n));
        d.PrintButtomTitle(QStringLiteral("第1页/共1页"));
        return true;
    }
    const int rows = context.rowsPerPage;
    // Rounds up: 25 lines at 10 a page give (25 + 9) / 10 = 3.
    const int pages = std::max(1, (n + rows - 1) / rows);
    for (int i = 1, first = 1; i <= pages; ++i, first += rows) {
        d.PrintTopTitle();
        d.PrintMSFlex(d.CopyMSFlexgeid(first, first + rows - 1));
        d.PrintButtomTitle(QStringLiteral("第%1页/共%2页").arg(i).arg(pages));
        // Only between pages, else a blank one would follow the last.
        if (i < pages) doc.newPage();
    }
    return true;
}

}  // namespace requisitions

void Frm汽配销售单打印::Run() { ui::RunLoaded<Frm汽配销售单打印>(); }

Frm汽配销售单打印::Frm汽配销售单打印()
    : PrintoutWindow("Frm汽配销售单打印", QStringLiteral("销售单打印"),
                     {.layoutKey = requisitions::kPrintLayout, .ownBackground = true}) {}

void Frm汽配销售单打印::SetSQL() {
    doc_ = {};
    // A failed read leaves an empty requisition, so nothing of an earlier one can be drawn.
    if (!readCar([this](db::Connection& c) { doc_ = requisitions::ReadPrintedRequisition(c, SaleDocId); })) doc_ = {};
}

void Frm汽配销售单打印::ShowImage() {
    showDrawn([this](print::Document& doc) {
        return requisitions::DrawRequisition(doc, doc_, {SalesPrintRows, CurEmployeeName, QDate::currentDate()});
    });
}
