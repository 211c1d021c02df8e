// The purchasing document list in its modes, its confirmation dialog and the order
// picker, driven as the operator does over car.mdb of a fresh program folder; the
// editor and the other windows the list opens are stand-ins here.
#include "Fixture.h"
#include "TestRows.h"

#include "app/Areas.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Windows.h"
#include "goods/PostedMarks.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "purchasing/Frm汽配进货.h"
#include "purchasing/Frm汽配进货确认单.h"
#include "purchasing/Frm选择汽配采购订单.h"

#include <QDate>
#include <sqlite3.h>

namespace {

// Dates count from today, so a document falls inside or outside the list's period on whatever day
// the tests run. open() stores Day(-30) as the start date, which makes Day(-30) the earliest day
// listed and Day(-31) one day too early.
QString Day(int offset) { return QDate::currentDate().addDays(offset).toString(Qt::ISODate); }

// The defaults describe an unposted, unsettled receipt of today, so a case names just the fields
// it turns on. Designated initialisers have to follow the order of declaration: type, number,
// warehouse, supplier, date, posted, settled.
struct Doc {
    QString type = "进货", number = "42", warehouse = "总仓", supplier = "东方配件";
    QString date = Day(0);
    bool posted = false, settled = false;
};

// Puts the number where the type keeps it: 订货 fills 订货单号, any other type fills 采购单号, and the other
// column gets a null string. It writes the header alone; lines are added with AddLine under the id
// returned here.
qint64 AddDoc(const Doc& d) {
    auto c = car();
    const bool order = d.type == "订货";
    c->exec("INSERT INTO 进库表 (类型, 订货单号, 采购单号, 供应商, 日期, 仓库, 入库, 结清) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {d.type, order ? d.number : QString(), order ? QString() : d.number, d.supplier, d.date, d.warehouse,
             d.posted, d.settled});
    // SQLite keeps the last inserted id per connection, so it is read from the same connection
    // that ran the INSERT.
    return c->lastInsertId();
}

// The name 苹果汁 and the unit 瓶 are the same for any code, because the expected messages quote them.
// A stockId of 0 leaves the line without a link to a stock row; a posting then has to find the row
// by code and warehouse.
qint64 AddLine(qint64 doc, double qty, double price, const QString& code = "A1", bool audited = false,
               qint64 stockId = 0) {
    auto c = car();
    c->exec("INSERT INTO 进货明细 (总单编号, 编码, 名称, 数量, 单位, 进货价, 审核, 库编号) VALUES (?, ?, '苹果汁', ?, '瓶', ?, ?, ?)",
            {doc, code, qty, price, audited, stockId});
    return c->lastInsertId();
}

// The three figures are stored as given and are not derived from one another. The callers keep
// value = quantity × cost themselves, for instance 4, 40, 10 or 10, 30, 3; the cost expected after
// a posting relies on that.
qint64 AddStock(const QString& code, double qty, double value, double cost, const QString& warehouse = "总仓") {
    return AddStockRow({{"编码", code}, {"名称", "苹果汁"}, {"单位", "瓶"}, {"仓库", warehouse}, {"数量", qty},
                        {"金额", value}, {"成本", cost}});
}

// The column name is joined into the text because SQL cannot bind an identifier as a parameter.
// The value comes from the database and not from a window, so it proves what was really written.
QVariant Stock(qint64 id, const QString& column) {
    return car()->scalar("SELECT " + column + " FROM 库存表 WHERE 编号=?", {id});
}

// The reads of one document's header and of its lines as the list shows them, counted on every
// connection to car.mdb from the moment one is made: those already idle are traced too.
class DocumentReads {
public:
    // Registers the hook for connections yet to be opened, then holds ten connections at once so
    // that car() cannot hand out the same one twice and the idle ones get traced as well. They are
    // released when the vector goes out of scope. A connection opened inside the loop is set up
    // twice, but sqlite3_trace_v2 replaces the earlier callback, so a statement still counts once.
    DocumentReads() {
        headers = lines = 0;
        // SQLite declares the entry point as a function without parameters but calls it with the
        // connection, an error text and the API table, hence the cast to the declared type and
        // traceNew's real signature.
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&traceNew));
        std::vector<std::shared_ptr<db::Connection>> held;
        for (int i = 0; i < 10; ++i) {
            held.push_back(car());
            trace(held.back()->handle());
        }
    }
    // Stops the tracing of connections opened later. Those already traced keep their callback,
    // which is why it touches static counters and holds no pointer to this object.
    ~DocumentReads() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&traceNew)); }
    // Copying is barred because the destructor of a copy would cancel the registration while the
    // original is still counting.
    DocumentReads(const DocumentReads&) = delete;
    DocumentReads& operator=(const DocumentReads&) = delete;
    // Static because the SQLite callbacks get no object to count in; this also lets a dialog
    // handler reset them through the class name.
    static inline int headers = 0, lines = 0;

private:
    static int traceNew(sqlite3* db, char**, const sqlite3_api_routines*) {
        trace(db);
        return SQLITE_OK;
    }
    static void trace(sqlite3* db) {
        // The STMT event comes when a prepared statement starts to run, so a cached statement run
        // twice counts twice. sqlite3_sql returns the text with its placeholders unfilled, which
        // is why the comparisons below can look for "=?".
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, [](unsigned, void*, void* st, void*) {
            const QString sql = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(st)));
            // The start of the column list and the closing condition must both match, so a count,
            // an update or a query over many documents is not taken for a header read. The lines
            // are matched with contains, so a clause after the condition does not hide them.
            if (sql.startsWith("SELECT \"编号\",\"类型\"") && sql.endsWith("FROM 进库表 WHERE 编号=?")) ++headers;
            if (sql.startsWith("SELECT \"编号\",\"总单编号\"") && sql.contains("FROM 进货明细 WHERE 总单编号=?")) ++lines;
            return 0;
        }, nullptr);
    }
};

class PurchasingListTest : public WindowTest {
protected:
    // The texts the tests compare depend on these globals: prices such as "10.50" are expected
    // with Decimals at 2, and the heading 项1 in column 3 of the lines is ItemCaptions[1].
    void SetUp() override {
        WindowTest::SetUp();
        RegisterAreaWindows();
        QtyChars = 7;
        MoneyChars = 10;
        Decimals = 2;
        for (int i = 1; i <= 12; ++i) ItemCaptions[std::size_t(i)] = QStringLiteral("项%1").arg(i);
        ItemCaption12 = "保质期";
        // The windows of later work are stand-ins that close at once.
        for (const char* name : {"Frm汽配进货单编辑", "Frm汽配进货单结帐", "Frm汽配进货单查询", "Frm汽配进货明细清单"})
            RegisterWindow(name, [name] { opened << name; });
    }
    void TearDown() override {
        for (const char* name : {"Frm汽配进货单编辑", "Frm汽配进货单结帐", "Frm汽配进货单查询", "Frm汽配进货明细清单"})
            UnregisterWindow(name);
        opened.clear();
        WindowTest::TearDown();
    }
    // The operator, holding the rights named.
    void logIn(const QStringList& rights) {
        auto c = car();
        c->exec("INSERT INTO 员工档案 (姓名) VALUES ('王五')");
        CurEmployeeId = std::int32_t(c->lastInsertId());
        for (const QString& r : rights) c->exec("UPDATE 员工档案 SET " + r + "=1 WHERE 编号=?", {CurEmployeeId});
    }
    // The list of a mode, loaded; the start date a month back.
    std::unique_ptr<Frm汽配进货> open(int mode) {
        DocMode = std::int16_t(mode);
        // The start date lives in the local database, not in car.mdb. It and DocMode have to be in
        // place before Form_Load, which builds the list from them; calling open again writes the
        // date afresh.
        db::Connection::open(LocalDbPath())->exec("UPDATE 状态表 SET 内容=? WHERE 说明='采购入库开始日期'", {Day(-30)});
        auto w = std::make_unique<Frm汽配进货>();
        w->Form_Load();
        return w;
    }
    // Answers the confirmation with 确认 (or 取消), noting its heading and figures.
    void confirm(bool yes, QStringList* seen = nullptr) {
        ui::OnModal("Frm汽配进货确认单", [=](QDialog* d) {
            auto& c = *static_cast<Frm汽配进货确认单*>(d);
            if (seen) *seen << c.Label3->text() << c.Text5->text() << c.Text6->text() << c.Text7->text();
            yes ? c.SmartNetXpButton确认_Click() : c.SmartNetXpButton取消_Click();
        });
    }
    // The operator moves to row r of the documents.
    static void choose(Frm汽配进货& w, int r) {
        w.MSFlexGrid1->setRow(r);
        w.MSFlexGrid1_RowColChange();
    }
    static inline QStringList opened;
};

// The database holds no document, so all six modes open on an empty list. Import from another
// document is enabled in modes 2 and 3 alone, and the posted filter is missing in mode 1 alone.
// Mode 6 is the one whose label (调拨) differs from its window title (商品调拨) and whose headings name
// two warehouses.
TEST_F(PurchasingListTest, EachModeHasItsCaptionsButtonsAndHeadings) {
    struct Case {
        int mode;
        QString label, title;
        bool imports, options;
        QString optPosted, post, colPosted, colDocNo, colSupplier, colWarehouse;
    };
    const std::vector<Case> cases{
        {1, "采购订单", "采购订单", false, false, "入库", "入库(&R)", "入库", "采购单号", "供应商", "仓库"},
        {2, "采购入库单", "采购入库单", true, true, "入库", "入库(&R)", "入库", "采购单号", "供应商", "仓库"},
        {3, "采购退货", "采购退货", true, true, "出库", "出库(&R)", "出库", "采购单号", "供应商", "仓库"},
        {4, "内部出入库", "内部出入库", false, true, "入库", "入库(&R)", "入库", "采购单号", "供应商", "仓库"},
        {5, "报损报溢", "报损报溢", false, true, "入库", "入库(&R)", "入库", "采购单号", "供应商", "仓库"},
        {6, "调拨", "商品调拨", false, true, "入库", "入库(&R)", "入库", "调拨单号", "调入仓库", "调出仓库"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        auto w = open(c.mode);
        EXPECT_EQ(w->Label1->text(), c.label);
        EXPECT_EQ(w->windowTitle(), c.title);
        EXPECT_EQ(w->SmartNetXpButton订单输入->isEnabled(), c.imports);
        // isVisibleTo asks whether the button would show if the window did. The window is not
        // shown here, so isVisible would be false in any mode.
        EXPECT_EQ(w->Opt入库->isVisibleTo(w.get()), c.options);
        EXPECT_EQ(w->Opt入库->text(), c.optPosted);
        EXPECT_EQ(w->SmartNetXpButton入库->text(), c.post);
        EXPECT_EQ(w->MSFlexGrid1->textMatrix(0, 15), c.colPosted);
        EXPECT_EQ(w->MSFlexGrid1->textMatrix(0, 4), c.colDocNo);
        EXPECT_EQ(w->MSFlexGrid1->textMatrix(0, 5), c.colSupplier);
        EXPECT_EQ(w->MSFlexGrid1->textMatrix(0, 7), c.colWarehouse);
        // An empty list: nothing to delete, print or pay.
        EXPECT_EQ(w->listed(), 0);
        EXPECT_FALSE(w->SmartNetXpButton删除->isEnabled());
        EXPECT_FALSE(w->SmartNetXpButton打印->isEnabled());
        EXPECT_FALSE(w->SmartNetXpButton结帐->isEnabled());
        // Mode 1 shows the order's number, the others their own; mode 5 has no supplier column.
        EXPECT_EQ(w->MSFlexGrid1->colWidthTwips(3) > 0, c.mode == 1);
        EXPECT_EQ(w->MSFlexGrid1->colWidthTwips(4) > 0, c.mode != 1);
        EXPECT_EQ(w->MSFlexGrid1->colWidthTwips(5) > 0, c.mode != 5);
    }
}

// Of six documents three are listed in mode 2: number 1 lies a day before the start date, 3 is
// settled and 4 is a return. Number 2 lies on the start date itself and stays, so the limit is
// inclusive. A posted document stays listed as long as it is unsettled.
TEST_F(PurchasingListTest, AMonthOfReceiptsWithTheLinesOfTheChosenOneAndTheirMarks) {
    const qint64 before = AddDoc({.number = "1", .date = Day(-31)});
    const qint64 first = AddDoc({.number = "2", .date = Day(-30)});
    const qint64 settled = AddDoc({.number = "3", .date = Day(-10), .settled = true});
    const qint64 other = AddDoc({.type = "进货退货", .number = "4", .date = Day(-5)});
    const qint64 posted = AddDoc({.number = "5", .date = Day(-2), .posted = true});
    const qint64 last = AddDoc({.number = "6", .date = Day(0)});
    for (qint64 d : {before, settled, other}) AddLine(d, 1, 1);
    AddLine(first, 2, 10.5);
    AddLine(first, 3, 4);
    AddLine(posted, 7, 2, "B7", true);

    auto w = open(2);
    ASSERT_EQ(w->listed(), 3);
    QStringList numbers;
    for (int r = 1; r <= 3; ++r) numbers << w->MSFlexGrid1->textMatrix(r, 4);
    EXPECT_EQ(numbers, QStringList({"2", "5", "6"}));
    // The last document is current; it has no lines.
    EXPECT_EQ(w->currentId(), last);
    EXPECT_EQ(w->MSFlexGrid2->rows(), 1);
    EXPECT_TRUE(w->SmartNetXpButton删除->isEnabled());
    EXPECT_EQ(w->SmartNetXpButton入库->text(), "入库(&R)");

    choose(*w, 1);
    EXPECT_EQ(w->currentId(), first);
    ASSERT_EQ(w->MSFlexGrid2->rows(), 3);
    EXPECT_EQ(w->MSFlexGrid2->textMatrix(1, 11), "2");
    EXPECT_EQ(w->MSFlexGrid2->textMatrix(1, 13), "10.50");
    EXPECT_EQ(w->MSFlexGrid2->textMatrix(0, 3), "项1");
    // The marks are pixmaps, which cannot be compared directly; as images they compare by their
    // pixels.
    EXPECT_TRUE(w->MSFlexGrid2->cellPicture(1, 20).toImage() == goods::PostedMark(false).toImage());

    choose(*w, 2);  // posted: no delete, the button reverses
    EXPECT_EQ(w->currentId(), posted);
    EXPECT_EQ(w->MSFlexGrid2->textMatrix(1, 3), "B7");
    EXPECT_TRUE(w->MSFlexGrid2->cellPicture(1, 20).toImage() == goods::PostedMark(true).toImage());
    EXPECT_TRUE(w->MSFlexGrid1->cellPicture(2, 15).toImage() == goods::PostedMark(true).toImage());
    EXPECT_TRUE(w->MSFlexGrid1->cellPicture(1, 15).toImage() == goods::PostedMark(false).toImage());
    // The posted state is drawn as a picture, and the cell's text stays empty.
    EXPECT_TRUE(w->MSFlexGrid1->textMatrix(2, 15).isEmpty());
    EXPECT_FALSE(w->SmartNetXpButton删除->isEnabled());
    EXPECT_TRUE(w->SmartNetXpButton结帐->isEnabled());
    EXPECT_EQ(w->SmartNetXpButton入库->text(), "反入库(&R)");

    // The posted filter: only the unposted.
    w->Opt未入库->click();
    EXPECT_EQ(w->listed(), 2);
    // Closing stores the filter and the start date for the next opening.
    w->SmartNetXpButton退出_Click();
    // open() writes the start date itself, so the filter is the one setting whose return this
    // check can prove.
    auto again = open(2);
    EXPECT_TRUE(again->Opt未入库->isChecked());
}

// Nobody is logged in here. Paying is refused for want of the right, while the deletion goes
// through once the question is answered with Yes.
TEST_F(PurchasingListTest, DeleteAsksWithNoTheDefaultAndPayingWithoutTheRightIsRefused) {
    auto empty = open(2);
    empty->SmartNetXpButton结帐_Click();
    EXPECT_EQ(ui::LastMessage(), "您没有<商品结帐>的权限!");
    EXPECT_TRUE(opened.isEmpty());

    const qint64 id = AddDoc({});
    AddLine(id, 1, 1);
    auto w = open(2);
    ASSERT_EQ(w->listed(), 1);
    ui::ClearShownMessages();
    w->SmartNetXpButton删除_Click();  // unanswered: the default
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    const ui::ShownMessage& m = ui::ShownMessages().front();
    EXPECT_EQ(m.text, "是否确定删除当前'42' 采购单?");
    EXPECT_EQ(m.title, "删除确认");
    EXPECT_EQ(m.buttons, ui::Buttons::YesNo);
    EXPECT_EQ(m.answer, ui::Answer::No);
    EXPECT_EQ(w->listed(), 1);

    ui::ScriptAnswers({ui::Answer::Yes});
    w->SmartNetXpButton删除_Click();
    EXPECT_EQ(w->listed(), 0);
    // The deletion takes the lines along with the header. The document's one line was the only row
    // in the table, so the whole table must be empty.
    EXPECT_EQ(car()->scalar("SELECT count(*) FROM 进货明细").toInt(), 0);
    EXPECT_FALSE(w->SmartNetXpButton删除->isEnabled());

    // A line the receiving audit posted keeps its document.
    const qint64 audited = AddDoc({.number = "44"});
    AddLine(audited, 1, 1, "A1", true);
    // The document was added behind the open window, so the list has to be read again before it
    // can be the current one.
    w->SetSQL();
    ui::ScriptAnswers({ui::Answer::Yes});
    w->SmartNetXpButton删除_Click();
    EXPECT_EQ(ui::LastMessage(), "当前单据已有审核入库的商品,请先反入库!");
    EXPECT_EQ(w->listed(), 1);
}

// The receipt took in 10, of which 4 are left in stock. The import turns the receipt's line into a
// return with a negative quantity and cuts it from -10 to -4, with a message naming the 4.
TEST_F(PurchasingListTest, AReturnImportedFromAReceiptIsCutToTheStockLeft) {
    const qint64 stock = AddStock("A1", 4, 40, 10);
    const qint64 receipt = AddDoc({.number = "9", .posted = true});
    AddLine(receipt, 10, 10, "A1", true, stock);
    auto w = open(3);
    ASSERT_EQ(w->listed(), 0);
    ui::OnModal("Frm选择汽配采购订单", [](QDialog* d) {
        // The list sets OrderPickMode before it opens the picker: 1 offers posted receipts, which
        // a return starts from, and 0 offers open orders.
        EXPECT_EQ(OrderPickMode, 1);
        static_cast<Frm选择汽配采购订单*>(d)->SmartNetXpButton确认_Click();
    });
    w->SmartNetXpButton订单输入_Click();
    EXPECT_EQ(ui::LastMessage(), "'苹果汁'库存只有 4");
    ASSERT_EQ(w->listed(), 1);
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(1, 2), "进货退货");
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(1, 3), "9");
    EXPECT_EQ(w->MSFlexGrid2->textMatrix(1, 11), "-4");

    // Nothing picked: nothing made, no number taken.
    const QString counter = car()->scalar("SELECT 内容 FROM 基本参数 WHERE rowid=7").toString();
    ui::OnModal("Frm选择汽配采购订单", [](QDialog* d) { static_cast<Frm选择汽配采购订单*>(d)->SmartNetXpButton返回_Click(); });
    w->SmartNetXpButton订单输入_Click();
    EXPECT_EQ(w->listed(), 1);
    EXPECT_EQ(car()->scalar("SELECT 内容 FROM 基本参数 WHERE rowid=7").toString(), counter);
}

TEST_F(PurchasingListTest, AnOrderImportedIntoAReceiptLeavesThePicker) {
    const qint64 order = AddDoc({.type = "订货", .number = "7"});
    AddLine(order, 4, 2);
    auto w = open(2);
    // Starts at -1, a count the picker cannot give, so a handler that did not run is not mistaken
    // for an empty list.
    int offered = -1;
    const auto pickFirst = [&] {
        ui::OnModal("Frm选择汽配采购订单", [&](QDialog* d) {
            auto* p = static_cast<Frm选择汽配采购订单*>(d);
            offered = p->listed();
            p->SmartNetXpButton确认_Click();
        });
    };
    pickFirst();
    w->SmartNetXpButton订单输入_Click();
    EXPECT_EQ(offered, 1);
    ASSERT_EQ(w->listed(), 1);
    // The import sets 入库 on the order itself, and this flag is what keeps it out of the picker
    // from then on.
    EXPECT_EQ(car()->scalar("SELECT 入库 FROM 进库表 WHERE 编号=?", {order}).toInt(), 1);
    // The picker offers it no more: 确认 on its empty list imports nothing.
    pickFirst();
    w->SmartNetXpButton订单输入_Click();
    EXPECT_EQ(offered, 0);
    EXPECT_EQ(w->listed(), 1);
    // Picked from a list read before the import (another workstation's): told, nothing made.
    ui::OnModal("Frm选择汽配采购订单", [&](QDialog* d) {
        // 返回 leaves PickedOrderId at 0, so the stale choice has to be written after it. The list
        // then acts on an order whose 入库 is already 1, and the import itself must refuse it.
        static_cast<Frm选择汽配采购订单*>(d)->SmartNetXpButton返回_Click();
        PickedOrderId = std::int32_t(order);
        PickedOrderNo = "7";
    });
    w->SmartNetXpButton订单输入_Click();
    EXPECT_EQ(ui::LastMessage(), "<7>已入库,不能重复导入!");
    EXPECT_EQ(w->listed(), 1);
    EXPECT_EQ(car()->scalar("SELECT count(*) FROM 进库表 WHERE 类型='进货'").toInt(), 1);
}

TEST_F(PurchasingListTest, TheConfirmationShowsTheFiguresAndTheHeadingOfTheRun) {
    struct Case {
        Doc doc;
        QString heading;
    };
    // The heading is put together from the type and the direction, with 取消 in front when the
    // document is already posted. Returns go out (出库); 进货 and 报损 come in (入库).
    const std::vector<Case> cases{
        {{}, "进货入库"},
        {{.type = "进货退货"}, "进货退货出库"},
        {{.type = "进货退货", .posted = true}, "取消进货退货出库"},
        {{.type = "报损"}, "报损入库"},
    };
    for (const Case& c : cases) {
        const qint64 id = AddDoc(c.doc);
        AddLine(id, 2, 10.5);
        AddLine(id, 3, 4);
        // The dialog finds its document through this global, so it must be set before Form_Load.
        DocId = std::int32_t(id);
        Frm汽配进货确认单 d;
        d.Form_Load();
        EXPECT_EQ(d.Label3->text(), c.heading);
        // 2 × 10.5 + 3 × 4 = 33.00 in value, 2 + 3 = 5 in quantity, over 2 lines.
        EXPECT_EQ(d.Text5->text(), "33.00");
        EXPECT_EQ(d.Text6->text(), "5");
        EXPECT_EQ(d.Text7->text(), "2");
        EXPECT_EQ(d.Text1->text(), "42");
        EXPECT_EQ(d.Text2->text(), "东方配件");
        // From the second case on the flag comes in as true from the case before, so this also
        // shows that loading the dialog resets it.
        EXPECT_FALSE(ConfirmOK);
        d.SmartNetXpButton确认_Click();
        EXPECT_TRUE(ConfirmOK);
    }
    // Esc in the entry field that holds the focus answers No.
    Frm汽配进货确认单 d;
    d.Form_Load();
    ui::PressKey(d.Text9, Qt::Key_Escape);
    EXPECT_FALSE(ConfirmOK);
}

// Runs one receipt through cancel, posting, a refused reversal and a reversal, then posts a
// return. The receipt's line has no stock id, so the posting must find the row by code and
// warehouse.
TEST_F(PurchasingListTest, PostingAndReversalFromTheListTellTheRulesMessages) {
    logIn({"汽配审核", "汽配作废"});
    const qint64 stock = AddStock("A1", 10, 30, 3);
    const qint64 receipt = AddDoc({});
    AddLine(receipt, 10, 2);
    auto w = open(2);
    ASSERT_EQ(w->currentId(), receipt);

    confirm(false);
    w->SmartNetXpButton入库_Click();  // cancelled: nothing moves
    EXPECT_EQ(Stock(stock, "数量").toDouble(), 10);

    QStringList seen;
    confirm(true, &seen);
    w->SmartNetXpButton入库_Click();
    EXPECT_EQ(seen, QStringList({"进货入库", "20.00", "10", "1"}));
    // The receipt adds 10 at 2 to 10 at 3: quantity 10 + 10 = 20, value 30 + 20 = 50, and the cost
    // becomes 50 / 20 = 2.5.
    EXPECT_EQ(Stock(stock, "数量").toDouble(), 20);
    EXPECT_DOUBLE_EQ(Stock(stock, "金额").toDouble(), 50);
    EXPECT_DOUBLE_EQ(Stock(stock, "成本").toDouble(), 2.5);
    EXPECT_EQ(w->currentId(), receipt);
    EXPECT_EQ(w->SmartNetXpButton入库->text(), "反入库(&R)");
    EXPECT_TRUE(w->MSFlexGrid1->cellPicture(1, 15).toImage() == goods::PostedMark(true).toImage());

    // A payment names it: the reversal is refused before the confirmation.
    car()->exec("INSERT INTO 进货结帐单 (进货单编号, 本次付款) VALUES (?, 1)", {receipt});
    ui::ClearShownMessages();
    w->SmartNetXpButton入库_Click();
    EXPECT_EQ(ui::LastMessage(), "<42>已结帐,不能进行反入库功能!");
    EXPECT_TRUE(ui::UnhandledModals().isEmpty());
    car()->exec("DELETE FROM 进货结帐单");

    confirm(true, &seen);
    w->SmartNetXpButton入库_Click();
    // seen still holds the four texts of the posting, so the heading of the reversal is at index
    // 4.
    EXPECT_EQ(seen.mid(4, 1), QStringList({"取消进货入库"}));
    EXPECT_EQ(Stock(stock, "数量").toDouble(), 10);
    EXPECT_EQ(w->SmartNetXpButton入库->text(), "入库(&R)");

    // A return cut to the stock tells the cut.
    const qint64 small = AddStock("R1", 3, 30, 10);
    const qint64 ret = AddDoc({.type = "进货退货", .number = "43"});
    // The return wants 5 with 3 in stock: the posting cuts the line to -3 and takes the stock to
    // 0. From this list that happens without a question, with a message afterwards.
    AddLine(ret, -5, 10, "R1");
    auto r = open(3);
    ASSERT_EQ(r->currentId(), ret);
    confirm(true);
    ui::ClearShownMessages();
    r->SmartNetXpButton入库_Click();
    EXPECT_EQ(ui::LastMessage(), "'苹果汁当前库存只有3瓶,系统修改了出库数量!");
    EXPECT_EQ(Stock(small, "数量").toDouble(), 0);
    EXPECT_EQ(r->MSFlexGrid2->textMatrix(1, 11), "-3");
}

TEST_F(PurchasingListTest, EachRowChangeReadsTheDocumentAndItsLinesOnce) {
    logIn({"汽配审核"});
    const qint64 stock = AddStock("A1", 10, 30, 3);
    AddStock("B1", 0, 0, 0);
    const qint64 first = AddDoc({.number = "1"});
    AddLine(first, 2, 5);
    const qint64 last = AddDoc({.number = "2"});
    AddLine(last, 10, 2);
    AddLine(last, 4, 2, "B1");
    // Made after the rows are set up and before the window opens, so the counts begin with the
    // window's own reads.
    DocumentReads reads;

    // Opening: the list read, the last document current, its widths laid out and the window shown.
    auto w = open(2);
    w->show();
    ASSERT_EQ(w->currentId(), last);
    EXPECT_EQ(w->MSFlexGrid2->rows(), 3);
    EXPECT_EQ(reads.headers, 1);
    EXPECT_EQ(reads.lines, 1);

    choose(*w, 1);
    EXPECT_EQ(w->MSFlexGrid2->rows(), 2);
    // Neither a move within the row nor a renewed setting of the buttons may read the document
    // again: the counts stay at 2, one from opening and one from choosing row 1.
    w->MSFlexGrid1->setCol(6);  // another column of the same row
    w->SetCanSu();
    EXPECT_EQ(reads.headers, 2);
    EXPECT_EQ(reads.lines, 2);

    // Posting from the list: after the confirmation (which reads the document for itself), the
    // list read again and the document once.
    choose(*w, 2);
    ui::OnModal("Frm汽配进货确认单", [](QDialog* d) {
        // Reset inside the handler, right before 确认. This drops the reads by choose(*w, 2) and by
        // the dialog, so the 1 expected afterwards belongs to what follows the confirmation.
        DocumentReads::headers = DocumentReads::lines = 0;
        static_cast<Frm汽配进货确认单*>(d)->SmartNetXpButton确认_Click();
    });
    w->SmartNetXpButton入库_Click();
    EXPECT_EQ(Stock(stock, "数量").toDouble(), 20);
    EXPECT_EQ(w->currentId(), last);
    EXPECT_TRUE(w->MSFlexGrid2->cellPicture(1, 20).toImage() == goods::PostedMark(true).toImage());
    EXPECT_EQ(w->SmartNetXpButton入库->text(), "反入库(&R)");
    EXPECT_EQ(reads.headers, 1);
    EXPECT_EQ(reads.lines, 1);

    // Listed again, another workstation's change shows.
    car()->exec("UPDATE 进货明细 SET 数量=7 WHERE 总单编号=? AND 编码='B1'", {last});
    w->SetSQL();
    EXPECT_EQ(w->MSFlexGrid2->textMatrix(2, 11), "7");
    EXPECT_EQ(reads.lines, 2);
}

// A list of more than two pages opens at its end and, after a posting, keeps its place: it reads
// the page it shows, not its first one, and row n is still document n when the first page is shown.
TEST_F(PurchasingListTest, ALongListReadsThePageItShowsAtItsEndAndAfterAPosting) {
    logIn({"汽配审核"});
    const qint64 stock = AddStock("A1", 10, 30, 3);
    // One recursive statement makes R1 to R449: the recursion adds a row while i is below 449.
    // R450 follows through AddDoc, so it gets the highest id and is the last of 450.
    car()->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 449) "
                "INSERT INTO 进库表 (类型, 采购单号, 供应商, 日期, 仓库, 入库, 结清) "
                "SELECT '进货', 'R' || i, '东方配件', ?, '总仓', 0, 0 FROM n",
                {Day(0)});
    const qint64 first = car()->scalar("SELECT min(编号) FROM 进库表").toLongLong();
    const qint64 last = AddDoc({.number = "R450"});
    AddLine(last, 10, 2);

    auto w = open(2);
    w->show();
    ASSERT_EQ(w->listed(), 450);
    EXPECT_EQ(w->currentId(), last);
    // One page read and row 1 not loaded mean that the window went straight to the last page. The
    // same two values are expected after the posting, which lists the documents again.
    EXPECT_EQ(w->MSFlexGrid1->pageReads(), 1);
    EXPECT_FALSE(w->MSFlexGrid1->rowLoaded(1));

    confirm(true);
    w->SmartNetXpButton入库_Click();
    EXPECT_EQ(Stock(stock, "数量").toDouble(), 20);
    EXPECT_EQ(w->currentId(), last);
    EXPECT_EQ(w->SmartNetXpButton入库->text(), "反入库(&R)");
    EXPECT_EQ(w->MSFlexGrid1->pageReads(), 1);
    EXPECT_FALSE(w->MSFlexGrid1->rowLoaded(1));

    // Going to row 1 makes the grid fetch the first page late. The id and the number R1 show that
    // the rows did not shift because a later page was read first.
    choose(*w, 1);
    EXPECT_EQ(w->currentId(), first);
    EXPECT_EQ(w->MSFlexGrid1->textMatrix(1, 4), "R1");  // 采购单号
}

// Nobody is logged in and the cases build on one another over the same document, so they also fix
// the order of the checks: lines first, then the warehouse, then the right. The warehouse message
// comes although the right is missing too. Once the document is posted, the same button asks for
// the reversal right.
TEST_F(PurchasingListTest, TheListRefusesWhatTheRightsAndTheDocumentDoNotAllow) {
    const qint64 noLines = AddDoc({.number = "1"});
    auto w = open(2);
    ASSERT_EQ(w->currentId(), noLines);
    struct Case {
        std::function<void()> arrange;
        QString message;
    };
    const std::vector<Case> cases{
        {[] {}, "当前没有商品!"},
        {[&] { AddLine(noLines, 1, 1); car()->exec("UPDATE 进库表 SET 仓库='' WHERE 编号=?", {noLines}); },
         "没定义仓库"},
        {[&] { car()->exec("UPDATE 进库表 SET 仓库='总仓' WHERE 编号=?", {noLines}); }, "您没有<审核出入库>的权限!"},
        {[&] { car()->exec("UPDATE 进库表 SET 入库=1 WHERE 编号=?", {noLines}); }, "您没有<作废功能>的权限!"},
    };
    for (const Case& c : cases) {
        c.arrange();
        w->SetSQL();
        ui::ClearShownMessages();
        w->SmartNetXpButton入库_Click();
        EXPECT_EQ(ui::LastMessage(), c.message);
        EXPECT_TRUE(ui::UnhandledModals().isEmpty());  // no confirmation was asked
    }
}

// With mode 0 the picker lists orders not yet received, with mode 1 posted receipts; the posted
// return is in neither list. One candidate is left in each mode, so 确认 on the loaded picker must
// hand back exactly that one.
TEST_F(PurchasingListTest, ThePickerHandsBackTheChosenDocumentOrNothing) {
    const qint64 order = AddDoc({.type = "订货", .number = "7"});
    AddLine(order, 4, 2);
    AddDoc({.type = "订货", .number = "8", .posted = true});  // received: not offered
    const qint64 receipt = AddDoc({.number = "9", .posted = true});
    AddDoc({.type = "进货退货", .number = "10", .posted = true});
    struct Case {
        int pickMode;
        qint64 id;
        QString number, title;
    };
    for (const Case& c : {Case{0, order, "7", "选择采购订单"}, Case{1, receipt, "9", "选择采购单"}}) {
        OrderPickMode = std::int16_t(c.pickMode);
        OrderPartnerId = 0;
        Frm选择汽配采购订单 p;
        p.Form_Load();
        EXPECT_EQ(p.windowTitle(), c.title);
        ASSERT_EQ(p.listed(), 1);
        // One row is the heading. The order has one line, which makes 2; the receipt was given
        // none, which leaves 1.
        EXPECT_EQ(p.MSFlexGrid2->rows(), c.pickMode == 0 ? 2 : 1);  // the lines of the row shown
        p.SmartNetXpButton确认_Click();
        EXPECT_EQ(PickedOrderId, c.id);
        EXPECT_EQ(PickedOrderNo, c.number);

        // PickedOrderId still holds the choice made with the first picker, so the 0 after loading
        // shows that Form_Load clears it and an old choice cannot be taken for a new one.
        Frm选择汽配采购订单 q;
        q.Form_Load();
        EXPECT_EQ(PickedOrderId, 0);  // what the close box leaves
        q.SmartNetXpButton返回_Click();
        EXPECT_EQ(PickedOrderId, 0);
    }
    // A typed part of the supplier's name filters one query.
    OrderPickMode = 0;
    Frm选择汽配采购订单 p;
    p.Form_Load();
    // The supplier is 东方配件, which does not contain 西方, so nothing is found. The query empties the
    // field, so the next one runs unfiltered and finds order 7 again.
    p.Text1->setText("西方");
    p.SmartNetXpButton查询_Click();
    EXPECT_EQ(p.listed(), 0);
    EXPECT_TRUE(p.Text1->text().isEmpty());
    p.SmartNetXpButton查询_Click();
    EXPECT_EQ(p.listed(), 1);
}

}  // namespace
