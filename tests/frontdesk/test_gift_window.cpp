// The gift window on a fresh program folder: the occupancy's lines with their marks,
// whole lines given away and taken back, portions split off as gift lines, refused
// quantities, lines gone meanwhile, and the widths stored only by leaving with Esc or 返回.
#include "Fixture.h"
#include "TestRows.h"

#include "app/Areas.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/Windows.h"
#include "frontdesk/Frm收银系统.h"
#include "frontdesk/Frm菜单赠送.h"
#include "platform/db/Database.h"
#include "platform/db/JetText.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <set>
#include <tuple>

namespace {

const QString kGive = "回车:确认赠送     ESC:返回     F1:帮助";
const QString kTakeBack = "回车:取消赠送     ESC:返回     F1:帮助";
// Grid column indexes that must have a width above zero; the opening test expects every other
// column to be hidden.
const std::set<int> kShown{2, 3, 4, 5, 7, 8, 10, 14, 19, 20};

// The discount given here is what a line linked to this dish gets back when its gift is cancelled;
// the returned id goes into Line::dish.
qint64 addDish(const QString& name, int discount) {
    auto c = menu();
    c->exec("INSERT INTO 菜单表 (名称, 单价, 单位, 折扣, 部门) VALUES (?, 12.5, '瓶', ?, '大厅')", {name, discount});
    return c->lastInsertId();
}

// The defaults describe one confirmed portion of the occupancy the window opens on. Dish 0 stands
// for a line without a matching dish, and another session makes a line the window must leave out.
struct Line {
    QString name = "可乐";
    double qty = 1;
    int discount = 0;
    qint64 dish = 0;
    bool confirmed = true;
    qint64 session = 41;
};

// A line as order entry would have left it, every column set.
qint64 addLine(const Line& l) {
    auto c = menu();
    // 经办人, 备注, 打印编号 and 提成 are filled on purpose: the split test can then tell that a gift part
    // does not inherit them.
    c->exec("INSERT INTO 已点菜单表 (名称, 份数, 单价, 单位, 分类, 日期, 时间, 输入员, 台号, 确认, 分类代码, 出品, 折扣, "
            "统计日期, 部门, 编号, 成本, 经办人, 备注, 菜单编号, 提成, 打印确认, 打印编号, 收银表序号, 库编号) "
            "VALUES (?, ?, 12.5, '瓶', '饮料', '2024-05-10', '20:15:00', '王', '8', ?, 'C2', '吧台', ?, '2024-05-10', "
            "'大厅', 'K1', 4, '李', '少冰', ?, 5, 1, '0007', 3, ?)",
            {l.name, l.qty, l.confirmed ? 1 : 0, l.discount, l.dish, l.session});
    return c->lastInsertId();
}

// 名称 份数 折扣 确认 of the occupancy's lines, in stored order.
QStringList stored() {
    // Lines of other occupancies are left out, so a test that adds one has to check it by other
    // means.
    QStringList out;
    for (const auto& r :
         menu()->query("SELECT 名称, 份数, 折扣, 确认 FROM 已点菜单表 WHERE 库编号 = 41 ORDER BY 自动编号").rows)
        out << QStringLiteral("%1 %2 %3 %4").arg(r[0].toString(), ValueText(r[1]), ValueText(r[2]), ValueText(r[3]));
    return out;
}

int storedWidth(const QString& slot) {
    // The slot is a column name and cannot be bound as a parameter, so it is put into the
    // statement text; a null width reads as 0.
    return db::Connection::open(LocalDbPath())
        ->scalar(QStringLiteral("SELECT %1 FROM 收银显示宽度表 WHERE 内容='赠送'").arg(slot))
        .toInt();
}

// The portions dialog answers with the text ("" presses Esc); records its heading, prompt and starting text.
void answerPortions(const QString& text, QStringList* seen = nullptr) {
    // The captures are copies because the handler runs later, when the dialog opens. What seen
    // points to must still exist by then.
    ui::OnModal("Frm输入", [=](QDialog* d) {
        auto* box = d->findChild<QLineEdit*>("Text1");
        // Recorded before the text is replaced, so the third entry is the quantity the dialog
        // itself proposed.
        if (seen)
            *seen = {d->findChild<QLabel*>("Label2")->text(), d->findChild<QLabel*>("Label1")->text(), box->text()};
        if (text.isEmpty()) return ui::PressKey(box, Qt::Key_Escape);
        box->setText(text);
        ui::PressKey(box, Qt::Key_Return);
    });
}

// Runs the window on occupancy 41 with two decimals and empty dish and line tables. The window
// reads its occupancy from the shared SessionId, so that is set before a test opens one. The
// fixture owns one window at a time: opening another destroys the previous one, and references to
// it must not be used afterwards.
class GiftWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        saved_ = {SessionId, Decimals, DataChanged};
        SessionId = 41;
        Decimals = 2;
        menu()->exec("DELETE FROM 菜单表");
        menu()->exec("DELETE FROM 已点菜单表");
    }
    void TearDown() override {
        // The window goes first, while the shared variables and the program folder it works with
        // are still in place.
        w_.reset();
        std::tie(SessionId, Decimals, DataChanged) = saved_;
        WindowTest::TearDown();
    }
    // Loads without showing, which is enough for tests that send keys straight to the grid; focus,
    // layout and closing need openShown.
    Frm菜单赠送& open() {
        w_ = std::make_unique<Frm菜单赠送>();
        EXPECT_TRUE(w_->Form_Load());
        return *w_;
    }
    Frm菜单赠送& openShown() {
        open();
        w_->Layout();
        EXPECT_TRUE(ui::ShowActive(w_.get()));
        return *w_;
    }
    static void enter(Frm菜单赠送& w, int row) {
        w.MSFlexGrid1->setRow(row);
        ui::PressKey(w.MSFlexGrid1, Qt::Key_Return);
    }
    // Compared as images because QImage equality looks at the pixels, while QPixmap offers no such
    // comparison.
    static QImage mark(Frm菜单赠送& w, int row) { return w.MSFlexGrid1->cellPicture(row, 14).toImage(); }
    static QImage board(int kind) { return BoardMark(kind).toImage(); }

    std::unique_ptr<Frm菜单赠送> w_;
    std::tuple<std::int32_t, std::int16_t, bool> saved_;
};

}  // namespace

TEST_F(GiftWindowTest, OpensOnTheOccupancysLinesWithMarksPricesAndWidths) {
    addLine({.name = "可乐", .qty = 2, .discount = 0});
    addLine({.name = "别桌", .session = 42});
    addLine({.name = "果盘", .discount = 3, .confirmed = false});
    addLine({.name = "茶", .discount = 1});
    addLine({.name = "怪", .discount = 2});
    // Set beforehand so that the check below proves that opening the window clears it.
    DataChanged = true;
    Frm菜单赠送& w = openShown();

    EXPECT_FALSE(DataChanged);
    EXPECT_EQ(w.windowTitle(), "赠送");
    ASSERT_EQ(w.MSFlexGrid1->rows(), 5);
    const QStringList names{"可乐", "果盘", "茶", "怪"};
    // The mark follows 折扣: 0 shows mark 1, 3 shows mark 3, and both 1 and 2 show mark 2.
    const int kinds[] = {1, 3, 2, 2};
    for (int r = 1; r <= 4; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(w.MSFlexGrid1->textMatrix(r, 2), names[r - 1]);
        EXPECT_EQ(w.MSFlexGrid1->textMatrix(r, 4), "12.50");
        // The cell carries only the picture; the discount number must not show beside it.
        EXPECT_EQ(w.MSFlexGrid1->textMatrix(r, 14), "");
        EXPECT_EQ(mark(w, r), board(kinds[r - 1]));
    }
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(0, 19), "经办人");
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, 19), "李");
    EXPECT_EQ(w.MSFlexGrid1->colAlignmentCode(3), 3);
    EXPECT_EQ(w.MSFlexGrid1->colAlignmentCode(2), 9);

    // The row "赠送": 名称 1800, 份数 700, 单价 1000, 单位 600, 日期 1300, 时间 1000, 台号 800, 折扣 700,
    // 经办人 900, 备注 1500; every other column hidden.
    for (int c = 0; c < w.MSFlexGrid1->cols(); ++c)
        EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(c) > 0, kShown.count(c) == 1) << c;
    EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(4), 1000);
    EXPECT_EQ(w.MSFlexGrid1->colWidthTwips(10), 800);
    // The ten widths listed above add up to 10300, and the window adds 500 to the total.
    EXPECT_EQ(w.gridWidth(), 10300 + 500);

    EXPECT_EQ(w.statusBar()->panelText(1), kGive);
    EXPECT_EQ(w.statusBar()->panel(1)->width(), ui::TwipsToPixelsX(9000));
    EXPECT_EQ(QApplication::focusWidget(), w.MSFlexGrid1);
    // The help follows the selected row. 怪 with discount 2 shares its mark with 茶, yet counts as
    // given away and offers the taking back, while 茶 with discount 1 offers the giving.
    for (auto [row, help] : {std::pair{2, kTakeBack}, {3, kGive}, {4, kTakeBack}}) {
        w.MSFlexGrid1->setRow(row);
        EXPECT_EQ(w.statusBar()->panelText(1), help) << row;
    }

    // Narrow windows are widened; the grid keeps its width, centred.
    w.resize(ui::TwipsToPixelsX(6000), ui::TwipsToPixelsY(7000));
    EXPECT_GE(ui::PixelsToTwipsX(w.width()), 12000);
    EXPECT_EQ(w.MSFlexGrid1->width(), ui::TwipsToPixelsX(w.gridWidth()));
    // Halving whole pixels rounds, so the centres may differ slightly.
    EXPECT_NEAR(w.MSFlexGrid1->x() + w.MSFlexGrid1->width() / 2, w.width() / 2, 2);
}

// The only line belongs to occupancy 42, which leaves just the heading row. Enter and double click
// must then do nothing, without a question and without marking the data as changed.
TEST_F(GiftWindowTest, WithoutLinesNothingHappens) {
    addLine({.session = 42});
    Frm菜单赠送& w = open();
    EXPECT_EQ(w.MSFlexGrid1->rows(), 1);
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(0, 2), "名称");
    ui::PressKey(w.MSFlexGrid1, Qt::Key_Return);
    w.MSFlexGrid1_DblClick();
    EXPECT_TRUE(ui::ShownMessages().empty());
    EXPECT_FALSE(DataChanged);
    EXPECT_EQ(w.statusBar()->panelText(1), "");
}

// A single portion needs a yes or no, never a quantity. Giving away sets 折扣 to 3 whatever it was;
// taking back restores the dish's own discount, so the dish with 1 gives 1 and the missing dish
// 999 gives 0.
TEST_F(GiftWindowTest, OnePortionIsAskedThenGivenAwayOrTakenBack) {
    const qint64 exempt = addDish("茶", 1);
    struct Case {
        int discount;
        qint64 dish;
        ui::Answer answer;
        QString question;
        int after;
    } cases[] = {
        {0, 0, ui::Answer::Yes, "是否确定'可乐' 设置为赠送?", 3},
        {1, 0, ui::Answer::Yes, "是否确定'可乐' 设置为赠送?", 3},
        {0, 0, ui::Answer::None, "是否确定'可乐' 设置为赠送?", 0},  // the default is No
        {3, exempt, ui::Answer::Yes, "是否确定'可乐' 设置为取消赠送?", 1},
        {3, 999, ui::Answer::Yes, "是否确定'可乐' 设置为取消赠送?", 0},  // the dish is gone
        {2, exempt, ui::Answer::Yes, "是否确定'可乐' 设置为取消赠送?", 1},
        {3, exempt, ui::Answer::No, "是否确定'可乐' 设置为取消赠送?", 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(k.discount).arg(k.after).toStdString());
        menu()->exec("DELETE FROM 已点菜单表");
        ui::ClearShownMessages();
        // A line above the one under test shows that only the selected row is changed and that the
        // selection stays on row 2 after the reload.
        addLine({.name = "别的", .qty = 2});
        addLine({.discount = k.discount, .dish = k.dish});
        Frm菜单赠送& w = open();
        // Without a scripted answer the message box falls back to its default button, which the
        // third case expects to be No.
        if (k.answer != ui::Answer::None) ui::ScriptAnswers({k.answer});
        enter(w, 2);
        ASSERT_EQ(ui::ShownMessages().size(), 1u);
        const ui::ShownMessage& m = ui::ShownMessages()[0];
        EXPECT_EQ(m.text, k.question);
        EXPECT_EQ(m.title, "请确认");
        EXPECT_EQ(m.icon, ui::Icon::Question);
        EXPECT_EQ(m.buttons, ui::Buttons::YesNo);
        EXPECT_EQ(stored(), QStringList({"别的 2 0 1", QStringLiteral("可乐 1 %1 1").arg(k.after)}));
        EXPECT_TRUE(DataChanged);  // an answer No counts as done too
        EXPECT_EQ(w.MSFlexGrid1->row(), 2);
        EXPECT_EQ(mark(w, 2), board(k.after == 0 ? 1 : k.after == 3 ? 3 : 2));
        EXPECT_EQ(w.statusBar()->panelText(1), k.after == 3 ? kTakeBack : kGive);
    }
}

TEST_F(GiftWindowTest, SeveralPortionsAreSplitOrGivenWhole) {
    struct Case {
        QString typed;
        QStringList after;
    } cases[] = {
        {"1", {"可乐 2 1 0", "可乐 1 3 0"}},
        {"1.5abc", {"可乐 1.5 1 0", "可乐 1.5 3 0"}},
        {"3", {"可乐 3 3 0"}},
        {"5", {"可乐 3 3 0"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed.toStdString());
        menu()->exec("DELETE FROM 已点菜单表");
        // Not confirmed, so that the split part must copy 确认 as 0 rather than take a fixed value.
        const qint64 id = addLine({.qty = 3, .discount = 1, .confirmed = false});
        Frm菜单赠送& w = open();
        QStringList seen;
        answerPortions(k.typed, &seen);
        ui::PressKey(w.MSFlexGrid1, Qt::Key_Return);
        EXPECT_EQ(seen, QStringList({"可乐", "请输入增送份数", "3"}));
        EXPECT_TRUE(ui::ShownMessages().empty());
        EXPECT_EQ(stored(), k.after);
        EXPECT_TRUE(DataChanged);
        EXPECT_EQ(w.MSFlexGrid1->rows(), int(k.after.size()) + 1);
        if (k.after.size() == 2) {
            // The gift part carries the line's columns, its 确认, 出品 and 打印确认, without handler or remark.
            const QString cols = "名称, 单价, 单位, 分类, 分类代码, 日期, 时间, 输入员, 台号, 统计日期, 部门, 成本, 编号, 菜单编号, "
                                 "收银表序号, 库编号, 确认, 出品, 打印确认";
            const auto rows = menu()->query("SELECT " + cols + " FROM 已点菜单表 ORDER BY 自动编号").rows;
            EXPECT_EQ(rows[1], rows[0]);
            // The gift part is inserted after the original, so it is the line with the higher
            // number.
            const auto gift = menu()->query("SELECT 经办人, 备注, 打印编号, 提成 FROM 已点菜单表 WHERE 自动编号 > ?", {id}).rows;
            EXPECT_TRUE(gift[0][0].isNull());
            EXPECT_TRUE(gift[0][1].isNull());
            EXPECT_TRUE(gift[0][2].isNull());
            EXPECT_EQ(gift[0][3].toInt(), 0);
            EXPECT_EQ(mark(w, 2), board(3));
        }
    }
}

// abc reads as 0 and is refused like 0 and -1, while 1e999 is beyond the range of a double and is
// refused as not a number. Unlike a No to the single portion question, none of these may set
// DataChanged.
TEST_F(GiftWindowTest, AnEmptyOrRefusedQuantityWritesNothing) {
    addLine({.qty = 3, .discount = 0});
    Frm菜单赠送& w = open();
    for (const QString typed : {"", "0", "-1", "abc", "1e999"}) {
        SCOPED_TRACE(typed.toStdString());
        ui::ClearShownMessages();
        answerPortions(typed);
        ui::PressKey(w.MSFlexGrid1, Qt::Key_Return);
        EXPECT_EQ(stored(), QStringList({"可乐 3 0 1"}));
        EXPECT_FALSE(DataChanged);
        if (typed.isEmpty()) {
            EXPECT_TRUE(ui::ShownMessages().empty());
        } else {
            ASSERT_EQ(ui::ShownMessages().size(), 1u);
            EXPECT_EQ(ui::ShownMessages()[0].text,
                      typed == "1e999" ? "份数必须是数字,请重新输入!" : "份数必须大于0,请重新输入!");
            EXPECT_EQ(ui::ShownMessages()[0].title, "提示");
        }
    }
    EXPECT_TRUE(ui::UnhandledModals().isEmpty());
}

// Taking back several portions asks neither for confirmation nor for a quantity. The line gets its
// dish's discount 1 and stays a line of its own: it is not merged back into the first one.
TEST_F(GiftWindowTest, AGiftOfSeveralPortionsIsTakenBackAtOnce) {
    const qint64 exempt = addDish("可乐", 1);
    addLine({.qty = 1, .discount = 0, .dish = exempt});
    addLine({.qty = 2, .discount = 3, .dish = exempt});  // split off the first earlier
    addLine({.name = "茶", .qty = 1});
    Frm菜单赠送& w = openShown();
    w.MSFlexGrid1->setRow(2);
    w.MSFlexGrid1_DblClick();
    EXPECT_TRUE(ui::ShownMessages().empty());
    // An unanswered portions dialog would be listed here, so an empty list shows that none opened.
    EXPECT_TRUE(ui::UnhandledModals().isEmpty());
    EXPECT_EQ(stored(), QStringList({"可乐 1 0 1", "可乐 2 1 1", "茶 1 0 1"}));
    EXPECT_TRUE(DataChanged);
    EXPECT_EQ(w.MSFlexGrid1->row(), 2);
    EXPECT_EQ(mark(w, 2), board(2));
    EXPECT_EQ(w.statusBar()->panelText(1), kGive);
    EXPECT_EQ(QApplication::focusWidget(), w.MSFlexGrid1);
}

TEST_F(GiftWindowTest, ALineGoneMeanwhileIsNoLongerListed) {
    const qint64 one = addLine({.name = "可乐"});
    const qint64 three = addLine({.name = "果盘", .qty = 3});
    addLine({.name = "茶"});
    Frm菜单赠送& w = open();
    // Deleted behind the window's back: the grid still shows the line, so the question is still
    // asked, and only the reload afterwards drops it.
    menu()->exec("DELETE FROM 已点菜单表 WHERE 自动编号 = ?", {one});
    ui::ScriptAnswers({ui::Answer::Yes});
    enter(w, 1);
    EXPECT_EQ(ui::ShownMessages().size(), 1u);
    ASSERT_EQ(w.MSFlexGrid1->rows(), 3);
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, 2), "果盘");

    menu()->exec("DELETE FROM 已点菜单表 WHERE 自动编号 = ?", {three});
    answerPortions("1");
    enter(w, 1);  // 果盘 is still shown there
    // Still the one question from before: the portions dialog ran, but finding the line gone adds
    // no message.
    EXPECT_EQ(ui::ShownMessages().size(), 1u);
    EXPECT_EQ(stored(), QStringList({"茶 1 0 1"}));
    ASSERT_EQ(w.MSFlexGrid1->rows(), 2);
    EXPECT_EQ(w.MSFlexGrid1->textMatrix(1, 2), "茶");
    EXPECT_TRUE(DataChanged);
}

TEST_F(GiftWindowTest, ADatabaseErrorIsToldAndTheWindowStaysOpen) {
    ExpectDbErrors();
    addLine({});
    Frm菜单赠送& w = open();
    // With the table renamed, both the change and the reload that follows have no table to work
    // on, which leaves the grid with its heading row only.
    menu()->exec("ALTER TABLE 已点菜单表 RENAME TO 已点菜单表_");
    ui::ScriptAnswers({ui::Answer::Yes});
    enter(w, 1);
    // The first message is the question and the second the error; more may follow, hence no exact
    // count.
    ASSERT_GE(ui::ShownMessages().size(), 2u);
    EXPECT_EQ(ui::ShownMessages()[1].icon, ui::Icon::Warning);
    EXPECT_EQ(w.MSFlexGrid1->rows(), 1);
    EXPECT_NE(w.result(), QDialog::Accepted);
    menu()->exec("ALTER TABLE 已点菜单表_ RENAME TO 已点菜单表");
    EXPECT_EQ(stored(), QStringList({"可乐 1 0 1"}));
}

// The three ways out run in turn on the same stored row, each window starting from the widths the
// previous one left: closing by the title bar keeps 1800, Esc stores 2500, and the button stores
// 备注 as 2000.
TEST_F(GiftWindowTest, WidthsAreStoredOnlyByEscOrReturn) {
    addLine({});
    Frm菜单赠送& w = openShown();
    w.MSFlexGrid1->setColWidthTwips(2, 2500);
    w.close();  // the title bar
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(storedWidth("名称"), 1800);

    Frm菜单赠送& esc = openShown();
    EXPECT_EQ(esc.MSFlexGrid1->colWidthTwips(2), 1800);
    esc.MSFlexGrid1->setColWidthTwips(2, 2500);
    ui::PressKey(esc.MSFlexGrid1, Qt::Key_Escape);
    EXPECT_EQ(esc.result(), QDialog::Accepted);
    EXPECT_EQ(storedWidth("名称"), 2500);
    EXPECT_EQ(stored(), QStringList({"可乐 1 0 1"}));
    EXPECT_TRUE(ui::ShownMessages().empty());

    Frm菜单赠送& back = openShown();
    // 名称 was stored as 2500 instead of 1800, so the sum grows by 700.
    EXPECT_EQ(back.gridWidth(), 10300 + 700 + 500);
    back.MSFlexGrid1->setColWidthTwips(20, 2000);
    back.SmartNetXpButton返回->click();
    EXPECT_EQ(back.result(), QDialog::Accepted);
    EXPECT_EQ(storedWidth("备注"), 2000);
    EXPECT_EQ(storedWidth("分类"), 0);  // a slot the window does not show stays
}

TEST_F(GiftWindowTest, TheBoardOpensItByClassName) {
    // OpenWindow finds the window by its class name, so the windows have to be registered first.
    RegisterAreaWindows();
    addLine({});
    bool shown = false;
    // The checks run while OpenWindow is still waiting for the dialog, so the handler must end by
    // closing it. The flag proves that the handler ran at all.
    ui::OnModal("Frm菜单赠送", [&](QDialog* d) {
        shown = true;
        auto& w = *static_cast<Frm菜单赠送*>(d);
        EXPECT_EQ(w.MSFlexGrid1->rows(), 2);
        EXPECT_GE(w.width(), ui::TwipsToPixelsX(12000));
        ui::PressKey(d, Qt::Key_Escape);  // the grid has the focus
    });
    EXPECT_TRUE(OpenWindow("Frm菜单赠送", "赠送"));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(ui::UnhandledModals().isEmpty());
}
