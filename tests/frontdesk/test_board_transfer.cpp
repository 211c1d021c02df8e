/*
 * Drives a table change on the board: the button first asks for confirmation, then a second dialog
 * takes the new number, and the order lines, occupancy number and deposit of table 3 end up on
 * table 9. The refused numbers run first on the same data, so each of them must leave table 3
 * occupied for the move that follows. Both answers have to be armed before the click, because the
 * dialogs open while it is being handled.
 */
#include "BoardFixture.h"

#include <QLabel>

using namespace board_test;

namespace {

// The new number dialog answers with this text; "" presses Esc. Records its prompt.
void typeNumber(const QString& text, QString* prompt = nullptr) {
    ui::OnModal("Frm输入", [text, prompt](QDialog* d) {
        if (prompt) *prompt = d->findChild<QLabel*>("Label1")->text();
        auto* box = d->findChild<QLineEdit*>("Text1");
        if (text.isEmpty()) return ui::PressKey(box, Qt::Key_Escape);
        ui::TypeText(box, text);
        ui::PressKey(box, Qt::Key_Return);
    });
}

}  // namespace

TEST_F(BoardTest, TransferAsksForTheNewNumberAndMovesToAFreeTable) {
    const qint64 three = addTable("3", "满");
    set(three, "库编号", 41);
    set(three, "预付金额", 200);
    addTable("5", "结帐");
    addTable("7", "空", "二楼");
    const qint64 nine = addTable("9");
    addTable("12", "空", "一楼", "包房");
    set(nine, "类型", "包厢");
    set(nine, "路径", R"(\\ktv\nine)");  // a room computer that cannot be reached
    cash()->exec("INSERT INTO 类型表 (类型, 房费单价, 最底消费) VALUES ('包厢', 60, 500)");
    // The successful move ends with BillNo 1002, one above this value, so a number drawn by a
    // refused attempt would show up there.
    menu()->exec("UPDATE 编号参数 SET 内容='1001' WHERE 名称='帐单编号'");
    db::Connection::open(LibDbPath())->exec("INSERT INTO libtab (编号, 台号, 部门) VALUES (41, '3', '大厅')");
    const qint64 line = addLine(41, 1, 20, true, 1);
    Board& w = load();
    w.Chk楼面[1]->setChecked(false);  // 7 stands on a floor the list hides
    w.Chk楼面_Click(1);

    // Refusals: each tells, keeps 3 selected and writes nothing.
    struct Case {
        // 3 and 5 are found but not free; 12 and 7 are free, yet answered like the unknown 99. Esc
        // adds no message, so the question stays the last one shown.
        QString typed, message;
    } cases[] = {{"3", "3不是空台!"}, {"5", "5不是空台!"}, {"99", "99房号错错误!"}, {"12", "12房号错错误!"},
                 {"7", "7房号错错误!"}, {"", ""}};
    for (const Case& k : cases) {
        select(w, "3");
        ui::ClearShownMessages();
        ui::ScriptAnswers({ui::Answer::Yes});
        typeNumber(k.typed);
        w.SmartNetXpButton换台_Click();
        EXPECT_EQ(ui::LastMessage(), k.message.isEmpty() ? "3是否确认换台? " : k.message) << k.typed.toStdString();
        EXPECT_EQ(w.Text2->text(), "3");
        EXPECT_EQ(cash()->scalar("SELECT 状态 FROM 台面表 WHERE 编号=?", {three}).toString(), "满");
    }

    QString prompt;
    ui::ClearShownMessages();
    ui::ScriptAnswers({ui::Answer::Yes});
    typeNumber("9", &prompt);
    w.SmartNetXpButton换台->click();
    ASSERT_FALSE(ui::ShownMessages().empty());
    EXPECT_EQ(ui::ShownMessages().front().text, "3是否确认换台? ");
    EXPECT_EQ(ui::ShownMessages().front().title, "换房确认");
    EXPECT_EQ(prompt, "请输入新房号");
    // The unreachable room computer is only reported: the checks below find the move complete all
    // the same.
    EXPECT_EQ(ui::LastMessage(), "9包房网络断开,不能控制对应包房操作!");
    EXPECT_EQ(w.Text2->text(), "9");
    EXPECT_EQ(TableNo, "9");
    EXPECT_EQ(BillNo, "1002");
    EXPECT_EQ(cash()->scalar("SELECT 状态 || '/' || 库编号 || '/' || 预付金额 FROM 台面表 WHERE 编号=?", {nine}).toString(),
              "满/41/200.0");
    EXPECT_EQ(cash()->scalar("SELECT 状态 FROM 台面表 WHERE 编号=?", {three}).toString(), "空");
    // 收银表序号 holds the row id of the table, so it has to change together with 台号.
    EXPECT_EQ(menu()->scalar("SELECT 台号 || '/' || 收银表序号 FROM 已点菜单表 WHERE 自动编号=?", {line}).toString(),
              "9/" + QString::number(nine));

    // Only an occupied table moves, and only with the right.
    select(w, "3");
    // Table 3 is free now, so not even the question may appear.
    ui::ClearShownMessages();
    w.SmartNetXpButton换台_Click();
    EXPECT_TRUE(ui::ShownMessages().empty());
    db::Connection::open(CarDbPath())->exec("UPDATE 员工档案 SET 收银操作 = 0");
    select(w, "9");
    w.SmartNetXpButton换台_Click();
    EXPECT_EQ(ui::LastMessage(), "您没有<收银操作>的权限");
}
