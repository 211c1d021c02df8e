// Touch ordering: the touch list's paging and hit test as plain functions, its line texts
// and pages over a record source, and the touch ordering screen on a fresh program folder
// ordering, deleting and confirming an opened table's lines, failures included.
#include "Fixture.h"
#include "TableWrites.h"
#include "TestRows.h"

#include "app/Areas.h"
#include "common/Convert.h"
#include "common/Formats.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Windows.h"
#include "common/dialogs/Frm输入份数.h"
#include "frontdesk/ClsSelectMenu.h"
#include "frontdesk/Frm触摸点菜.h"
#include "platform/db/Database.h"
#include "platform/db/WriteHook.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <QLineEdit>
#include <memory>
#include <tuple>

namespace {

const QString kDept = QStringLiteral("大厅");
const QDateTime kAt(QDate(2024, 5, 10), QTime(21, 0, 5));

// ---- paging and hit test, without a window

struct PageCase {
    int count;
    TouchPage from;
    bool forward;
    std::optional<TouchPage> to;  // none: nothing happens
};

TEST(TouchPaging, ForwardByOneRowLessThanAPageBackByAPageNeverWrapping) {
    const PageCase cases[] = {
        // 40 records, 17 rows: forward 17-33 (17), 24-40 (33), then 40, then nothing.
        {40, {1, 1}, true, TouchPage{17, 17}},
        {40, {17, 17}, true, TouchPage{24, 33}},
        {40, {24, 33}, true, TouchPage{24, 40}},
        {40, {24, 40}, true, std::nullopt},
        // Back from there: 7-23 (23), 1-17 (6), then 1, then nothing.
        {40, {24, 40}, false, TouchPage{7, 23}},
        {40, {7, 23}, false, TouchPage{1, 6}},
        {40, {1, 6}, false, TouchPage{1, 1}},
        {40, {1, 1}, false, std::nullopt},
        // A short list stays on one page.
        {5, {1, 1}, true, TouchPage{1, 5}},
        {5, {1, 5}, false, TouchPage{1, 1}},
        // Exactly one page more than fits: the last page is kept full.
        {18, {1, 1}, true, TouchPage{2, 17}},
        {0, {1, 1}, true, std::nullopt},
        {0, {1, 1}, false, std::nullopt},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " records from " << c.from.first << "/" << c.from.current
                                        << (c.forward ? " forward" : " back"));
        const auto got = c.forward ? TouchPageForward(c.from, 17, c.count) : TouchPageBack(c.from, 17, c.count);
        ASSERT_EQ(got.has_value(), c.to.has_value());
        if (got) {
            EXPECT_EQ(got->first, c.to->first);
            EXPECT_EQ(got->current, c.to->current);
        }
    }
}

TEST(TouchPaging, APointMapsToTheRecordOfItsRow) {
    // Origin 8700/1800, 400 a line, 17 rows, the current row's text 3000 wide.
    const TouchBox box{8700, 1800, 400, 17, 3000};
    struct Case {
        const char* what;
        int first, count, x, y, record;
    };
    const Case cases[] = {
        {"the heading", 24, 40, 8710, 1810, 0},
        {"the heading's last twip", 24, 40, 8710, 2199, 0},
        {"row 0 at the left edge", 24, 40, 8700, 2200, 24},
        {"row 5", 24, 40, 9000, 1800 + 6 * 400 + 200, 29},
        {"row 16's last twip", 24, 40, 9000, 1800 + 18 * 400 - 1, 40},
        {"below the page", 24, 40, 9000, 1800 + 18 * 400, 0},
        {"above the heading", 24, 40, 9000, 1799, 0},
        {"at the end of the current row's text", 24, 40, 11700, 2300, 24},
        {"right of the current row's text", 24, 40, 11701, 2300, 0},
        {"left of the lines", 24, 40, 8699, 2300, 0},
        {"below a short last page's last row", 1, 5, 9000, 1800 + 11 * 400, 5},
        {"no records", 1, 0, 9000, 2300, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TouchHitRecord(box, c.first, c.count, c.x, c.y), c.record);
    }
}

// ---- the list over a record source

class TouchListTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        saved_ = Decimals;
        Decimals = 2;
        db_ = db::Connection::memory();
        db_->exec("CREATE TABLE t (名称 TEXT, 单位 TEXT, 单价 DOUBLE, 份数 DOUBLE, 备注 TEXT)");
    }
    void TearDown() override {
        Decimals = saved_;
        WindowTest::TearDown();
    }
    void add(const QVariant& name, const QVariant& unit, double price, double qty, const QVariant& note) {
        db_->exec("INSERT INTO t VALUES (?, ?, ?, ?, ?)", {name, unit, price, qty, note});
    }
    ClsSelectMenu list(int kind) {
        rs_ = db::Recordset::query(db_, "SELECT * FROM t ORDER BY rowid");
        ClsSelectMenu l;
        l.OKData = &rs_;
        l.OKForm = &form_;
        l.OKShape = shape_;
        l.OKSelect_Initial(8700, 1800);
        l.OKRows = 17;
        l.OKFontSize = 15;
        l.OKDType = kind;
        l.OKDLineSpec = 100;
        return l;
    }
    QStringList names(const ClsSelectMenu& l) {
        QStringList out;
        for (const auto& line : l.drawn()) out << line.text.trimmed();
        return out;
    }
    std::shared_ptr<db::Connection> db_;
    std::optional<db::Recordset> rs_;
    QWidget form_;
    TouchShape* shape_ = new TouchShape("Shape1", &form_);
    std::int16_t saved_ = 0;
};

QString spaces(int n) { return QString(n, u' '); }

// The widths stored under "交互点菜" (名称 16, 份数 6, 单位 6 display columns) line up the columns.
TEST_F(TouchListTest, LinesAreAlignedByTheStoredWidthsAndAWideNamePushesItsLineOnly) {
    add("啤酒", " 瓶 ", 12.5, 2, "少冰");
    add("特别长的名字一二三四", "瓶", 8, 1, QVariant());
    add(QVariant(), QVariant(), 0, 3, QVariant());
    ClsSelectMenu dishes = list(3);
    EXPECT_EQ(dishes.OKDateNo, 3);
    EXPECT_EQ(dishes.GetStrName(), "啤酒" + spaces(13) + "瓶" + spaces(4) + " 12.50");
    // The heading takes the widths the last row loaded.
    EXPECT_EQ(dishes.GetStrNameTitle(), "名称" + spaces(13) + "单位" + spaces(2) + "单价");
    rs_->move(1);
    EXPECT_EQ(dishes.GetStrName(), "特别长的名字一二三四瓶  8.00");  // 22 columns already: no filling
    rs_->move(2);
    EXPECT_EQ(dishes.GetStrName(), spaces(17) + spaces(6) + "  0.00");

    ClsSelectMenu lines = list(5);
    EXPECT_EQ(lines.GetStrNameTitle(), "名称" + spaces(13) + "份数" + spaces(2) + "单位" + spaces(2) + "备注");
    EXPECT_EQ(lines.GetStrName(), "啤酒" + spaces(13) + "2" + spaces(5) + "瓶" + spaces(4) + "少冰");

    // Without the key the widths are 0 and the columns join.
    local()->exec("DELETE FROM 收银显示宽度表 WHERE 内容='交互点菜'");
    rs_->moveFirst();
    EXPECT_EQ(lines.GetStrName(), "啤酒2瓶少冰");
    EXPECT_EQ(dishes.GetStrName(), "啤酒瓶 12.50");
}

// 40 records, 17 rows: the pages drawn and the highlight follow the keys; an empty source draws nothing.
TEST_F(TouchListTest, PagesDrawTheirRowsAndTheHighlightStandsOnTheCurrentRow) {
    for (int i = 1; i <= 40; ++i) add(QStringLiteral("菜%1").arg(i), "份", i, 1, QVariant());
    ClsSelectMenu l = list(3);
    l.OKShow();
    l.OKUnActive();
    l.OKActive();
    auto page = [](int from, int to) {
        QStringList out{"名称" + spaces(13) + "单位" + spaces(2) + "单价"};
        for (int i = from; i <= to; ++i) out << QStringLiteral("菜%1").arg(i);
        return out;
    };
    auto rowNames = [&] {
        QStringList out;
        for (const auto& line : l.drawn()) out << line.text.section(u' ', 0, 0, QString::SectionSkipEmpty);
        out[0] = l.drawn()[0].text;
        return out;
    };
    EXPECT_EQ(rowNames(), page(1, 17));
    const int h = l.LinePitch();
    EXPECT_EQ(l.drawn()[3].y, 1800 + 3 * h);
    EXPECT_EQ(l.drawn()[3].x, 8700);

    struct Step {
        int key, first, current;
    };
    const Step steps[] = {{34, 17, 17}, {39, 24, 33}, {34, 24, 40}, {34, 24, 40},
                          {33, 7, 23},  {37, 1, 6},   {33, 1, 1},   {33, 1, 1}};
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "key " << s.key << " to " << s.first << "/" << s.current);
        l.OKControl(s.key);
        EXPECT_EQ(l.OKFirst, s.first);
        EXPECT_EQ(l.OKCurIndex, s.current);
        EXPECT_EQ(rowNames(), page(s.first, s.first + 16));
        // The cursor on the current record, the highlight on its row with its text.
        EXPECT_EQ(rs_->absolutePosition(), s.current - 1);
        EXPECT_EQ(shape_->text(), l.GetStrName());
        EXPECT_EQ(shape_->geometry().top(), ui::TwipsToPixelsY(1800 + (s.current - s.first + 1) * h));
        EXPECT_EQ(shape_->geometry().left(), ui::TwipsToPixelsX(8700));
        EXPECT_GT(shape_->geometry().width(), 0);
    }
    // A touch: the heading is no hit, a row is its record.
    EXPECT_EQ(l.InBox(8710, 1810), 0);
    EXPECT_EQ(l.InBox(8710, 1800 + 4 * h + h / 2), 4);

    db_->exec("DELETE FROM t");
    l.OKSelect_Initial(8700, 1800);
    l.OKShow();
    l.OKActive();
    EXPECT_TRUE(l.drawn().empty());
    EXPECT_TRUE(shape_->geometry().isEmpty());
    EXPECT_EQ(l.GetStrName(), "");
    EXPECT_EQ(l.InBox(8710, 1800 + h + h / 2), 0);
    l.OKControl(34);
    EXPECT_EQ(l.OKCurIndex, 1);
}

// ---- the touch ordering screen

struct Dish {
    QString name;
    QString category = "酒水";
    QString code;
    double price = 10;
    qint64 stock = 0;
    bool valid = true;
    QString dept = kDept;
};

qint64 addDish(const Dish& d) {
    auto c = menu();
    c->exec("INSERT INTO 菜单表 (名称, 编号, 单位, 单价, 分类代码, 分类, 折扣, 出品, 部门, 有效, 库存索引, 成本, 提成) "
            "VALUES (?, ?, '瓶', ?, ?, ?, 1, '吧台', ?, ?, ?, 4, 5)",
            {d.name, d.code, d.price, "C-" + d.category, d.category, d.dept, d.valid ? 1 : 0, d.stock});
    return c->lastInsertId();
}

// The quantity dialog answers with the text ("" cancels); records the name, unit and stock it showed.
struct QtySeen {
    QString title, unit, stock;
};
void answerQuantity(const QString& text, QtySeen* seen = nullptr, const QString& handler = {},
                    const QString& remark = {}) {
    ui::OnModal("Frm输入份数", [=](QDialog* d) {
        auto* q = static_cast<Frm输入份数*>(d);
        if (seen) *seen = {q->Label2->text(), q->Label5->text(), q->Label6->isHidden() ? QString() : q->Label6->text()};
        if (text.isEmpty()) return q->SmartNetXpButton取消_Click();
        q->Text1->setText(text);
        q->DBCombo1->setText(handler);
        q->DBCombo2->setText(remark);
        q->SmartNetXpButton确认_Click();
    });
}

QStringList rowsOf(const std::shared_ptr<db::Connection>& c, const QString& table) {
    QStringList out;
    for (const auto& row : c->query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table)).rows) {
        QStringList cells;
        for (const QVariant& v : row) cells << (v.isNull() ? "<null>" : v.toString());
        out << cells.join(u'|');
    }
    return out;
}

class TouchOrderingTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        saved_ = {WorkDept, TableId, TableNo, SessionId, ShopName, QtyHandler, QtyRemark, QtyStockId, Decimals};
        WorkDept = kDept;
        ShopName = "小店";
        Decimals = 2;
        QtyHandler.clear();
        QtyRemark.clear();
        QtyStockId = 0;
        menu()->exec("DELETE FROM 菜单表");
        menu()->exec("DELETE FROM 已点菜单表");
        cash()->exec("DELETE FROM 台面表");
        std::tie(table_, session_) = openTable("8");
        std::tie(other_, otherSession_) = openTable("9");
        TableId = std::int32_t(table_);
        TableNo = "8";
        SessionId = 0;  // the screen takes the occupancy from the table's row
    }
    void TearDown() override {
        w_.reset();
        db::SetWriteHook({});
        UnregisterWindow("Frm触摸点菜");
        std::tie(WorkDept, TableId, TableNo, SessionId, ShopName, QtyHandler, QtyRemark, QtyStockId, Decimals) = saved_;
        WindowTest::TearDown();
    }
    // An occupied table as the touch board leaves it: 满, with its occupancy row.
    std::pair<qint64, qint64> openTable(const QString& no) {
        auto l = lib();
        l->exec("INSERT INTO libtab (台号, 部门) VALUES (?, ?)", {no, kDept});
        const qint64 session = l->lastInsertId();
        auto c = cash();
        c->exec("INSERT INTO 台面表 (台号, 部门, 状态, 库编号) VALUES (?, ?, '满', ?)", {no, kDept, session});
        return {c->lastInsertId(), session};
    }
    // An unconfirmed line entered by another window.
    qint64 addLine(qint64 table, qint64 session, const QString& no, const QString& name) {
        auto m = menu();
        m->exec("INSERT INTO 已点菜单表 (名称, 份数, 单价, 单位, 台号, 收银表序号, 库编号, 输入员, 确认) "
                "VALUES (?, 1, 5, '份', ?, ?, ?, '王', 0)",
                {name, no, table, session});
        return m->lastInsertId();
    }
    Frm触摸点菜& open() {
        w_ = std::make_unique<Frm触摸点菜>();
        w_->clock = [] { return kAt; };
        EXPECT_TRUE(w_->Form_Load());
        EXPECT_TRUE(ui::ShowActive(w_.get()));
        return *w_;
    }
    // A touch on row k (from 0) of the list's page.
    static void touch(Frm触摸点菜& w, ClsSelectMenu& list, int k) {
        const int h = list.LinePitch();
        w.Form_MouseDown(list.OKSX + 1, list.OKSY + (k + 1) * h + h / 2);
    }
    static void order(Frm触摸点菜& w, int row, const QString& qty, QtySeen* seen = nullptr,
                      const QString& handler = {}, const QString& remark = {}) {
        touch(w, w.MenuList, row);
        answerQuantity(qty, seen, handler, remark);
        w.SmartNetXpButton选中->click();
    }
    static QStringList listed(const Frm触摸点菜& w, const std::optional<db::Recordset>& rs) {
        QStringList out;
        if (!rs) return out;
        const int k = rs->fieldIndex("名称");
        for (const auto& row : rs->rows()) out << row[std::size_t(k)].toString();
        return out;
    }
    static QStringList captions(const Frm触摸点菜& w) {
        QStringList out;
        for (const ui::XpButton* b : w.SmartNetXpButton开机)
            out << (b->isHidden() ? "-" : b->caption());
        return out;
    }
    int count(const QString& sql, const db::Params& p = {}) { return menu()->scalar(sql, p).toInt(); }

    std::unique_ptr<Frm触摸点菜> w_;
    qint64 table_ = 0, session_ = 0, other_ = 0, otherSession_ = 0;
    std::tuple<QString, std::int32_t, QString, std::int32_t, QString, QString, QString, std::int32_t, std::int16_t>
        saved_;
};

TEST_F(TouchOrderingTest, TheTableBoardOpensTheScreenByItsClassName) {
    RegisterAreaWindows();
    EXPECT_NE(FindWindow("Frm触摸点菜"), nullptr);
}

// Three dishes ordered by touch, then 落单 Yes: every listed line of the table is confirmed
// with the business name and the table's occupancy, another table's line stays, the screen closes.
TEST_F(TouchOrderingTest, ThreeDishesOrderedAndConfirmedCarryTheTablesOccupancy) {
    const qint64 beer = addDish({.name = "啤酒", .code = "01", .price = 12.5});
    addDish({.name = "可乐", .code = "02", .price = 6});
    const qint64 juice = addDish({.name = "果汁", .code = "03", .price = 8, .stock = 77});
    addDish({.name = "拍黄瓜", .category = "凉菜", .code = "04"});
    AddStockRow({{"编号", 77}, {"名称", "果汁"}, {"仓库", "主仓"}, {"数量", 30}});
    const qint64 earlier = addLine(table_, session_, "8", "花生");
    const qint64 elsewhere = addLine(other_, otherSession_, "9", "瓜子");

    Frm触摸点菜& w = open();
    EXPECT_EQ(w.windowTitle(), "触摸屏点菜");
    EXPECT_EQ(w.Label3->text(), "8台已点菜单");
    EXPECT_EQ(w.Label1->text(), "菜肴分类:凉菜");  // C-凉菜 sorts before C-酒水
    EXPECT_EQ(listed(w, w.Dat已点酒水), QStringList{"花生"});
    w.SmartNetXpButton开机[1]->click();
    EXPECT_EQ(w.Label1->text(), "菜肴分类:酒水");
    EXPECT_EQ(listed(w, w.Dat菜单), QStringList({"啤酒", "可乐", "果汁"}));

    QtySeen seen;
    order(w, 0, "2", &seen, "李", "少冰");
    EXPECT_EQ(seen.title, "啤酒");
    EXPECT_EQ(seen.unit, "瓶");
    EXPECT_EQ(seen.stock, "");
    order(w, 1, "1");
    order(w, 2, "3", &seen);
    EXPECT_EQ(QtyStockId, 77);  // the dish's goods item
    EXPECT_EQ(seen.stock, "<主仓>中余量为:30");
    EXPECT_EQ(listed(w, w.Dat已点酒水), QStringList({"花生", "啤酒", "可乐", "果汁"}));
    EXPECT_EQ(w.OrderedList.OKFirst, 1);
    EXPECT_EQ(w.OrderedList.OKCurIndex, 1);

    // The lines as touch ordering stores them, bound to the table and its occupancy; no 分类代码 or 出品.
    const db::Rows added = menu()->query(
        "SELECT 名称, 份数, 单价, 分类, 单位, 成本, 提成, 折扣, 菜单编号, 台号, 部门, 收银表序号, 库编号, 确认, 打印确认, "
        "输入员, 经办人, 备注, 分类代码, 出品, 统计日期, 日期, 时间 FROM 已点菜单表 WHERE 名称='啤酒'");
    ASSERT_EQ(added.size(), 1u);
    QStringList cells;
    for (const QVariant& v : added.rows[0]) cells << (v.isNull() ? "<null>" : ValueText(v));
    EXPECT_EQ(cells.join('|'), QStringLiteral("啤酒|2|12.5|酒水|瓶|4|5|1|%1|8|大厅|%2|%3|0|1||李|少冰|<null>|<null>|"
                                              "2024-05-10|2024-05-10|21:00:05")
                                   .arg(beer)
                                   .arg(table_)
                                   .arg(session_));
    EXPECT_EQ(count("SELECT 菜单编号 FROM 已点菜单表 WHERE 名称='果汁'"), juice);

    // No: nothing changes.
    ui::ScriptAnswers({ui::Answer::No});
    w.SmartNetXpButton确认->click();
    EXPECT_EQ(count("SELECT count(*) FROM 已点菜单表 WHERE 确认=1"), 0);
    EXPECT_TRUE(w.isVisible());

    ui::ClearShownMessages();
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton确认->click();
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    const ui::ShownMessage& ask = ui::ShownMessages()[0];
    EXPECT_EQ(ask.text, "是否确认当前菜单 ? ");
    EXPECT_EQ(ask.title, "");
    EXPECT_EQ(ask.icon, ui::Icon::Question);
    EXPECT_EQ(ask.buttons, ui::Buttons::YesNo);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);

    // Every line of this table, the earlier window's too; the business name as 输入员.
    const db::Rows done = menu()->query(
        "SELECT 确认, 输入员, 库编号, 统计日期, 日期, 时间 FROM 已点菜单表 WHERE 收银表序号=? ORDER BY 自动编号", {table_});
    ASSERT_EQ(done.size(), 4u);
    for (const auto& r : done.rows) {
        EXPECT_EQ(r[0].toInt(), 1);
        EXPECT_EQ(r[1].toString(), "小店");
        EXPECT_EQ(r[2].toLongLong(), session_);
        EXPECT_EQ(r[3].toString(), BusinessDateAt(kAt));
        EXPECT_EQ(r[4].toString(), "2024-05-10");
        EXPECT_EQ(r[5].toString(), "21:00:05");
    }
    EXPECT_EQ(count("SELECT count(*) FROM 已点菜单表 WHERE 库编号=?", {session_}), 4);
    EXPECT_EQ(count("SELECT 确认 FROM 已点菜单表 WHERE 自动编号=?", {elsewhere}), 0);
    // Confirming by touch takes the stock: 3 果汁 of 30.
    EXPECT_EQ(db::Connection::open(CarDbPath())->scalar("SELECT 数量 FROM 库存表 WHERE 编号=77").toDouble(), 27);
    EXPECT_EQ(count("SELECT count(*) FROM 已点菜单表 WHERE 自动编号=?", {earlier}), 1);
}

// 落单 failing after each of its writes tells it, confirms no line and keeps the screen open;
// then it confirms them all.
TEST_F(TouchOrderingTest, AConfirmationFailingMidwayConfirmsNoLine) {
    ExpectDbErrors();
    addDish({.name = "啤酒", .code = "01"});
    for (const char* name : {"花生", "瓜子", "毛豆"}) addLine(table_, session_, "8", name);
    Frm触摸点菜& w = open();
    const QStringList before = rowsOf(menu(), "已点菜单表");
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(testing::Message() << "failing after write " << n);
        ui::ClearShownMessages();
        db::SetWriteHook([n](int written) {
            if (written == n) throw std::runtime_error("disk gone");
        });
        ui::ScriptAnswers({ui::Answer::Yes});
        w.SmartNetXpButton确认->click();
        db::SetWriteHook({});
        ASSERT_EQ(ui::ShownMessages().size(), 2u);
        EXPECT_EQ(ui::ShownMessages()[1].text, "disk gone");
        EXPECT_EQ(ui::ShownMessages()[1].icon, ui::Icon::Warning);
        EXPECT_EQ(rowsOf(menu(), "已点菜单表"), before);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(listed(w, w.Dat已点酒水), QStringList({"花生", "瓜子", "毛豆"}));
    }
    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton确认->click();
    EXPECT_EQ(count("SELECT count(*) FROM 已点菜单表 WHERE 确认=1 AND 输入员='小店'"), 3);
    EXPECT_FALSE(w.isVisible());
}

// A line that cannot be stored is told and leaves no row; the lists stay as stored.
TEST_F(TouchOrderingTest, AFailedStoreIsToldAndAddsNothing) {
    ExpectDbErrors();
    addDish({.name = "啤酒", .code = "01"});
    addLine(table_, session_, "8", "花生");
    Frm触摸点菜& w = open();
    menu()->exec("CREATE TRIGGER refuse BEFORE INSERT ON 已点菜单表 BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    ui::ClearShownMessages();
    order(w, 0, "2");
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    EXPECT_EQ(ui::ShownMessages()[0].icon, ui::Icon::Warning);
    EXPECT_EQ(count("SELECT count(*) FROM 已点菜单表"), 1);
    EXPECT_EQ(listed(w, w.Dat已点酒水), QStringList{"花生"});

    menu()->exec("DROP TRIGGER refuse");
    order(w, 0, "2");
    EXPECT_EQ(listed(w, w.Dat已点酒水), QStringList({"花生", "啤酒"}));
}

// An invalid dish is refused before the dialog; a cancelled or zero quantity adds
// nothing; empty lists make 选中, 删除 and 落单 do nothing.
TEST_F(TouchOrderingTest, RefusalsAndEmptyListsAddNothing) {
    Frm触摸点菜& w = open();  // no dishes, no lines
    w.SmartNetXpButton选中->click();
    w.SmartNetXpButton删除->click();
    w.SmartNetXpButton确认->click();
    EXPECT_TRUE(ui::ShownMessages().empty());
    EXPECT_TRUE(ui::UnhandledModals().isEmpty());
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.MenuList.drawn().empty());
    EXPECT_TRUE(w.OrderedList.drawn().empty());
    EXPECT_TRUE(w.Shape1->geometry().isEmpty());

    addDish({.name = "旧酒", .code = "01", .valid = false});
    addDish({.name = "啤酒", .code = "02"});
    w_.reset();
    Frm触摸点菜& v = open();
    touch(v, v.MenuList, 0);
    v.SmartNetXpButton选中->click();
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    EXPECT_EQ(ui::ShownMessages()[0].text, "旧酒 无效");
    EXPECT_EQ(ui::ShownMessages()[0].title, "提示");
    EXPECT_EQ(ui::ShownMessages()[0].icon, ui::Icon::Information);
    EXPECT_TRUE(ui::UnhandledModals().isEmpty());  // no quantity dialog
    for (const char* qty : {"", "0"}) {
        SCOPED_TRACE(qty);
        order(v, 1, qty);
    }
    EXPECT_EQ(count("SELECT count(*) FROM 已点菜单表"), 0);
    EXPECT_TRUE(ui::UnhandledModals().isEmpty());
}

// 删除 asks about the highlighted line; No keeps it, Yes deletes it; the list starts again at its first line.
TEST_F(TouchOrderingTest, DeletingTheHighlightedLineAsksFirst) {
    for (const char* name : {"花生", "瓜子", "毛豆"}) addLine(table_, session_, "8", name);
    Frm触摸点菜& w = open();
    touch(w, w.OrderedList, 1);
    EXPECT_EQ(w.OrderedList.OKCurIndex, 2);
    EXPECT_EQ(w.Shape3->text(), w.OrderedList.GetStrName());

    ui::ScriptAnswers({ui::Answer::No});
    w.SmartNetXpButton删除->click();
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    EXPECT_EQ(ui::ShownMessages()[0].text, "是否确定删除已点'瓜子' ? ");
    EXPECT_EQ(ui::ShownMessages()[0].title, "请确认");
    EXPECT_EQ(ui::ShownMessages()[0].icon, ui::Icon::Question);
    EXPECT_EQ(count("SELECT count(*) FROM 已点菜单表"), 3);

    ui::ScriptAnswers({ui::Answer::Yes});
    w.SmartNetXpButton删除->click();
    EXPECT_EQ(listed(w, w.Dat已点酒水), QStringList({"花生", "毛豆"}));
    EXPECT_EQ(w.OrderedList.OKCurIndex, 1);
    EXPECT_EQ(count("SELECT count(*) FROM 已点菜单表 WHERE 名称='瓜子'"), 0);
}

// Paging the ordered list, then an addition: the list shows its first page, first line highlighted.
TEST_F(TouchOrderingTest, AnAdditionShowsTheFirstPageAgain) {
    addDish({.name = "啤酒", .code = "01"});
    for (int i = 1; i <= 20; ++i) addLine(table_, session_, "8", QStringLiteral("菜%1").arg(i));
    Frm触摸点菜& w = open();
    EXPECT_EQ(w.OrderedList.drawn().size(), 18u);  // the heading and 17 rows
    w.SmartNetXpButton下->click();
    EXPECT_EQ(w.OrderedList.OKFirst, 4);
    EXPECT_EQ(w.OrderedList.OKCurIndex, 17);
    EXPECT_EQ(w.OrderedList.drawn()[1].text.section(u' ', 0, 0), "菜4");
    EXPECT_EQ(w.MenuList.OKCurIndex, 1);  // the other list keeps its page
    ASSERT_FALSE(w.MenuList.drawn().empty());

    order(w, 0, "1");
    EXPECT_EQ(w.OrderedList.OKFirst, 1);
    EXPECT_EQ(w.OrderedList.OKCurIndex, 1);
    EXPECT_EQ(w.OrderedList.OKDateNo, 21);
    EXPECT_EQ(w.OrderedList.drawn()[1].text.section(u' ', 0, 0), "菜1");
    EXPECT_EQ(w.Shape3->geometry().top(), ui::TwipsToPixelsY(1800 + w.OrderedList.LinePitch()));
}

// A touch on the heading or right of the current row's text changes nothing; one below a short
// page's last row takes the last record.
TEST_F(TouchOrderingTest, TouchesOutsideTheRowsChangeNothing) {
    for (const char* name : {"啤酒", "可乐", "果汁"}) addDish({.name = name, .code = name});
    Frm触摸点菜& w = open();
    ClsSelectMenu& l = w.MenuList;
    const int h = l.LinePitch();
    touch(w, l, 1);
    ASSERT_EQ(l.OKCurIndex, 2);
    w.Form_MouseDown(l.OKSX + 10, l.OKSY + h / 2);  // the heading
    EXPECT_EQ(l.OKCurIndex, 2);
    w.Form_MouseDown(l.OKSX + l.TextWidth(l.GetStrName()) + 1, l.OKSY + h + h / 2);
    EXPECT_EQ(l.OKCurIndex, 2);
    w.Form_MouseDown(l.OKSX + 10, l.OKSY + 10 * h + h / 2);
    EXPECT_EQ(l.OKCurIndex, 3);
    w.SmartNetXpButton打单->click();
    EXPECT_EQ(count("SELECT count(*) FROM 已点菜单表"), 0);
    EXPECT_TRUE(w.isVisible());
}

// Eleven buttons at most, in 分类代码 order; fewer categories hide the rest; a department
// without categories lists all its dishes.
TEST_F(TouchOrderingTest, CategoryButtonsFollowTheDepartmentsCategories) {
    struct Case {
        int categories;
        QStringList shown;
    };
    auto name = [](int i) { return QStringLiteral("类%1").arg(i, 2, 10, QChar('0')); };
    QStringList eleven;
    for (int i = 1; i <= 11; ++i) eleven << name(i);
    const Case cases[] = {{14, eleven}, {3, QStringList({name(1), name(2), name(3)}) + QStringList(8, "-")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.categories);
        menu()->exec("DELETE FROM 菜单表");
        for (int i = c.categories; i >= 1; --i) addDish({.name = "菜" + name(i), .category = name(i), .code = name(i)});
        addDish({.name = "别处", .category = "类00", .code = "00", .dept = "包房"});
        Frm触摸点菜& w = open();
        EXPECT_EQ(captions(w), c.shown);
        EXPECT_EQ(w.Label1->text(), "菜肴分类:" + name(1));
        w.SmartNetXpButton开机[2]->click();
        EXPECT_EQ(w.Label1->text(), "菜肴分类:" + name(3));
        EXPECT_EQ(listed(w, w.Dat菜单), QStringList{"菜" + name(3)});
        w.SmartNetXpButton开机[10]->click();  // hidden with 3 categories: nothing
        EXPECT_EQ(w.Label1->text(), "菜肴分类:" + name(c.categories > 10 ? 11 : 3));
    }

    menu()->exec("DELETE FROM 菜单表");
    addDish({.name = "别处", .code = "00", .dept = "包房"});
    Frm触摸点菜& w = open();
    EXPECT_EQ(captions(w), QStringList(11, "-"));
    EXPECT_EQ(w.Label1->text(), "菜肴分类:");
    EXPECT_TRUE(listed(w, w.Dat菜单).isEmpty());
}

// Typed keys vanish from Text1, Esc keeps the screen open, 返回 closes it and keeps the lines.
TEST_F(TouchOrderingTest, KeysDoNothingAndReturnKeepsTheLines) {
    addLine(table_, session_, "8", "花生");
    Frm触摸点菜& w = open();
    ui::TypeText(w.Text1, "ab");
    EXPECT_EQ(w.Text1->text(), "");
    ui::PressKey(w.Text1, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    w.SmartNetXpButton返回->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(count("SELECT count(*) FROM 已点菜单表 WHERE NOT 确认"), 1);
}

}  // namespace
