/*
 * Draws a bill slip into a print document from the shared Bill* variables plus the ordered lines
 * read from the database. BillIsLive picks the source throughout: a live bill reads the current
 * lines by SessionId, a reprint the settled ones by TableId, and the line, number and
 * free-of-charge lookups branch on it separately. DrawBill is the driver: it loads the layout,
 * works out the slip width, then appends from top to bottom to one document. The subtotals, fees
 * and received amounts are taken as the variables hold them, so those must be set before it is
 * called.
 */
#include "frontdesk/BillPrint.h"

#include "common/Convert.h"
#include "common/Formats.h"
#include "common/Paths.h"
#include "common/PrintLayouts.h"
#include "common/SharedVars.h"
#include "frontdesk/BillFigures.h"
#include "frontdesk/SlipDrawing.h"
#include "platform/db/Database.h"
#include "platform/print/Printers.h"

#include <algorithm>

namespace {

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

bool nonzero(double v) { return !NumbersEqual(v, 0); }

int shown(const char* column) { return SlipColumn(column, print::Align::Left).width; }

std::vector<print::Column> lineColumns() {
    return {SlipColumn("名称", print::Align::Left),   SlipColumn("单价", print::Align::Center),
            SlipColumn("数量", print::Align::Center), SlipColumn("单位", print::Align::Center),
            SlipColumn("金额", print::Align::Right),  SlipColumn("经办人", print::Align::Center)};
}

// Chooses how the amount cell of a line is written: Formatted goes through FormatAmount, Plain
// through NumberText like the price and quantity beside it. The main table uses the first, the
// fixed-price and gift tables the second.
enum class Amounts { Formatted, Plain };

// The groups as one table with its closing rule; nothing at all without a group.
void lineTable(print::Document& doc, const std::vector<BillGroup>& groups, Amounts amounts, int slip) {
    if (groups.empty()) return;
    std::vector<QStringList> rows;
    for (const BillGroup& g : groups)
        rows.push_back({g.name, NumberText(g.price), NumberText(g.qty), g.unit,
                        amounts == Amounts::Formatted ? FormatAmount(g.amount) : NumberText(g.amount), g.handler});
    // The fifth heading prints as 价格 although its width is looked up under 金额, so the two names
    // have to be kept apart when either is changed.
    SlipLines(doc, lineColumns(), {"名称", "单价", "数量", "单位", "价格", "经办人"}, rows);
    CloseSlipLines(doc, slip);
}

// A labelled amount under the 价格 column. The label's cell reaches over the empty
// columns before the amount, so a long label stays on one line.
void sumLine(print::Document& doc, const QString& label, double amount) {
    // The sum must cover exactly the columns that lineColumns puts before 金额. With widths of 20,
    // 8, 6 and 6 the label cell is 40 wide, and the amount then lines up with the fifth column of
    // the table above. A column added or moved there needs the same change here.
    const int labelWidth = shown("名称") + shown("单价") + shown("数量") + shown("单位");
    SlipLines(doc,
              {{labelWidth, print::Align::Left}, SlipColumn("金额", print::Align::Right),
               SlipColumn("经办人", print::Align::Left)},
              {}, {{label, FormatAmount(amount)}});
}

}  // namespace

bool BillIsLive() { return JetVal(BillMode) == 1; }

// Gets its result from one grouped query. A placeholder is added for each code while the code
// itself is appended to the parameters, so {0, 1} gives "IN (?,?)" with the occupancy's key bound
// first and 0 and 1 after it. 折扣 and 分类 are grouped on but not selected, so two otherwise equal
// lines with different discount codes stay separate.
std::vector<BillGroup> BillGroups(std::initializer_list<int> codes) {
    const bool live = BillIsLive();
    QStringList marks;
    // The key goes in first because its placeholder stands before the IN list. The live table
    // takes SessionId as it is, while the settled table is asked with TableId turned into text.
    db::Params params{live ? QVariant(SessionId) : QVariant(QString::number(TableId))};
    for (int c : codes) {
        marks << QStringLiteral("?");
        params.push_back(c);
    }
    // Grouped as the bill has always merged lines; within a category the lines come in the order first ordered.
    const QString sql =
        QStringLiteral("SELECT 名称, 单价, sum(coalesce(份数,0)), 单位, sum(coalesce(单价,0)*coalesce(份数,0)), 经办人 "
                       "FROM %1 WHERE %2=? AND coalesce(确认,0)<>0 AND 折扣 IN (%3) "
                       "GROUP BY 名称, 单价, 单位, 折扣, 分类, 经办人 ORDER BY 分类, min(rowid)")
            .arg(live ? QStringLiteral("已点菜单表") : QStringLiteral("tdrink"),
                 live ? QStringLiteral("库编号") : QStringLiteral("编号"), marks.join(u','));
    // The database must switch together with the table and key names chosen above: 已点菜单表 is read
    // from the menu database and tdrink from the settled one.
    auto c = db::Connection::open(live ? MenuDbPath() : LibDbPath());
    std::vector<BillGroup> out;
    // The indexes follow the SELECT list, where 2 is the summed quantity and 4 the summed price
    // times quantity. A null name, unit or handler becomes an empty string.
    for (const auto& r : c->query(sql, params).rows)
        out.push_back({text(r[0]), r[1].toDouble(), r[2].toDouble(), text(r[3]), r[4].toDouble(), text(r[5])});
    return out;
}

QString BillNumber() {
    if (BillIsLive()) {
        auto cash = db::Connection::open(CashDbPath());
        return text(cash->scalar(QStringLiteral("SELECT 帐单编号 FROM 台面表 WHERE 编号=? ORDER BY rowid LIMIT 1"),
                                 {TableId}))
            .trimmed();
    }
    auto lib = db::Connection::open(LibDbPath());
    // Blank numbers are excluded inside the query rather than afterwards: with LIMIT 1, a blank
    // first row would otherwise hide a number stored in a later one.
    return text(lib->scalar(QStringLiteral("SELECT 帐单编号 FROM 帐单表 WHERE 库编号=? AND trim(coalesce(帐单编号,''))<>'' "
                                           "ORDER BY rowid LIMIT 1"),
                            {TableId}))
        .trimmed();
}

bool BillIsFree() {
    if (BillIsLive()) return BillFree;
    auto lib = db::Connection::open(LibDbPath());
    const db::Rows r =
        lib->query(QStringLiteral("SELECT coalesce(实收,0), coalesce(价格,0) FROM libtab WHERE 编号=?"), {TableId});
    // Received 0 on a price of 50 counts as free, but 0 on 0 does not, since nothing was waived.
    // An occupancy without a row is not free either.
    return !r.rows.empty() && NumbersEqual(r.rows[0][0].toDouble(), 0) && CompareNumbers(r.rows[0][1].toDouble(), 0) > 0;
}

// Answers for whichever layout was loaded last, so the layout has to be loaded before the call.
// The name must equal an installed printer's exactly, including case.
QString BillPrinter() {
    const QString want = CashPrintWidths.打印机;
    if (want.isEmpty()) return {};
    for (const QString& p : print::installedPrinters())
        if (p == want) return p;
    return {};
}

BillPrintout DrawBill(const QDateTime& now) {
    LoadCashPrintWidth(kBillLayout);
    BillPrintout out;
    out.printer = BillPrinter();
    // Clamped so that a negative sum of stored widths cannot give the document a negative width.
    const int slip = std::max(0, SlipColumnsWidth({"名称", "单位", "单价", "数量", "金额", "经办人"}));
    SlipWidth = ToInt16(slip);
    const bool live = BillIsLive();
    // Read once and kept in the result, so the caller gets the same number that the header prints.
    out.number = BillNumber();
    out.doc = NewSlipDocument(kBillLayout, slip);
    // A reference into the result: everything drawn through it is already in the printout that is
    // returned.
    print::Document& doc = out.doc;
    StartSlip(doc);

    SetSlipTitleFont(doc);
    SlipBanner(doc, ShopName, slip);
    SetSlipBodyFont(doc);
    SlipRule(doc, slip);
    doc.moveDown(100);
    SlipHeader(doc, slip, 200,
               {{QStringLiteral("台    号"), TableNo, QStringLiteral("编    号"), out.number},
                {QStringLiteral("开机日期"), BillOpenDate, QStringLiteral("开机时间"), BillOpenTime},
                {QStringLiteral("结帐日期"), live ? PrintedDate(now.date()) : BillEndDate, QStringLiteral("结帐时间"),
                 live ? now.time().toString(QStringLiteral("HH:mm:ss")) : BillEndTime},
                {QStringLiteral("收 银 员"), BillCashier, QStringLiteral("结帐方式"), BillPayMethod}},
               true);  // the dates on one line
    doc.moveDown(200);
    SlipRule(doc, slip);
    doc.moveDown(50);

    // A percentage applies to BillSubtotal alone, so it also decides the layout. With a subtotal
    // of 200 and a fixed subtotal of 50, no percentage gives one table of codes 0 and 1 with 小计
    // 250; a percentage gives code 0 with 小计 200, and code 1 follows in its own table with 50.
    const bool discounted = BillDiscountPct != 0;
    if (nonzero(BillSubtotal) || nonzero(BillFixedSubtotal)) {
        lineTable(doc, discounted ? BillGroups({0}) : BillGroups({0, 1}), Amounts::Formatted, slip);
        const double subtotal = discounted ? BillSubtotal : BillSubtotal + BillFixedSubtotal;
        // Can be zero even inside this block, for instance when a percentage is set and all lines
        // have code 1.
        if (nonzero(subtotal)) sumLine(doc, QStringLiteral("小计"), subtotal);
        // The percentage's own part: with an amount received BillDiscount is all that was let off.
        if (discounted)
            sumLine(doc, QStringLiteral("折扣:  %1%").arg(BillDiscountPct),
                    -PercentageDiscount(BillSubtotal, BillDiscountPct));
    }
    if (nonzero(BillFixedSubtotal) && discounted) {
        const std::vector<BillGroup> fixed = BillGroups({1});
        doc.moveDown(250);
        lineTable(doc, fixed, Amounts::Plain, slip);
        doc.moveDown(50);
        sumLine(doc, QStringLiteral("不可打折小计"), BillFixedSubtotal);
    }
    if (nonzero(BillRoomFee)) sumLine(doc, QStringLiteral("计时费"), BillRoomFee);
    // The total is left out when it would merely repeat the subtotal: after a discount, 200
    // against 180 prints it, 200 against 200 does not.
    if (nonzero(BillDiscount) && !NumbersEqual(BillTotal, BillSubtotal)) {
        doc.moveDown(100);
        sumLine(doc, QStringLiteral("合计"), BillTotal);
    }
    if (nonzero(BillReceived)) {
        doc.moveDown(100);
        sumLine(doc, QStringLiteral("实收"), BillReceived);
    }
    // Shown just when the minimum is what counts: a minimum of 100 prints on a bill of 80 but not
    // on one of 120.
    if (nonzero(BillMinCharge) && CompareNumbers(BillMinCharge, BillDue) > 0) {
        doc.moveDown(100);
        sumLine(doc, QStringLiteral("最底消费"), BillMinCharge);
    }
    if (nonzero(BillPrepaid)) {
        doc.moveDown(100);
        sumLine(doc, QStringLiteral("已收订金"), BillPrepaid);
        // What the settlement asks: the price by the closing rule (the minimum charge included) less the deposit.
        sumLine(doc, QStringLiteral("实际金额"), BillPrice(BillDue, BillReceived, BillMinCharge) - BillPrepaid);
    }
    if (BillIsFree()) sumLine(doc, QStringLiteral("全部免单"), 0);
    // Gifts carry code 3, which none of the tables above asks for. Their list hangs on
    // BillGiftTotal being other than zero, while BillPrintGifts controls merely the sum line
    // beneath it.
    if (nonzero(BillGiftTotal)) {
        doc.moveDown(200);
        SlipBanner(doc, QStringLiteral("赠送清单"), slip);
        SlipRule(doc, slip);
        const std::vector<BillGroup> gifts = BillGroups({3});
        doc.moveDown(100);
        lineTable(doc, gifts, Amounts::Plain, slip);
        if (BillPrintGifts != 0) {
            doc.moveDown(100);
            sumLine(doc, QStringLiteral("赠送小计"), BillGiftTotal);
        }
    }
    // Has to stay behind the last drawing call, because anything appended later would not be part
    // of the document the paper was fitted to.
    FitSlipPaper(doc, slip);
    return out;
}
