// A new venue's month of back office, walked as the clerk's windows walk it: an order imported
// into a receipt, receipts posted and audited, a return, goods lent and given back, a
// requisition issued, reversed and issued again, a stocktaking sheet counted while a receipt
// comes in, a bundle and a split of a gift box, and a split refused for shortage. After every
// step each stock row's quantity, value and cost stand against a count made by hand.
#include "goods/GoodsFixture.h"

#include "app/Areas.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "goods/StockRecords.h"
#include "platform/db/Database.h"
#include "platform/db/RecordSave.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "purchasing/Frm汽配进货.h"
#include "purchasing/Frm汽配进货确认单.h"
#include "purchasing/PurchaseDocuments.h"
#include "purchasing/ReceivingAudit.h"
#include "requisitions/Requisitions.h"
#include "stock/Frm库存拆分捆绑.h"
#include "stock/Frm库存盘点.h"
#include "stock/SplitBundle.h"
#include "stock/Stocktaking.h"

#include <QDate>
#include <array>

namespace {

using purchasing::PurchaseDocuments;
using purchasing::ReceivingAudit;
using stock::SplitBundle;
using stock::Stocktaking;

// One stock row as counted by hand: 数量, 金额, 成本.
struct Row {
    double qty = 0, value = 0, cost = 0;
};
// The venue's three rows: 可乐, 薯片 and the 礼盒 made of one 可乐 and two 薯片.
using Rows = std::array<Row, 3>;

class BackOfficeRoadTest : public goods_test::GoodsTest {
protected:
    void SetUp() override {
        GoodsTest::SetUp();
        RegisterAreaWindows();
        PriceRates = {0, 0, 0};
        CurWarehouse = "总仓";
        WorkstationName = "前台1";
        // The clerk may post and reverse.
        auto c = car();
        c->exec("INSERT INTO 员工档案 (姓名, 汽配审核, 汽配作废) VALUES ('王五', 1, 1)");
        CurEmployeeId = std::int32_t(c->lastInsertId());
    }
    void TearDown() override {
        PriceRates = {0, 0, 0};
        GoodsTest::TearDown();
    }

    // A goods item as the goods editor enters it: no stock, no value, no cost yet.
    qint64 goodsItem(const QString& code, const QString& name, const QString& unit) {
        return goods::AddItem({{"编码", code}, {"名称", name}, {"单位", unit}, {"仓库", "总仓"}}).id;
    }

    // A record's fields changed as an editor saves them: read first, then only what changed.
    template <class Save>
    auto edit(const QString& table, qint64 id, const db::FieldValues& values, Save save) {
        QStringList columns;
        for (const auto& [column, value] : values) columns << column;
        auto c = car();
        const std::optional<db::FieldValues> read = db::ReadRecord(*c, {table, "编号", id}, columns);
        EXPECT_TRUE(read.has_value()) << table.toStdString() << ' ' << id;
        return save(id, read.value_or(db::FieldValues{}), values);
    }

    // A purchase-side line of the goods as the editor adds it, then its quantity and price as the
    // line dialog stores them.
    qint64 purchaseLine(qint64 doc, int mode, const QString& type, qint64 stock, const QString& code, double qty,
                        double price) {
        const purchasing::AddedLine a = PurchaseDocuments::AddLine({doc, mode, type, stock, code});
        EXPECT_EQ(a.status, purchasing::LineStatus::Done);
        EXPECT_FALSE(a.stockAdded);
        EXPECT_EQ(edit("进货明细", a.lineId, {{"数量", qty}, {"进货价", price}, {"含税单价", price}},
                       PurchaseDocuments::SaveLine),
                  db::SaveOutcome::Saved);
        return a.lineId;
    }
    // A document of the mode in 总仓 (of `type` where the mode holds several), its lines, its totals.
    qint64 purchaseDoc(int mode, const QString& type, const std::vector<std::tuple<qint64, QString, double, double>>& lines) {
        const qint64 doc = PurchaseDocuments::Add(mode, "总仓").id;
        const QString stored = car()->scalar("SELECT 类型 FROM 进库表 WHERE 编号=?", {doc}).toString();
        if (stored != type) {
            EXPECT_EQ(edit("进库表", doc, {{"类型", type}}, PurchaseDocuments::SaveHeader), db::SaveOutcome::Saved);
        }
        for (const auto& [stock, code, qty, price] : lines) purchaseLine(doc, mode, type, stock, code, qty, price);
        PurchaseDocuments::ValueDate(doc);
        return doc;
    }
    // The whole document posted as the list's 入库 does: the plan shown, then posted.
    void post(qint64 doc) {
        const purchasing::PostResult shown = PurchaseDocuments::PlanPost(doc);
        ASSERT_TRUE(shown.done()) << shown.messages.join('|').toStdString();
        const purchasing::PostResult r = PurchaseDocuments::Post(doc, &shown.plan);
        ASSERT_TRUE(r.done()) << r.messages.join('|').toStdString();
        EXPECT_TRUE(r.messages.isEmpty()) << r.messages.join('|').toStdString();
        EXPECT_TRUE(r.documentPosted);
    }
    // The order picker's open orders.
    std::vector<qint64> openOrders() {
        purchasing::PickQuery q;
        q.from = QDate::currentDate().addDays(-30);
        q.to = QDate::currentDate();
        std::vector<qint64> ids;
        for (const auto& row : PurchaseDocuments::Pickable(*car(), q).rows) ids.push_back(row[0].toLongLong());
        return ids;
    }

    // Every stock row against the hand count, and the stock's whole value.
    void expectStock(const char* step, const Rows& rows, double total) {
        SCOPED_TRACE(step);
        const db::Rows r = car()->query("SELECT 编号, coalesce(数量,0), coalesce(金额,0), coalesce(成本,0) FROM 库存表 ORDER BY 编号");
        ASSERT_EQ(r.rows.size(), 3u);  // no row made on the way
        const std::array<qint64, 3> ids{cola_, crisps_, box_};
        const char* names[] = {"可乐", "薯片", "礼盒"};
        double handTotal = 0;
        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(names[i]);
            ASSERT_EQ(r.rows[i][0].toLongLong(), ids[i]);
            EXPECT_NEAR(r.rows[i][1].toDouble(), rows[i].qty, 1e-9) << "数量";
            EXPECT_NEAR(r.rows[i][2].toDouble(), rows[i].value, 1e-9) << "金额";
            EXPECT_NEAR(r.rows[i][3].toDouble(), rows[i].cost, 1e-9) << "成本";
            handTotal += rows[i].value;
        }
        EXPECT_NEAR(handTotal, total, 1e-9) << "the hand count's own sum";
        EXPECT_NEAR(car()->scalar("SELECT sum(金额) FROM 库存表").toDouble(), total, 1e-9) << "the stock's value";
    }

    // The list window's row of document id made current, as the clerk clicks it.
    static void choose(PagedListWindow& w, qint64 id) {
        for (int r = 1; r <= w.listed() && w.currentId() != id; ++r) {
            w.MSFlexGrid1->setRow(r);
            w.Grid_RowColChange();
        }
        ASSERT_EQ(w.currentId(), id);
    }

    qint64 cola_ = 0, crisps_ = 0, box_ = 0;
};

TEST_F(BackOfficeRoadTest, AMonthOfDocumentsMovesStockAndItsValueAsCountedByHand) {
    // ---- the goods of the new venue
    cola_ = goodsItem("K01", "可乐", "瓶");
    crisps_ = goodsItem("S01", "薯片", "袋");
    box_ = goodsItem("L01", "礼盒", "盒");
    expectStock("goods entered", {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}}, 0);

    // ---- an order, which moves no stock
    const qint64 order = purchaseDoc(1, "订货", {{cola_, "K01", 12, 3.35}, {crisps_, "S01", 10, 2.17}});
    const QString orderNo = car()->scalar("SELECT 订货单号 FROM 进库表 WHERE 编号=?", {order}).toString();
    ASSERT_FALSE(orderNo.isEmpty());
    EXPECT_EQ(openOrders(), std::vector<qint64>{order});
    expectStock("order made", {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}}, 0);

    // ---- imported into a receipt: the order leaves the picker and is received once
    const PurchaseDocuments::Imported receipt = PurchaseDocuments::Import(2, order, orderNo, "总仓");
    ASSERT_NE(receipt.id, 0);
    EXPECT_TRUE(openOrders().empty());
    EXPECT_EQ(PurchaseDocuments::Import(2, order, orderNo, "总仓").id, 0);
    EXPECT_EQ(car()->scalar("SELECT count(*) FROM 进库表 WHERE 类型='进货'").toInt(), 1);
    expectStock("order imported", {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}}, 0);

    // 12 × 3.35 = 40.20, 10 × 2.17 = 21.70
    post(receipt.id);
    EXPECT_EQ(car()->scalar("SELECT 入库 || '/' || 采购单号 FROM 进库表 WHERE 编号=?", {order}).toString(),
              "1/" + receipt.number);
    expectStock("receipt posted", {{{12, 40.20, 3.35}, {10, 21.70, 2.17}, {0, 0, 0}}}, 61.90);

    // ---- a second receipt completed through the receiving audit, a line at a time
    const qint64 audited = purchaseDoc(2, "进货", {{cola_, "K01", 7, 3.60}, {crisps_, "S01", 5, 2.29}});
    const db::Rows auditLines = car()->query("SELECT 编号 FROM 进货明细 WHERE 总单编号=? ORDER BY 编号", {audited});
    ASSERT_EQ(auditLines.rows.size(), 2u);
    const qint64 colaLine = auditLines.rows[0][0].toLongLong(), crispsLine = auditLines.rows[1][0].toLongLong();
    ASSERT_GE(ReceivingAudit::PositionOf(*car(), audited), 0);
    // 40.20 + 7 × 3.60 = 65.40 over 19: cost 3.44
    purchasing::AuditResult a = ReceivingAudit::Post(audited, {colaLine});
    ASSERT_TRUE(a.done()) << a.message.toStdString();
    EXPECT_FALSE(a.documentPosted);
    expectStock("audit: the cola line", {{{19, 65.40, 3.44}, {10, 21.70, 2.17}, {0, 0, 0}}}, 87.10);
    // 21.70 + 5 × 2.29 = 33.15 over 15: cost 2.21
    a = ReceivingAudit::Post(audited, {colaLine, crispsLine});
    ASSERT_TRUE(a.done()) << a.message.toStdString();
    EXPECT_EQ(a.moved, 1);
    EXPECT_TRUE(a.documentPosted);
    expectStock("audit: the crisps line", {{{19, 65.40, 3.44}, {15, 33.15, 2.21}, {0, 0, 0}}}, 98.55);

    // ---- a purchase return of 2 leaves at the cost, not at the price it came in at
    post(purchaseDoc(3, "进货退货", {{cola_, "K01", -2, 3.60}}));
    expectStock("purchase return", {{{17, 58.52, 3.44}, {15, 33.15, 2.21}, {0, 0, 0}}}, 91.67);

    // ---- 3 lent out and 2 given back, each at the cost
    post(purchaseDoc(4, "借出", {{cola_, "K01", -3, 3.44}}));
    expectStock("借出", {{{14, 48.20, 3.44}, {15, 33.15, 2.21}, {0, 0, 0}}}, 81.35);
    post(purchaseDoc(4, "借出归还", {{cola_, "K01", 2, 3.44}}));
    expectStock("借出归还", {{{16, 55.08, 3.44}, {15, 33.15, 2.21}, {0, 0, 0}}}, 88.23);

    // ---- a requisition of 5 cola and 4 crisps
    const requisitions::Added req = requisitions::Add("总仓", WorkstationName);
    for (auto [stock, qty] : {std::pair{cola_, 5.0}, std::pair{crisps_, 4.0}}) {
        const requisitions::AddedLine l = requisitions::AddLine(req.id, stock);
        ASSERT_EQ(l.status, requisitions::LineStatus::Done);
        EXPECT_EQ(edit("出库明细", l.lineId, {{"数量", qty}}, requisitions::SaveLine), requisitions::LineStatus::Done);
    }
    requisitions::ValueDate(req.id);
    const auto taken = [&] {
        QStringList out;
        for (const auto& r : car()->query("SELECT 成本金额 FROM 出库明细 WHERE 总单编号=? ORDER BY 编号", {req.id}).rows)
            out << QString::number(r[0].toDouble(), 'f', 2);
        return out.join(' ').toStdString();
    };
    const auto issue = [&](const char* step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(requisitions::PlanIssue(req.id).status, requisitions::IssueStatus::Done);
        const requisitions::IssueResult r = requisitions::Issue(req.id);
        ASSERT_EQ(r.status, requisitions::IssueStatus::Done) << r.messages.join('|').toStdString();
        EXPECT_TRUE(r.issued);
    };
    // 5 × 3.44 = 17.20 and 4 × 2.21 = 8.84 out
    issue("first issue");
    EXPECT_EQ(taken(), "17.20 8.84");
    expectStock("requisition issued", {{{11, 37.88, 3.44}, {11, 24.31, 2.21}, {0, 0, 0}}}, 62.19);

    // A receipt of crisps changes their cost before the reversal: 24.31 + 6 × 2.45 = 39.01 over 17.
    post(purchaseDoc(2, "进货", {{crisps_, "S01", 6, 2.45}}));
    expectStock("crisps received at 2.45", {{{11, 37.88, 3.44}, {17, 39.01, 2.29}, {0, 0, 0}}}, 76.89);

    // The reversal puts back the 8.84 the crisps took out, not 4 at today's 2.29 (9.16).
    ASSERT_EQ(requisitions::CheckReverse(req.id).status, requisitions::IssueStatus::Done);
    const requisitions::IssueResult back = requisitions::Reverse(req.id);
    ASSERT_EQ(back.status, requisitions::IssueStatus::Done) << back.messages.join('|').toStdString();
    EXPECT_FALSE(back.issued);
    expectStock("requisition reversed", {{{16, 55.08, 3.44}, {21, 47.85, 2.29}, {0, 0, 0}}}, 102.93);

    // Issued again at today's costs: 4 × 2.29 = 9.16.
    issue("second issue");
    EXPECT_EQ(taken(), "17.20 9.16");
    expectStock("requisition issued again", {{{11, 37.88, 3.44}, {17, 38.69, 2.29}, {0, 0, 0}}}, 76.57);

    // ---- a stocktaking sheet read and counted: one cola short, one crisps over
    const qint64 sheet = Stocktaking::AddSheet("总仓");
    std::vector<qint64> counted;
    for (auto [stock, count] : {std::pair{cola_, 10.0}, std::pair{crisps_, 18.0}}) {
        qint64 line = 0;
        ASSERT_EQ(Stocktaking::AddLine(sheet, stock, &line), stock::SheetStatus::Done);
        const std::optional<db::FieldValues> asRead = Stocktaking::CountAsRead(*car(), line);
        ASSERT_TRUE(asRead);
        EXPECT_EQ(Stocktaking::StoreCount(line, count, *asRead).status, stock::SheetStatus::Done);
        counted.push_back(line);
    }
    const auto lineFigures = [&](qint64 line) {
        const db::Rows r = car()->query("SELECT 库存数量, 盘存数量, 盈亏数量, 盈亏金额 FROM 盘点明细 WHERE 编号=?", {line});
        QStringList out;
        for (const QVariant& v : r.rows[0]) out << QString::number(v.toDouble());
        return out.join(' ').toStdString();
    };
    EXPECT_EQ(lineFigures(counted[0]), "11 10 -1 -3.44");
    EXPECT_EQ(lineFigures(counted[1]), "17 18 1 2.29");
    expectStock("sheet read", {{{11, 37.88, 3.44}, {17, 38.69, 2.29}, {0, 0, 0}}}, 76.57);

    // ---- a receipt posted after the count, from the list window: 37.88 + 6 × 3.55 = 59.18 over 17
    const qint64 late = purchaseDoc(2, "进货", {{cola_, "K01", 6, 3.55}});
    {
        DocMode = 2;
        db::Connection::open(LocalDbPath())
            ->exec("UPDATE 状态表 SET 内容=? WHERE 说明='采购入库开始日期'",
                   {QDate::currentDate().addDays(-30).toString(Qt::ISODate)});
        Frm汽配进货 w;
        w.Form_Load();
        choose(w, late);
        ui::OnModal("Frm汽配进货确认单", [](QDialog* d) { static_cast<Frm汽配进货确认单*>(d)->SmartNetXpButton确认_Click(); });
        ui::ClearShownMessages();
        w.SmartNetXpButton入库_Click();
        EXPECT_TRUE(ui::ShownMessages().empty());
        EXPECT_EQ(w.SmartNetXpButton入库->text(), "反入库(&R)");
    }
    expectStock("receipt after the count", {{{17, 59.18, 3.48}, {17, 38.69, 2.29}, {0, 0, 0}}}, 97.87);

    // ---- the sheet confirmed from its window: each difference added to the row as it stands,
    // at the cost of now (the 6 received since stay)
    {
        Frm库存盘点 w;
        w.Form_Load();
        ASSERT_TRUE(ui::ShowActive(&w));
        choose(w, sheet);
        ui::ClearShownMessages();
        ui::ScriptAnswers({ui::Answer::Yes});
        w.SmartNetXpButton盘点确认_Click();
        ASSERT_EQ(ui::ShownMessages().size(), 1u);
        EXPECT_EQ(ui::ShownMessages()[0].text, stock::ConfirmQuestion(1));
        EXPECT_TRUE(w.confirmed());
    }
    EXPECT_EQ(lineFigures(counted[0]), "11 10 -1 -3.48");
    EXPECT_EQ(lineFigures(counted[1]), "17 18 1 2.29");
    expectStock("sheet confirmed", {{{16, 55.70, 3.48}, {18, 40.98, 2.29}, {0, 0, 0}}}, 96.68);

    // ---- gift boxes of one cola and two crisps
    const auto composite = [&](bool bundle, double units) {
        const qint64 doc = SplitBundle::Add(bundle, "总仓").id;
        auto c = car();
        const std::optional<db::FieldValues> read = SplitBundle::Header(*c, doc);
        EXPECT_TRUE(read);
        const stock::HeaderSaved saved = SplitBundle::SaveHeader(
            doc, read.value_or(db::FieldValues{}),
            {{"供应商", "礼盒"}, {"订货单号", "L01"}, {"总数量", units}, {"供应商编号", box_}});
        EXPECT_EQ(saved.outcome, db::SaveOutcome::Saved);
        for (auto [stock, perBox] : {std::pair{cola_, 1.0}, std::pair{crisps_, 2.0}}) {
            const purchasing::AddedLine l = SplitBundle::AddLine(doc, stock);
            EXPECT_EQ(l.status, purchasing::LineStatus::Done);
            EXPECT_EQ(edit("进货明细", l.lineId, {{"数量", perBox}}, PurchaseDocuments::SaveLine), db::SaveOutcome::Saved);
        }
        return doc;
    };
    // 3 boxes: 3 × 3.48 = 10.44 and 6 × 2.29 = 13.74 leave, their 24.18 makes the boxes.
    const qint64 bundle = composite(true, 3);
    stock::SplitPlan p = SplitBundle::Post(bundle);
    ASSERT_TRUE(p.done()) << p.message.toStdString();
    expectStock("bundle of 3", {{{13, 45.26, 3.48}, {12, 27.24, 2.29}, {3, 24.18, 8.06}}}, 96.68);

    // Cola comes in dearer before the split: 45.26 + 8 × 3.79 = 75.58 over 21.
    post(purchaseDoc(2, "进货", {{cola_, "K01", 8, 3.79}}));
    expectStock("cola received at 3.79", {{{21, 75.58, 3.60}, {12, 27.24, 2.29}, {3, 24.18, 8.06}}}, 127.00);

    // 2 boxes split: their 16.12 goes to the parts by their worth at cost, 2 × 3.60 against
    // 4 × 2.29: 7.09 to the cola, 9.03 to the crisps; the whole value stays 127.00.
    p = SplitBundle::Post(composite(false, 2));
    ASSERT_TRUE(p.done()) << p.message.toStdString();
    expectStock("split of 2", {{{23, 82.67, 3.59}, {16, 36.27, 2.27}, {1, 8.06, 8.06}}}, 127.00);

    // ---- 3 boxes more cannot be split from the one left: refused in the window, nothing moves
    const qint64 refused = composite(false, 3);
    {
        Frm库存拆分捆绑 w;
        w.Form_Load();
        ASSERT_TRUE(ui::ShowActive(&w));
        ASSERT_FALSE(w.bundle());
        choose(w, refused);
        ui::ClearShownMessages();
        w.SmartNetXpButton拆分_Click();
        ASSERT_EQ(ui::ShownMessages().size(), 1u);
        EXPECT_EQ(ui::ShownMessages()[0].text, "'礼盒当前库存只有1盒,不能拆分!");
        EXPECT_FALSE(w.posted());
    }
    EXPECT_EQ(car()->scalar("SELECT coalesce(入库,0) FROM 进库表 WHERE 编号=?", {refused}).toInt(), 0);
    expectStock("split refused", {{{23, 82.67, 3.59}, {16, 36.27, 2.27}, {1, 8.06, 8.06}}}, 127.00);
}

}  // namespace
