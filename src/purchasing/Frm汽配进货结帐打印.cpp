/*
 * Prints the voucher of one supplier payment from a snapshot. LoadRows copies the shown payment
 * and reads the document lines it needs; ShowImage then draws from those copies, so a redraw does
 * not read the lines again. The figures come first, then either the single document's lines or the
 * settlement's list and the lines of its ticked documents. Each table moves the page position for
 * the next, so the order of the calls is the order on paper.
 */
#include "purchasing/Frm汽配进货结帐打印.h"

#include "common/Convert.h"
#include "common/Formats.h"
#include "common/ListPrintout.h"
#include "common/NumberField.h"
#include "common/Paths.h"
#include "common/PrintLayouts.h"
#include "common/SharedVars.h"
#include "platform/db/JetText.h"
#include "platform/ui/Modal.h"
#include "purchasing/Frm汽配进货单打印.h"

#include <algorithm>

namespace {

const QString kLayout = QStringLiteral("采购结帐");
using print::Align;
constexpr Align C = Align::Center, L = Align::Left, R = Align::Right;

// A voucher figure, formatted from its number at print time.
QString Figure(double amount) { return FormatMask(amount, QStringLiteral("####0.#0")); }

// A width of 0 keeps the column's place in the table, so the cell indexes used below do not shift.
// Negative settings also count as 0.
int LayoutWidth(const QString& name) {
    if (name == QStringLiteral("车型")) return 0;  // never printed
    return std::max<int>(0, name == QStringLiteral("日期") ? PrintPage.日期 : PrintWidths[name]);
}

// Holds the document by reference, so it must not outlive it; rowHeight applies to each table
// drawn through it.
struct Drawing {
    print::Document& doc;
    int rowHeight = 0;

    // A table centred on the page, its rows `rowHeight` high; the position moves below it.
    void table(const std::vector<print::Column>& columns, std::vector<QStringList> rows, bool ruled,
               const QStringList& header = {}) {
        print::Table t;
        t.columns = columns;
        t.header = header;
        t.rows = std::move(rows);
        t.rowHeight = rowHeight;
        t.borders = ruled ? print::Borders::Grid : print::Borders::None;
        int w = 0;
        for (const print::Column& c : columns) w += c.width;
        // On a page 11000 wide a table of 9000 starts at 1000; one wider than the page starts at
        // 0.
        doc.setX(std::max(0, (doc.pageWidth() - w) / 2));
        doc.table(t);
    }

    // The lines of one document and their totals: the quantity summed exactly, the amount as given.
    void lines(const std::vector<QStringList>& rows, const QString& amount) {
        // These names only look up widths. 金额 stands twice because 单价 and 小计 share its width. The
        // order must match kAlign, the heading and the cells of VoucherLines.
        static const char* const kNames[] = {"编码", "型号", "名称", "规格", "品牌", "车型", "产地", "数量", "单位", "金额", "金额"};
        static const Align kAlign[] = {C, C, L, C, C, R, C, C, C, R, R};
        std::vector<print::Column> columns;
        for (int i = 0; i < 11; ++i) columns.push_back({LayoutWidth(QString::fromUtf8(kNames[i])), kAlign[i]});
        const QStringList heading{QStringLiteral("编码"), QStringLiteral("型号"), QStringLiteral("名称"),
                                  QStringLiteral("规格"), QStringLiteral("品牌"), QStringLiteral("车型"),
                                  QStringLiteral("产地"), QStringLiteral("数量"), QStringLiteral("单位"),
                                  QStringLiteral("单价"), QStringLiteral("小计")};
        table(columns, rows, true, heading);
        double quantity = 0;
        for (const QStringList& r : rows) quantity += LeadingNumber(r.value(7));
        QStringList totals(11);
        // The label goes into the first column that has a width: with 编码 at 0 and 型号 at 800 it
        // lands in column 1. If both are 0, 名称 takes it untested.
        totals[columns[0].width ? 0 : columns[1].width ? 1 : 2] = QStringLiteral("合计");
        totals[7] = NumberText(quantity);
        totals[10] = amount;
        // Alignment belongs to a column, not a cell, so the totals row is a table of its own with
        // the same widths, which keeps it lined up under the lines.
        std::vector<print::Column> totalColumns = columns;
        for (print::Column& c : totalColumns) c.align = C;
        totalColumns[10].align = R;
        table(totalColumns, {totals}, true);
    }

    // The full width of the table lines() draws, used to fit the label rows above it. The names
    // must stay the same as in lines(), repeated 金额 included.
    int width() const {
        int w = 0;
        for (const char* n : {"编码", "型号", "名称", "规格", "品牌", "车型", "产地", "数量", "单位", "金额", "金额"})
            w += LayoutWidth(QString::fromUtf8(n));
        return w;
    }
};

}  // namespace

namespace purchasing {

// An empty result means no lines are wanted. Ticked documents keep the slip's order.
std::vector<qint64> VoucherDocuments(const PaymentSlip& s, qint64 docId) {
    if (!s.printDetails) return {};
    if (!s.bySupplier) return {docId};
    std::vector<qint64> out;
    for (const SlipDocument& d : s.documents)
        if (d.ticked) out.push_back(d.id);
    return out;
}

VoucherLines ReadVoucherLines(const std::vector<qint64>& ids) {
    VoucherLines out;
    // Without documents the database is not opened at all.
    if (ids.empty()) return out;
    auto c = db::Connection::open(CarDbPath());
    for (qint64 id : ids) out[id] = ReadPrintedDocument(*c, std::int32_t(id), false).lines;
    return out;
}

// Expects `lines` to be read already. A document absent from it, or present with no rows, is drawn
// without a line table.
void DrawSettlementVoucher(print::Document& doc, const PaymentSlip& s, qint64 docId, const VoucherLines& lines) {
    const ListPageSizes sizes = LoadListLayout(kLayout);
    doc = print::Document();
    doc.setTitle(QStringLiteral("付款单"));
    doc.setMargins(doc.leftMargin(), sizes.topMargin, doc.rightMargin(), doc.bottomMargin());
    print::Font head = doc.font();
    head.size = sizes.headerSize;
    head.bold = true;
    SetPageHeader(doc, QStringLiteral("|") + ShopName + QStringLiteral("付款单"), head);
    print::Font body = doc.font();
    body.size = sizes.bodySize;
    doc.setFont(body);
    // Measured after the body font is set, because the row height must fit that font and not the
    // document's default.
    const int h = doc.textHeight();
    Drawing d{doc, h + 100};
    doc.setY(sizes.topMargin);

    const PaymentFigures& n = s.figures;
    const SlipFigures f = FiguresOf(s);
    // One text serves the figure, the words and the totals row, so rounding cannot make them
    // differ.
    const QString amount = Figure(n.amount);
    d.table({{1500, C}, {4500, L}, {1500, C}, {1500, C}},
            {{QStringLiteral("收款单位"), s.supplier, QStringLiteral("付款凭证"), s.voucher}}, true);
    d.table({{1500, C}, {1500, R}, {1500, C}, {1500, R}, {1500, C}, {1500, C}},
            {{QStringLiteral("采购总金额"), Figure(n.purchase), QStringLiteral("已付款总额"), Figure(n.paid),
              QStringLiteral("付款方式"), s.method},
             {QStringLiteral("折  扣"), Figure(f.discount), QStringLiteral("应付金额"), Figure(f.due),
              QStringLiteral("收 银 员"), s.handler},
             {QStringLiteral("优惠后金额"), Figure(f.actual), QStringLiteral("本次付款额"), amount,
              QStringLiteral("付款日期"), s.date}},
            true);
    // The words say what the figure beside them shows.
    d.table({{1500, C}, {4500, L}, {1500, C}, {1500, C}},
            {{QStringLiteral("人民币大写"), AmountInWords(amount), QStringLiteral("欠付金额"), Figure(f.owedAfter)},
             {QStringLiteral("备    注"), s.remark, QString(), QString()}},
            true);

    const int W = d.width();
    const int label = doc.textWidth(QStringLiteral("采购单号:")) + 200;
    if (!s.bySupplier) {
        const auto it = lines.find(docId);
        // A lookup with find keeps "not read" apart from a crash or an added entry; either way the
        // voucher ends after the figures.
        if (!s.printDetails || it == lines.end() || it->second.empty()) return;
        doc.moveDown(h + 100);
        // Three label and value pairs fill the width of the lines: with W 10800 and label 1200
        // each value gets 2400, and 3 * 3600 is 10800 again.
        const int value = std::max(0, (W - 3 * label) / 3);
        d.table({{label, L}, {value, L}, {label, L}, {value, L}, {label, L}, {value, L}},
                {{QStringLiteral("采购单号:"), s.number, QStringLiteral("入库仓库:"), s.warehouse,
                  QStringLiteral("入库日期:"), s.documentDate}},
                false);
        d.lines(it->second, FormatAmount(n.purchase));
        return;
    }

    // The settlement's list: every listed document, then the totals.
    QStringList heading = s.documentHeadings;
    while (heading.size() < 11) heading << QString();
    // The padding above guarantees eleven headings, so indexes 3 and 9 exist even when the slip
    // brings fewer.
    heading[3] = QStringLiteral("入库金额");
    heading[9] = QStringLiteral("付款金额");
    std::vector<QStringList> rows;
    for (const SlipDocument& x : s.documents) rows.push_back(x.cells);
    // The indexes follow the listed documents' cells. Columns 6 and 7 get width 0 in the table
    // below but still count, which is why 已付 stands at 8 and this payment's amount at 10.
    QStringList totals(11);
    totals[0] = QStringLiteral("合计");
    totals[3] = Figure(n.purchase);
    totals[5] = Figure(n.actual);
    totals[8] = Figure(n.paid);
    totals[10] = amount;
    rows.push_back(totals);
    const int money = LayoutWidth(QStringLiteral("金额"));
    doc.moveDown(400);
    d.table({{LayoutWidth(QStringLiteral("类型")), C}, {LayoutWidth(QStringLiteral("单号")), C},
             {LayoutWidth(QStringLiteral("日期")), C}, {money, R}, {500, C}, {money, R}, {0, R}, {0, R}, {money, R},
             {money, R}, {money, R}},
            rows, true, heading);
    if (!s.printDetails) return;
    for (const SlipDocument& x : s.documents) {
        if (!x.ticked) continue;
        const auto it = lines.find(x.id);
        if (it == lines.end() || it->second.empty()) continue;
        // Hides the payment's amount inside this loop. It is summed as unit price times quantity:
        // 2 at 12.50 and 1 at 5.00 give 30.
        double amount = 0;
        for (const QStringList& r : it->second) amount += LeadingNumber(r.value(9)) * LeadingNumber(r.value(7));
        doc.moveDown(100 + h + 100);
        const int value = std::max(0, (W - 2 * label) / 2);
        d.table({{label, L}, {value, L}, {label, L}, {value, L}},
                {{QStringLiteral("采购单号:"), x.cells.value(1), QStringLiteral("入库日期:"), x.cells.value(2)}}, false);
        d.lines(it->second, FormatAmount(amount));
    }
}

}  // namespace purchasing

void Frm汽配进货结帐打印::Run() { ui::RunLoaded<Frm汽配进货结帐打印>(); }

Frm汽配进货结帐打印::Frm汽配进货结帐打印()
    : PrintoutWindow("Frm汽配进货结帐打印", QStringLiteral("进货结帐打印"), {.layoutKey = kLayout}) {}

void Frm汽配进货结帐打印::LoadRows() {
    slip_ = purchasing::ShownPayment();
    docId_ = DocId;
    // Cleared before the read, so after a failure the voucher still shows its figures but no lines
    // left from an earlier load.
    lines_.clear();
    try {
        lines_ = purchasing::ReadVoucherLines(purchasing::VoucherDocuments(slip_, docId_));
    } catch (const std::exception& e) {
        TellFailure(e);
    }
}

void Frm汽配进货结帐打印::ShowImage() {
    showDrawn([this](print::Document& doc) {
        purchasing::DrawSettlementVoucher(doc, slip_, docId_, lines_);
        return true;
    });
}
