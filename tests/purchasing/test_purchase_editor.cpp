// The purchase document editor and the line dialog, driven as the operator does over
// car.mdb and 客户库.mdb of a fresh program folder; the goods and partner pickers and the
// windows the editor only opens are stand-ins here.
#include "Fixture.h"
#include "TestRows.h"
#include "WholeOrNothing.h"

#include "app/Areas.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Windows.h"
#include "customers/Customers.h"
#include "platform/db/Database.h"
#include "platform/db/WriteHook.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "purchasing/DocumentKinds.h"
#include "purchasing/Frm汽配进货单编辑.h"
#include "purchasing/Frm汽配进货单编辑数量.h"
#include "purchasing/PurchaseDocuments.h"

#include <QFile>
#include <QScreen>
#include <iostream>

namespace {

using purchasing::PurchaseDocuments;

// Writes a header straight into 进库表 with a fixed number, date and 业务员, so a test names only what
// it varies. Passing "" as warehouse or supplier gives a document where that field is still open.
qint64 AddDoc(const QString& type, const QString& warehouse = "甲仓", const QString& supplier = "甲") {
    auto c = car();
    c->exec("INSERT INTO 进库表 (类型, 采购单号, 供应商, 日期, 仓库, 业务员) VALUES (?, '42', ?, '2026-12-01', ?, '丙')",
            {type, supplier, warehouse});
    return c->lastInsertId();
}

// The amount is derived as quantity times cost, so 5 at 8.5 is stored as 42.5. The three sale
// prices and both limits all differ, which lets a test see that each one was copied into its own
// column.
qint64 AddStock(const QString& code, const QString& warehouse, double qty, double cost) {
    return AddStockRow({{"编码", code}, {"名称", "苹果汁"}, {"单位", "瓶"}, {"仓库", warehouse}, {"数量", qty},
                        {"金额", qty * cost}, {"成本", cost}, {"批发价", 11}, {"代理价", 12}, {"另售价", 13}, {"上限", 50},
                        {"下限", 2}, {"定义编号", "D1"}});
}

qint64 AddLine(qint64 doc, double qty, double price, qint64 stockId, bool audited = false) {
    auto c = car();
    c->exec("INSERT INTO 进货明细 (总单编号, 编码, 名称, 数量, 单位, 进货价, 含税单价, 税率, 审核, 库编号, 仓库) "
            "VALUES (?, 'A1', '苹果汁', ?, '瓶', ?, ?, 17, ?, ?, '甲仓')",
            {doc, qty, price, price * 1.17, audited, stockId});
    return c->lastInsertId();
}

// Every row a line add touches, as text.
std::string Snapshot() {
    // The rows are read in rowid order with every column, so two snapshots compare equal only if
    // no row was added, removed, renumbered or altered in either table.
    QStringList out;
    auto c = car();
    for (const char* t : {"库存表", "进货明细"})
        for (const auto& row : c->query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QString::fromUtf8(t))).rows) {
            QStringList cells;
            for (const QVariant& v : row) cells << v.toString();
            out << cells.join(',');
        }
    return out.join('\n').toStdString();
}

class PurchaseEditorTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        RegisterAreaWindows();
        QtyChars = 7;
        MoneyChars = 10;
        Decimals = 2;
        for (int i = 1; i <= 12; ++i) ItemCaptions[std::size_t(i)] = QStringLiteral("项%1").arg(i);
        ItemCaptions[3] = "名称";
        car()->exec("INSERT INTO 仓库表 (仓库) VALUES ('甲仓'), ('乙仓')");
        // The pickers hand back what the test chose; the other windows close at once.
        RegisterWindow("Frm选择库存名称", [] {
            // Counts each opening, so a test can tell "picker not opened" from "picker left
            // empty". A choice counts as made if either a code or a row id was set; both go to the
            // shared variables, and a test that sets only the code leaves the id at 0.
            ++picked;
            PickOK = !pickCode.isEmpty() || pickId != 0;
            StockCode = pickCode;
            StockId = std::int32_t(pickId);
        });
        // Each of these windows only leaves its name in `opened`, which is how a test sees that
        // the editor asked for it.
        for (const char* name : {"Frm客户编辑", "Frm汽配进货商品历史价格", "Frm库存查询单独", "Frm汽配库存"})
            RegisterWindow(name, [name] { opened << name; });
    }
    void TearDown() override {
        for (const char* name : {"Frm选择库存名称", "Frm客户编辑", "Frm汽配进货商品历史价格", "Frm库存查询单独", "Frm汽配库存"})
            UnregisterWindow(name);
        opened.clear();
        pickCode.clear();
        pickId = 0;
        picked = 0;
        WindowTest::TearDown();
    }
    // The editor is told its kind and document through the shared DocMode and DocId, so both must
    // be set before Form_Load runs. A load that fails is a test failure here, so the case of a
    // deleted document builds its window by hand.
    std::unique_ptr<Frm汽配进货单编辑> open(int mode, qint64 doc) {
        DocMode = std::int16_t(mode);
        DocId = std::int32_t(doc);
        auto w = std::make_unique<Frm汽配进货单编辑>();
        EXPECT_TRUE(w->Form_Load());
        return w;
    }
    // The line dialog opened by the editor, left with 取消 (or driven by `drive`).
    static void lineDialog(std::function<void(Frm汽配进货单编辑数量&)> drive = {}) {
        // The driver runs when the editor opens the dialog modally, so this must be called before
        // the click that leads there. `drive` is captured by value because the driver runs after
        // this function has returned. The static_cast relies on that window name belonging to this
        // one class.
        ui::OnModal("Frm汽配进货单编辑数量", [drive](QDialog* d) {
            auto& w = *static_cast<Frm汽配进货单编辑数量*>(d);
            drive ? drive(w) : w.SmartNetXpButton取消_Click();
        });
    }
    // The line dialog confirmed as it opens: the line just added stays.
    static void confirmed(Frm汽配进货单编辑数量& d) { d.SmartNetXpButton确认明细_Click(); }
    // Opens the dialog without the editor, handing over the line, the document's 类型 and the mode
    // through shared variables. These are set before Form_Load, which fills the fields.
    static std::unique_ptr<Frm汽配进货单编辑数量> lineDialogOn(qint64 line, const QString& type, int mode = 2) {
        LineId = std::int32_t(line);
        LineDocType = type;
        DocMode = std::int16_t(mode);
        auto w = std::make_unique<Frm汽配进货单编辑数量>();
        w->Form_Load();
        return w;
    }
    static inline QStringList opened;
    static inline QString pickCode;
    static inline qint64 pickId = 0;
    static inline int picked = 0;
};

// ---- adding and deleting lines ----

TEST_F(PurchaseEditorTest, AReceiptLineForGoodsStockedElsewhereMakesTheirRowInTheDocumentsWarehouse) {
    AddStock("A1", "乙仓", 5, 8.5);
    const qint64 doc = AddDoc("进货");
    auto w = open(2, doc);
    // The blanks around the code check that it is trimmed before the lookup. No row id is set, so
    // the goods can be found by code only.
    pickCode = " A1 ";
    lineDialog(confirmed);
    w->SmartNetXpButton添加明细_Click();
    ASSERT_EQ(w->lineCount(), 1);
    const db::Rows row = car()->query("SELECT 数量, 金额, 成本, 批发价, 代理价, 另售价, 上限, 下限, 编号 FROM 库存表 "
                                      "WHERE 仓库='甲仓'");
    ASSERT_EQ(row.size(), 1u);
    // Quantity and amount start at 0, while cost, sale prices and limits are taken over from the
    // row in 乙仓. The ninth column, 编号, is left out of this list and compared with the line's 库编号
    // below.
    const std::vector<double> expected{0, 0, 8.5, 11, 12, 13, 50, 2};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_DOUBLE_EQ(row.rows[0][i].toDouble(), expected[i]) << i;
    const db::Rows line = car()->query("SELECT 数量, 进货价, 税率, 库编号, 仓库, 尺码定义 FROM 进货明细");
    EXPECT_DOUBLE_EQ(line.rows[0][0].toDouble(), 1);
    // The line's price comes from the cost of the goods, 8.5, not from one of the sale prices 11,
    // 12 or 13.
    EXPECT_DOUBLE_EQ(line.rows[0][1].toDouble(), 8.5);
    EXPECT_DOUBLE_EQ(line.rows[0][2].toDouble(), 17);
    EXPECT_EQ(line.rows[0][3], row.rows[0][8]);
    EXPECT_EQ(line.rows[0][4].toString(), "甲仓");
    EXPECT_EQ(line.rows[0][5].toString(), "D1");

    // A second line of the goods adds no row.
    lineDialog(confirmed);
    w->SmartNetXpButton添加明细_Click();
    EXPECT_EQ(w->lineCount(), 2);
    // Two rows are the original in 乙仓 and the one made by the first add; the second add must find
    // the latter and use it again.
    EXPECT_EQ(cell("SELECT count(*) FROM 库存表").toInt(), 2);
    EXPECT_EQ(w->statusBar()->panelText(2), "2");

    // A document without a warehouse takes no line and opens no picker.
    const qint64 none = AddDoc("进货", "");
    auto w2 = open(2, none);
    // The adds above have raised the counter, so it is cleared to make the check for 0 below mean
    // this document alone.
    picked = 0;
    w2->SmartNetXpButton添加明细_Click();
    EXPECT_EQ(ui::LastMessage(), "采购单必须填入仓库名称!");
    EXPECT_EQ(picked, 0);
    EXPECT_EQ(w2->lineCount(), 0);
}

TEST_F(PurchaseEditorTest, EachKindStartsItsLineWithItsPickerSignAndPrice) {
    // `storedType` is what the header row holds and `typeField` what the editor's field shows at
    // that moment. They are kept apart because the field may have been changed without being
    // saved, and the line start has to follow the field.
    struct Case {
        int mode;
        QString storedType, typeField;
        int pickMode;
        std::optional<double> qty;
        double price;
    };
    // In mode 4 a gift (赠进) starts at price 0 although the goods cost 8, and a stored 借出 shown as
    // 其他 still starts at -1. In mode 5 the sign depends on the type: 报损 gives -1, 报溢 gives 1, and
    // an empty field gives no quantity at all.
    const std::vector<Case> cases{
        {1, "订货", "订货", 2, 1, 8}, {2, "进货", "进货", 2, 1, 8}, {3, "进货退货", "进货退货", 2, -1, 8},
        {4, "借入", "借入", 2, 1, 8}, {4, "赠进", "赠进", 2, 1, 0}, {4, "借出", "借出", 1, -1, 8},
        {4, "借出", "其他", 1, -1, 8}, {5, "报损", "报损", 1, -1, 8}, {5, "报溢", "报溢", 1, 1, 8},
        {5, "报损", "", 1, std::nullopt, 8}, {6, "调拨", "调拨", 1, 1, 8},
    };
    const qint64 stock = AddStock("A1", "甲仓", 10, 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        SCOPED_TRACE(c.typeField.toStdString());
        const purchasing::LineStart start = purchasing::LineStartOf(c.mode, c.typeField);
        EXPECT_EQ(start.pickMode, c.pickMode);
        EXPECT_EQ(start.quantity, c.qty);
        const qint64 doc = AddDoc(c.storedType);
        const auto added = PurchaseDocuments::AddLine({doc, c.mode, c.typeField, stock, "A1"});
        ASSERT_EQ(added.status, purchasing::LineStatus::Done);
        EXPECT_EQ(added.stockId, stock);
        EXPECT_DOUBLE_EQ(cell("SELECT 数量 FROM 进货明细 WHERE 编号=?", {added.lineId}).toDouble(), c.qty.value_or(0));
        EXPECT_DOUBLE_EQ(cell("SELECT 进货价 FROM 进货明细 WHERE 编号=?", {added.lineId}).toDouble(), c.price);
    }
    // A picked code or row no longer in stock adds nothing.
    EXPECT_EQ(PurchaseDocuments::AddLine({AddDoc("进货"), 2, "进货", 0, "ZZ"}).status, purchasing::LineStatus::NoStock);
    EXPECT_EQ(PurchaseDocuments::AddLine({AddDoc("报损"), 5, "报损", 9999, ""}).status, purchasing::LineStatus::NoStock);
}

TEST_F(PurchaseEditorTest, AnAuditedLineIsNotDeletedAndNoKeepsTheLine) {
    const qint64 stock = AddStock("A1", "甲仓", 10, 8);
    const qint64 doc = AddDoc("进货");
    // This line is inserted first and already audited, so it is grid row 1; the deletable line
    // with quantity 3 is row 2. Row 0 holds the titles.
    AddLine(doc, 2, 8, stock, true);
    AddLine(doc, 3, 8, stock);
    auto w = open(2, doc);
    w->MSFlexGrid1->setRow(1);
    // The handler is called directly so that the editor takes up the new current line before the
    // delete button acts on it, whether or not setRow raises the event.
    w->MSFlexGrid1_RowColChange();
    w->SmartNetXpButton明细删除_Click();
    EXPECT_EQ(ui::LastMessage(), "'苹果汁'已审核入库,不能删除!");
    EXPECT_EQ(w->lineCount(), 2);

    w->MSFlexGrid1->setRow(2);
    w->MSFlexGrid1_RowColChange();
    // The answer is queued before the click because the question is asked, and answered, inside
    // the handler.
    ui::ScriptAnswers({ui::Answer::No});
    w->SmartNetXpButton明细删除_Click();
    EXPECT_EQ(ui::ShownMessages().back().text, "是否确定删除'苹果汁'?");
    EXPECT_EQ(ui::ShownMessages().back().title, "删除确认");
    EXPECT_EQ(w->lineCount(), 2);
    ui::ScriptAnswers({ui::Answer::Yes});
    w->SmartNetXpButton明细删除_Click();
    EXPECT_EQ(w->lineCount(), 1);
    // Row 2 was current when it was deleted, so the selection has to move to a row that still
    // exists.
    EXPECT_EQ(w->MSFlexGrid1->row(), 1);
    // Audited meanwhile on another workstation: the service refuses it too.
    EXPECT_EQ(PurchaseDocuments::DeleteLine(cell("SELECT 编号 FROM 进货明细").toLongLong()), purchasing::LineStatus::Audited);
}

// A failure after each statement of a line add (with a new stock row): all of it or nothing.
TEST_F(PurchaseEditorTest, ALineAddFailingAnywhereLeavesNothing) {
    AddStock("A1", "乙仓", 5, 8.5);
    const qint64 doc = AddDoc("进货");
    const std::string before = Snapshot();
    int failAt = 1;
    // Each pass lets the add fail one write later. The loop ends with the first pass in which the
    // hook never threw, that is, when the add ran to its end.
    for (;; ++failAt) {
        bool failed = false;
        db::SetWriteHook([&](int writes) {
            if (writes == failAt) {
                failed = true;
                throw std::runtime_error("injected");
            }
        });
        try {
            PurchaseDocuments::AddLine({doc, 2, "进货", 0, "A1"});
        } catch (const std::runtime_error&) {
        }
        // The hook holds references to `failed` and `failAt`, and `failed` lives for one pass
        // only, so it is removed before the pass ends. That also keeps it away from later writes.
        db::SetWriteHook({});
        if (!failed) break;
        SCOPED_TRACE(failAt);
        EXPECT_EQ(Snapshot(), before);
    }
    // Passes 1 and 2 fail at the stock row and the line; pass 3 finds no third write and
    // completes. A statement added to the service's add would raise this number.
    EXPECT_EQ(failAt, 3);
    // The completed last pass leaves exactly one line and one new stock row, which shows the
    // failed passes left no half-made rows to be counted here.
    EXPECT_EQ(cell("SELECT count(*) FROM 进货明细").toInt(), 1);
    EXPECT_EQ(cell("SELECT count(*) FROM 库存表 WHERE 仓库='甲仓'").toInt(), 1);
}

TEST_F(PurchaseEditorTest, ALineWithdrawnTakesTheRowMadeForItAlongOrNothingAtAll) {
    AddStock("A1", "乙仓", 5, 8.5);
    qint64 doc = 0;
    purchasing::AddedLine added;
    // The first function builds the starting state, the second is the operation under test, and
    // the third turns the state into text for comparison. The result is the number of writes the
    // operation makes.
    const int writes = ExpectWholeOrNothing(
        [&] {
            // The preparation can run more than once, so it first clears what the previous run
            // left. Only the row in 乙仓 stays, as it is the source from which the 甲仓 row is made.
            car()->exec("DELETE FROM 进货明细");
            car()->exec("DELETE FROM 库存表 WHERE 仓库='甲仓'");
            car()->exec("DELETE FROM 进库表");
            doc = AddDoc("进货");
            added = PurchaseDocuments::AddLine({doc, 2, "进货", 0, "A1"});
            // Without a stock row made by this very add, the withdrawal would have only the line
            // to take back and the count of two writes would not hold.
            ASSERT_TRUE(added.stockAdded);
        },
        [&] { EXPECT_EQ(PurchaseDocuments::WithdrawLine(added), purchasing::LineStatus::Done); },
        [] {
            // Without the row numbers, which the rows made afresh do not keep.
            QStringList out;
            for (const auto& r : car()->query("SELECT 仓库, 数量, 金额 FROM 库存表 ORDER BY 仓库").rows)
                out << r[0].toString() + '/' + r[1].toString() + '/' + r[2].toString();
            out << cell("SELECT count(*) FROM 进货明细").toString();
            return out.join(',').toStdString();
        });
    // One write removes the line, the other the stock row that was made for it.
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(cell("SELECT count(*) FROM 库存表 WHERE 仓库='甲仓'").toInt(), 0);
    // A row another line took meanwhile stays.
    const purchasing::AddedLine second = PurchaseDocuments::AddLine({doc, 2, "进货", 0, "A1"});
    const purchasing::AddedLine third = PurchaseDocuments::AddLine({doc, 2, "进货", 0, "A1"});
    EXPECT_EQ(third.stockId, second.stockId);
    PurchaseDocuments::WithdrawLine(second);
    EXPECT_EQ(cell("SELECT count(*) FROM 库存表 WHERE 仓库='甲仓'").toInt(), 1);
}

// Registration happens during static initialisation, before any test runs, so the worker's name is
// already known when it is started by that name.
const bool registered = [] {
    // args: program folder, go file, document id. Adds 20 lines of goods missing in its warehouse.
    RegisterWorker("editor-add-lines", [](const QStringList& args) {
        SetProgramFolder(args.value(0));
        // Both workers wait for the same file, so their adds overlap instead of running one after
        // the other.
        WaitForGo(args.value(1));
        return RunWorkerSteps([&] {
            // i % 5 spreads the 20 adds over B0 to B4, four for each code, so both workers keep
            // meeting on the same missing goods.
            for (int i = 0; i < 20; ++i)
                PurchaseDocuments::AddLine({args.value(2).toLongLong(), 2, "进货", 0, QStringLiteral("B%1").arg(i % 5)});
        });
    });
    return true;
}();

TEST_F(PurchaseEditorTest, TwoWorkstationsAddingLinesOfMissingGoodsMakeOneRowEach) {
    ASSERT_TRUE(registered);
    for (int i = 0; i < 5; ++i) AddStock(QStringLiteral("B%1").arg(i), "乙仓", 5, 8);
    const qint64 doc = AddDoc("进货");
    const QString go = home() + "/go";
    RunWorkersTogether(go, {{"editor-add-lines", home(), go, QString::number(doc)},
                            {"editor-add-lines", home(), go, QString::number(doc)}});
    // Two workers with 20 adds each give 40 lines: no add may be lost because the other worker was
    // writing.
    EXPECT_EQ(cell("SELECT count(*) FROM 进货明细 WHERE 总单编号=?", {doc}).toInt(), 40);
    // Five codes must give five rows even though both workers find them missing at first. Together
    // with the five distinct codes below, this rules out one code having two rows and another
    // none.
    EXPECT_EQ(cell("SELECT count(*) FROM 库存表 WHERE 仓库='甲仓'").toInt(), 5);
    EXPECT_EQ(cell("SELECT count(DISTINCT 编码) FROM 库存表 WHERE 仓库='甲仓'").toInt(), 5);
}

// ---- the line dialog ----

TEST_F(PurchaseEditorTest, TheLineDialogSignsHoldsToTheStockAndAsksOnce) {
    const qint64 stock = AddStock("A1", "甲仓", 10, 8);
    const qint64 doc = AddDoc("报损");
    const qint64 line = AddLine(doc, -1, 8, stock);
    {
        auto d = lineDialogOn(line, "报损", 5);
        // The operator types a plain 3; the type 报损 turns it into -3 before the question is asked,
        // so the question shows the quantity that will be stored.
        d->Text5->setText("3");
        ui::ScriptAnswers({ui::Answer::Yes});
        d->SmartNetXpButton确认明细_Click();
        EXPECT_EQ(ui::ShownMessages().back().text, "是否确认'苹果汁' 数量为:-3?");
        EXPECT_EQ(ui::ShownMessages().back().title, "添加确认");
        EXPECT_TRUE(DataChanged);
        EXPECT_DOUBLE_EQ(cell("SELECT 数量 FROM 进货明细 WHERE 编号=?", {line}).toDouble(), -3);
    }
    {
        auto d = lineDialogOn(line, "进货退货", 3);
        // Taking out 10.5 is more than the 10 in stock, so the dialog refuses and sets the field
        // to the most it allows, -10, keeping the sign.
        d->Text5->setText("-10.5");
        d->SmartNetXpButton确认明细_Click();
        EXPECT_EQ(ui::LastMessage(), "库存只有 10");
        EXPECT_EQ(d->Text5->text(), "-10");
        // The first dialog left this flag true, so false here also shows that it does not carry
        // over from one dialog to the next.
        EXPECT_FALSE(DataChanged);
        d->Text5->setText("abc");
        d->SmartNetXpButton确认明细_Click();
        EXPECT_EQ(ui::LastMessage(), "数量必须是数字,请重新输入!");
        // The leading number counts and the text after it is dropped: "3瓶" is read as 3 and
        // becomes -3 for a return.
        d->Text5->setText("3瓶");
        ui::ScriptAnswers({ui::Answer::No});
        d->SmartNetXpButton确认明细_Click();
        EXPECT_EQ(ui::ShownMessages().back().text, "是否确认'苹果汁' 数量为:-3?");
        EXPECT_DOUBLE_EQ(cell("SELECT 数量 FROM 进货明细 WHERE 编号=?", {line}).toDouble(), -3);
        d->Text5->setText("0.5");
        ui::ScriptAnswers({ui::Answer::No});
        d->SmartNetXpButton确认明细_Click();
        // The sign is written back to the field even when the answer is No. The number is shown
        // without a zero before the point, so "0.5" becomes "-.5".
        EXPECT_EQ(d->Text5->text(), "-.5");
    }
    // A line whose stock row is gone shows no stock and sends nothing out.
    car()->exec("DELETE FROM 库存表");
    auto d = lineDialogOn(line, "进货退货", 3);
    EXPECT_EQ(d->Text14->text(), "");
    // With no stock row the limit is 0, so even a single piece is refused; the empty stock field
    // is not taken to mean "no limit".
    d->Text5->setText("-1");
    d->SmartNetXpButton确认明细_Click();
    EXPECT_EQ(ui::LastMessage(), "库存只有 0");
    EXPECT_FALSE(DataChanged);
}

TEST_F(PurchaseEditorTest, TheLineDialogWorksOutThePriceFromThePriceWithTax) {
    SysChoice[4] = true;
    SysChoice[5] = true;
    const qint64 stock = AddStock("A1", "甲仓", 10, 8);
    const qint64 line = AddLine(AddDoc("进货"), 1, 8.456, stock);
    auto d = lineDialogOn(line, "进货", 2);
    EXPECT_FALSE(d->Text6->isEnabled());
    EXPECT_TRUE(d->Text9->isEnabled());
    d->Text5->setText("3");
    d->Text10->setText("17");
    d->Text9->setText("11.7");
    ui::ScriptAnswers({ui::Answer::Yes});
    // Enter in this field works out the other amounts and then goes on to confirm, which is why
    // the answer has to be queued first. With 3 pieces at 11.70 and a rate of 17, the total with
    // tax is 35.10, the price before tax 11.7 / 1.17 = 10.00, and the total before tax 30.
    d->Text9_Enter();
    EXPECT_EQ(d->Text9->text(), "11.70");
    EXPECT_EQ(d->Text12->text(), "35.10");
    EXPECT_EQ(d->Text6->text(), "10.00");
    EXPECT_EQ(d->Text11->text(), "30");
    const db::Rows r = car()->query("SELECT 数量, 进货价, 含税单价, 税率 FROM 进货明细 WHERE 编号=?", {line});
    EXPECT_DOUBLE_EQ(r.rows[0][0].toDouble(), 3);
    EXPECT_DOUBLE_EQ(r.rows[0][1].toDouble(), 10);
    EXPECT_DOUBLE_EQ(r.rows[0][2].toDouble(), 11.7);
    EXPECT_DOUBLE_EQ(r.rows[0][3].toDouble(), 17);

    // A price left as shown keeps its stored value, not the rounded text.
    SysChoice[5] = false;
    car()->exec("UPDATE 进货明细 SET 进货价=8.456 WHERE 编号=?", {line});
    auto d2 = lineDialogOn(line, "进货", 2);
    // The field shows 8.456 rounded to two decimals. Confirming it untouched must not write 8.46
    // back, or each opening of a line could shift its price a little.
    EXPECT_EQ(d2->Text6->text(), "8.46");
    ui::ScriptAnswers({ui::Answer::Yes});
    d2->SmartNetXpButton确认明细_Click();
    EXPECT_DOUBLE_EQ(cell("SELECT 进货价 FROM 进货明细 WHERE 编号=?", {line}).toDouble(), 8.456);
    // A rate of -100 or less has no price before tax.
    SysChoice[5] = true;
    auto d3 = lineDialogOn(line, "进货", 2);
    // The price before tax is divided by 1 + rate / 100, which is 0 at -100 and negative below it,
    // so the rate is refused before the division.
    d3->Text10->setText("-100");
    d3->Text9_Enter();
    EXPECT_EQ(ui::LastMessage(), "税率必须大于-100!");
}

// ---- the header, the summary and a new supplier ----

TEST_F(PurchaseEditorTest, TheSummaryAndANewSupplierAreMadeFromTheFields) {
    const qint64 stock = AddStock("A1", "甲仓", 10, 8);
    const qint64 doc = AddDoc("进货", "甲仓", "");
    AddLine(doc, 1, 8, stock);
    auto w = open(2, doc);
    w->Text2->setText("甲");
    w->DBCombo4->setText("丙");
    w->SetZhaiYao();
    // The summary is put together from the supplier field, the goods name of a line and the 业务员
    // field, all as they stand on screen, not as stored.
    EXPECT_EQ(w->Text8->text(), "从【甲】购进【苹果汁】等:丙");
    // Text the operator wrote is kept: a later call must not replace it with the generated
    // sentence.
    w->Text8->setText("自己写的");
    w->SetZhaiYao();
    EXPECT_EQ(w->Text8->text(), "自己写的");

    // A new name is asked about, No by default; Yes stores it trimmed and the header carries its number.
    w->show();
    // The question quotes the name as typed, blank included, while the partner is stored and
    // looked up without it.
    w->Text2->setText("新名 ");
    w->Text2_LostFocus();
    EXPECT_EQ(ui::ShownMessages().back().text, "'新名 '是新的供应商名称,是否添加到客户数据库中?");
    EXPECT_EQ(ui::ShownMessages().back().title, "确认");
    // No answer was scripted, so the message box took its default. No must be that default, or a
    // mistyped name would become a partner by a mere Enter.
    EXPECT_EQ(ui::ShownMessages().back().answer, ui::Answer::No);
    auto customersDb = customers::Open();
    EXPECT_FALSE(customers::FindPartnerByName(*customersDb, "新名"));
    ui::ScriptAnswers({ui::Answer::Yes});
    w->Text2_LostFocus();
    const auto id = customers::FindPartnerByName(*customersDb, "新名");
    ASSERT_TRUE(id);
    EXPECT_EQ(CustId, *id);
    EXPECT_EQ(opened, QStringList{"Frm客户编辑"});
    const int asked = int(ui::ShownMessages().size());
    w->Text2_LostFocus();  // known now: nothing asked
    EXPECT_EQ(int(ui::ShownMessages().size()), asked);
    // 取消 is also a way of closing that stores changed fields, so the new partner's number and the
    // hand-written summary reach the header without 确认.
    w->SmartNetXpButton取消_Click();
    EXPECT_TRUE(DataChanged);
    EXPECT_EQ(cell("SELECT 供应商编号 FROM 进库表 WHERE 编号=?", {doc}).toLongLong(), *id);
    EXPECT_EQ(cell("SELECT 摘要 FROM 进库表 WHERE 编号=?", {doc}).toString(), "自己写的");
}

TEST_F(PurchaseEditorTest, EnterInTheSummaryOfAnEmptyDocumentSavesAndStartsItsFirstLine) {
    AddStock("A1", "甲仓", 10, 8);
    const qint64 doc = AddDoc("进货");
    auto w = open(2, doc);
    w->Text7->setText("加急");
    pickCode = "A1";
    lineDialog(confirmed);
    // The order matters: the header is saved first, then the picker opens, then the line is added
    // and its dialog confirmed. The remark typed above shows the save, the counter the picker.
    w->Text8_Enter();
    EXPECT_EQ(cell("SELECT 备注 FROM 进库表 WHERE 编号=?", {doc}).toString(), "加急");
    EXPECT_EQ(picked, 1);
    EXPECT_EQ(w->lineCount(), 1);
    // The editor sets the picker's mode for a receipt and limits it to the document's warehouse
    // before opening it.
    EXPECT_EQ(PickMode, 2);
    EXPECT_EQ(PickWarehouse, "甲仓");
    // With a line there, Enter only saves.
    w->Text8_Enter();
    EXPECT_EQ(picked, 1);
}

TEST_F(PurchaseEditorTest, EachKindSavesItsOwnHeaderFields) {
    struct Case {
        int mode;
        QString type, typeTo;
        QString supplierAfter;
        bool typeEnabled, partnerShown, targetShown;
    };
    // Each row states what one kind may change. For 报损 the partner is hidden, so 甲 stays although
    // 乙 is put into the field; for 调拨 the supplier column takes the target warehouse, 乙仓.
    const std::vector<Case> cases{
        {2, "进货", "借入", "乙", false, true, false},
        {4, "赠进", "借出", "乙", true, true, false},
        {5, "报损", "报溢", "甲", true, false, false},
        {6, "调拨", "借入", "乙仓", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const qint64 doc = AddDoc(c.type);
        auto w = open(c.mode, doc);
        EXPECT_EQ(w->DBCombo1->isEnabled(), c.typeEnabled);
        // isVisibleTo tells whether the field would show if the window did; isVisible would be
        // false throughout, as the window is not shown here.
        EXPECT_EQ(w->Text2->isVisibleTo(w.get()), c.partnerShown);
        EXPECT_EQ(w->DBCombo5->isVisibleTo(w.get()), c.targetShown);
        EXPECT_EQ(w->windowTitle(), purchasing::Mode(c.mode).caption + "编辑");
        // All fields are filled, including the disabled and hidden ones, so the stored row shows
        // that the save picks them by kind and not by content.
        w->DBCombo1->setText(c.typeTo);
        w->Text2->setText("乙");
        w->DBCombo5->setText("乙仓");
        w->Text7->setText("备注一");
        w->SmartNetXpButton确认_Click();
        EXPECT_TRUE(DataChanged);
        const db::Rows r = car()->query("SELECT 类型, 供应商, 备注, 供应商编号 FROM 进库表 WHERE 编号=?", {doc});
        EXPECT_EQ(r.rows[0][0].toString(), c.typeEnabled ? c.typeTo : c.type);
        EXPECT_EQ(r.rows[0][1].toString(), c.supplierAfter);
        EXPECT_EQ(r.rows[0][2].toString(), "备注一");
        EXPECT_EQ(r.rows[0][3].toInt(), 0);
    }
    // The type lists of kinds 4 and 5.
    auto w4 = open(4, AddDoc("赠进"));
    EXPECT_EQ(w4->DBCombo1->count(), 6);
    auto w5 = open(5, AddDoc("报损"));
    EXPECT_EQ(w5->DBCombo1->count(), 2);
}

TEST_F(PurchaseEditorTest, ClosingStoresOnlyWhatThisOpeningChanged) {
    const qint64 doc = AddDoc("进货");
    // Compares the whole row, so a close that rewrites any column with a different value is
    // noticed, not only a change of the remark.
    const auto stored = [&] { return car()->query("SELECT * FROM 进库表 WHERE 编号=?", {doc}).rows; };
    const auto before = stored();
    {
        auto w = open(2, doc);
        w->SmartNetXpButton取消_Click();
        EXPECT_FALSE(DataChanged);
        EXPECT_EQ(stored(), before);
    }
    {
        // A typed edit outlives a resize and the double-click, and closing stores it.
        auto w = open(2, doc);
        w->Text7->setText("加急");
        w->resize(w->width() + 10, w->height());
        w->Form_DblClick();
        EXPECT_EQ(w->Text7->text(), "加急");
        w->SmartNetXpButton取消_Click();
        EXPECT_TRUE(DataChanged);
        EXPECT_EQ(cell("SELECT 备注 FROM 进库表 WHERE 编号=?", {doc}).toString(), "加急");
    }
    // Another workstation's change of the same field meanwhile is not overwritten unseen.
    auto w = open(2, doc);
    w->Text7->setText("我的");
    // The row changes after the editor has loaded it, so the value the editor started from no
    // longer matches the stored one. The save must stop there and leave the other text in place.
    car()->exec("UPDATE 进库表 SET 备注='他的' WHERE 编号=?", {doc});
    w->SmartNetXpButton确认_Click();
    EXPECT_EQ(ui::LastMessage(), db::ChangedMeanwhileMessage());
    EXPECT_EQ(cell("SELECT 备注 FROM 进库表 WHERE 编号=?", {doc}).toString(), "他的");

    // A document deleted meanwhile is told and nothing is shown or stored.
    DocMode = 2;
    DocId = 99999;
    Frm汽配进货单编辑 gone;
    EXPECT_FALSE(gone.Form_Load());
    EXPECT_EQ(ui::LastMessage(), "该单据已被删除!");
}

// The header fields' help lines say "ESC:返回": Esc puts back what a field held on entry, and
// with nothing to put back it is 返回, storing what 返回 stores.
TEST_F(PurchaseEditorTest, EscInAHeaderFieldPutsItBackThenGoesBack) {
    const qint64 doc = AddDoc("进货");
    auto w = open(2, doc);
    // Keyboard focus and key presses need a shown and active window, unlike the tests that call
    // the handlers directly.
    ASSERT_TRUE(ui::ShowActive(w.get()));
    ui::Window::focusField(w->Text7);
    EXPECT_TRUE(w->statusBar()->panelText(9).contains("ESC:返回"));
    ui::TypeText(w->Text7, "乱打");
    ui::PressKey(w->Text7, Qt::Key_Escape);
    EXPECT_EQ(w->Text7->text(), "");
    EXPECT_TRUE(w->isVisible());
    ui::PressKey(w->Text7, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(DataChanged);
    EXPECT_EQ(cell("SELECT 备注 FROM 进库表 WHERE 编号=?", {doc}).toString(), "");
}

TEST_F(PurchaseEditorTest, APostedDocumentLocksItsLinesAndLossesHideTheirPrices) {
    const qint64 stock = AddStock("A1", "甲仓", 10, 8);
    const qint64 doc = AddDoc("进货");
    AddLine(doc, 2, 8, stock, true);
    // Against the first line this gives a quantity of 2 - 2 = 0 and an amount of 2 × 8 - 2 × 10 =
    // -4.00, so the status bar must add signed values.
    AddLine(doc, -2, 10, stock);
    car()->exec("UPDATE 进库表 SET 入库=1 WHERE 编号=?", {doc});
    auto w = open(2, doc);
    for (QWidget* b : {static_cast<QWidget*>(w->SmartNetXpButton添加明细), static_cast<QWidget*>(w->SmartNetXpButton明细删除),
                       static_cast<QWidget*>(w->SmartNetXpButton数量), static_cast<QWidget*>(w->DBCombo2)})
        EXPECT_FALSE(b->isEnabled());
    EXPECT_EQ(w->statusBar()->panelText(2), "2");
    EXPECT_EQ(w->statusBar()->panelText(4), "0");
    EXPECT_EQ(w->statusBar()->panelText(6), "-4.00");
    w->MSFlexGrid1_DblClick();  // no dialog for a posted document
    // No driver was set for the line dialog, so if the double-click had opened it, its name would
    // be listed here.
    EXPECT_TRUE(ui::UnhandledModals().isEmpty());

    auto loss = open(5, AddDoc("报损"));
    // For losses the price columns are hidden by a width of 0. They keep their column numbers, so
    // the quantity is still column 11.
    for (int c : {13, 14, 18, 19, 20}) EXPECT_EQ(loss->MSFlexGrid1->colWidthTwips(c), 0) << c;
    EXPECT_GT(loss->MSFlexGrid1->colWidthTwips(11), 0);
}

// The editor fits the cashier's screen.
TEST_F(PurchaseEditorTest, TheEditorFitsTheScreen) {
    const qint64 stock = AddStock("A1", "甲仓", 10, 8);
    const qint64 doc = AddDoc("进货");
    // Quantities 1 to 12 add up to 78, the sum expected in the status bar, and the last line has
    // 12 in its quantity column. Every third line, starting with the first, is audited.
    for (int i = 0; i < 12; ++i) AddLine(doc, i + 1, 8, stock, i % 3 == 0);
    FormBackColor = 0xF0F0F0;
    AreaColor = 0xE8E8E8;
    MenuColor = 0xD8D8D8;
    GridColor = 0xFFFFFF;
    GridIdleColor = 0xF8F8F8;
    for (int mode = 1; mode <= 6; ++mode) {
        auto w = open(mode, doc);
        w->show();
        EXPECT_LE(w->frameGeometry().width(), 1024) << mode;
        EXPECT_LE(w->frameGeometry().height(), 768) << mode;
        // Only direct children of Frame1 are measured, because a widget's geometry is relative to
        // its own parent and could not be compared with the frame's width otherwise.
        for (QWidget* c : w->findChildren<QWidget*>())
            if (c->isVisibleTo(w.get()) && c->parentWidget() == w->Frame1) {
                EXPECT_LE(c->geometry().right(), w->Frame1->width()) << c->objectName().toStdString();
            }
        if (mode == 2) KeepShot(*w, w->objectName());
        EXPECT_EQ(w->MSFlexGrid1->textMatrix(12, 11), "12");
        EXPECT_EQ(w->statusBar()->panelText(4), "78");
        w->hide();
    }
}

}  // namespace
