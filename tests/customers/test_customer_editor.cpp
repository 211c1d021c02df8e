// The customer editor on a fresh program folder: its rows (the opener's list,
// or exactly the row CustId names), the opening balance's entry rule and
// form, walking with saves, 添加 with the remembered classification, the
// delete question, the type pick, the address cascade and the keys.
#include "Fixture.h"

#include "common/Paths.h"
#include "common/SharedVars.h"
#include "customers/Customers.h"
#include "customers/Frm客户类型选择.h"
#include "customers/Frm客户编辑.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"

#include <QApplication>

namespace {

using Editor = Frm客户编辑;
using customers::ListFilter;

std::shared_ptr<db::Connection> cust() { return customers::Open(); }

QStringList items(const QComboBox* c) {
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
}

class CustomerEditorTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        DataChanged = false;
        CustId = 0;
        customers::EditorRows.reset();
        a_ = partner({{"客户名称", "甲公司"}, {"登入日期", QDate(2024, 3, 1)}, {"期初金额", 0.5}});
        b_ = partner({{"客户名称", "乙公司"}, {"登入日期", QDate(2024, 3, 2)}, {"客户性质", "批发"},
                      {"客户性质代码", "C1-0001"}, {"客户阶段", "成交"}, {"业务员", "王五"}, {"省地区", "北京市"},
                      {"区县市", "朝阳区"}, {"地区市场", "朝阳市场"}, {"行业类别", "餐饮"}});
        c_ = partner({{"客户名称", "丙公司"}});  // no 登入日期, as the requisition editor adds one
    }
    void TearDown() override {
        customers::EditorRows.reset();
        EXPECT_TRUE(ui::UnhandledModals().isEmpty()) << ui::UnhandledModals().join(",").toStdString();
        ui::ClearModalDrivers();
        WindowTest::TearDown();
    }
    static qint64 partner(const customers::Columns& cols) { return customers::AddPartner(*cust(), cols); }
    static customers::Partner row(qint64 id) { return *customers::ReadPartner(*cust(), id); }
    // The editor opened from a list of every partner, on row id.
    std::unique_ptr<Editor> open(qint64 id, std::optional<ListFilter> list = ListFilter{}) {
        customers::EditorRows = list;
        CustId = std::int32_t(id);
        auto w = std::make_unique<Editor>();
        w->Form_Load();
        return w;
    }
    qint64 a_ = 0, b_ = 0, c_ = 0;
};

TEST_F(CustomerEditorTest, OpenedWithoutAListItShowsExactlyItsRow) {
    ListFilter other;
    other.criteria[customers::crit::Name] = "甲";
    customers::EditorRows = other;
    open(a_, other);  // a list takes its filter; the next opener without one must not see it
    customers::EditorRows.reset();
    auto w = open(b_, std::nullopt);
    EXPECT_EQ(w->windowTitle(), "客户编辑");
    EXPECT_EQ(w->rowIds(), std::vector<qint64>({b_}));
    EXPECT_EQ(w->Text1->text(), "乙公司");
    w->SmartNetXpButton后面_Click();
    EXPECT_EQ(w->shownId(), b_);
    EXPECT_TRUE(DataChanged);
    // A row the list's criteria leave out is still the one shown, and no other is written.
    auto v = open(c_, other);
    EXPECT_EQ(v->shownId(), c_);
    v->Text1->setText("丙公司改");
    v->SmartNetXpButton确认_Click();
    EXPECT_EQ(row(c_).text("客户名称"), "丙公司改");
    EXPECT_EQ(row(a_).text("客户名称"), "甲公司");
}

TEST_F(CustomerEditorTest, TheOpeningBalanceTakesTheNumberFieldRule) {
    const std::pair<const char*, double> taken[] = {{"-1500", -1500}, {"12abc", 12}, {"", 0}, {" .25", 0.25},
                                                    {"0.125", 0.12}, {"-99999999.99", -99999999.99}};
    for (const auto& [typed, want] : taken) {
        auto w = open(a_);
        w->Text17->setText(QString::fromUtf8(typed));
        w->SmartNetXpButton确认_Click();
        EXPECT_TRUE(DataChanged) << typed;
        EXPECT_DOUBLE_EQ(row(a_).number("期初金额"), want) << typed;
    }
    const std::pair<const char*, const char*> refused[] = {
        {"1,000", "期初应收金额必须是数字,请重新输入!"}, {"abc", "期初应收金额必须是数字,请重新输入!"},
        {"-100000000", "期初应收金额不能超过99999999.99,请重新输入!"}};
    for (const auto& [typed, message] : refused) {
        DataChanged = false;
        ui::ClearShownMessages();
        auto w = open(a_);
        w->Text1->setText("不该存");
        w->Text17->setText(QString::fromUtf8(typed));
        w->SmartNetXpButton确认_Click();
        EXPECT_EQ(ui::LastMessage(), QString::fromUtf8(message)) << typed;
        w->SmartNetXpButton后面_Click();
        w->SmartNetXpButton添加_Click();
        EXPECT_FALSE(DataChanged) << typed;
        EXPECT_EQ(row(a_).text("客户名称"), "甲公司") << typed;
        EXPECT_EQ(cust()->scalar("SELECT count(*) FROM 客户表").toInt(), 3);
    }
}

TEST_F(CustomerEditorTest, ShowsAmountsWithoutALeadingZeroAndTodayForAMissingDate) {
    auto w = open(a_);
    EXPECT_EQ(w->Text17->text(), ".5");
    EXPECT_EQ(w->DTPicker1->value(), QDate(2024, 3, 1));
    customers::SavePartner(*cust(), a_, {{"期初金额", -2000.0}});
    w = open(a_);
    EXPECT_EQ(w->Text17->text(), "-2000");
    w = open(c_);
    EXPECT_EQ(w->Text17->text(), "0");
    EXPECT_EQ(w->DTPicker1->value(), QDate::currentDate());
    w->SmartNetXpButton取消_Click();
    EXPECT_TRUE(row(c_).text("登入日期").isEmpty());
    EXPECT_FALSE(DataChanged);
    w = open(c_);
    w->SmartNetXpButton确认_Click();
    EXPECT_EQ(row(c_).date("登入日期"), QDate::currentDate());
}

TEST_F(CustomerEditorTest, EnterInTheOpeningBalanceSavesAndClosesAndEscPutsItBack) {
    customers::EditorRows = ListFilter{};
    CustId = std::int32_t(b_);
    ui::OnModal("Frm客户编辑", [](QDialog* d) {
        auto* w = static_cast<Editor*>(d);
        ui::Window::focusField(w->Text17);
        QApplication::processEvents();
        ui::TypeText(w->Text17, "88");
        ui::PressKey(w->Text17, Qt::Key_Escape);
        EXPECT_EQ(w->Text17->text(), "0");
        EXPECT_EQ(w->statusBar()->panelText(1), "回车:确认     F3:上一项");
        w->Text17->setText("-1500");
        ui::PressKey(w->Text17, Qt::Key_Return);
        EXPECT_FALSE(w->isVisible());
    });
    Editor::Run();
    EXPECT_TRUE(DataChanged);
    EXPECT_DOUBLE_EQ(row(b_).number("期初金额"), -1500);
}

TEST_F(CustomerEditorTest, WalkingSavesEachRowAndStopsAtTheEnds) {
    auto w = open(a_);
    EXPECT_EQ(w->rowIds(), std::vector<qint64>({a_, b_, c_}));
    w->Text3->setText("备注一");
    w->SmartNetXpButton前面_Click();  // the first row: saved, and stays
    EXPECT_EQ(w->shownId(), a_);
    EXPECT_TRUE(DataChanged);
    w->SmartNetXpButton后面_Click();
    w->SmartNetXpButton后面_Click();
    w->Text3->setText("备注三");
    w->SmartNetXpButton后面_Click();  // the last row: saved, and stays
    EXPECT_EQ(w->shownId(), c_);
    EXPECT_EQ(row(a_).text("备注"), "备注一");
    EXPECT_EQ(row(c_).text("备注"), "备注三");
    EXPECT_EQ(row(b_).text("客户性质代码"), "C1-0001");  // written back as shown
    EXPECT_EQ(row(b_).text("地区市场"), "朝阳市场");
}

TEST_F(CustomerEditorTest, AddStoresFirstAndTakesTheClassificationOfTheRowSaved) {
    ListFilter named;
    named.criteria[customers::crit::Name] = "乙";
    auto w = open(b_, named);
    w->DBCombo4->setText("活跃");
    w->SmartNetXpButton添加_Click();
    const qint64 id = w->shownId();
    EXPECT_NE(id, b_);
    EXPECT_EQ(CustId, id);
    EXPECT_TRUE(DataChanged);
    EXPECT_EQ(row(b_).text("客户状态"), "活跃");
    const customers::Partner p = row(id);
    EXPECT_EQ(p.text("客户名称"), "");
    EXPECT_EQ(p.date("登入日期"), QDate::currentDate());
    EXPECT_DOUBLE_EQ(p.number("金额"), 0);
    EXPECT_DOUBLE_EQ(p.number("期初金额"), 0);
    for (const char* col : {"客户性质", "客户性质代码", "客户阶段", "客户状态", "业务员", "省地区", "区县市", "地区市场",
                            "行业类别"})
        EXPECT_EQ(p.text(col), row(b_).text(col)) << col;
    EXPECT_EQ(w->Text1->text(), "");
    // The new row is walked though the list's name leaves it out; its saves go to it alone.
    w->Text1->setText("丁公司");
    w->SmartNetXpButton后面_Click();
    EXPECT_EQ(row(id).text("客户名称"), "丁公司");
    EXPECT_EQ(row(b_).text("客户名称"), "乙公司");
}

TEST_F(CustomerEditorTest, DeleteAsksWithNoAsTheDefaultAndShowsTheRowBefore) {
    auto w = open(c_);
    w->Text1->setText("打错了");
    w->SmartNetXpButton删除_Click();  // No
    ASSERT_EQ(ui::ShownMessages().size(), 1u);
    const auto& m = ui::ShownMessages()[0];
    EXPECT_EQ(m.text, "是否确定删除<丙公司>?");
    EXPECT_EQ(m.title, "删除确认");
    EXPECT_EQ(m.buttons, ui::Buttons::YesNo);
    EXPECT_EQ(m.answer, ui::Answer::No);
    EXPECT_EQ(w->Text1->text(), "丙公司");  // the typing is dropped
    EXPECT_FALSE(DataChanged);
    ui::ScriptAnswers({ui::Answer::Yes});
    w->SmartNetXpButton删除_Click();
    EXPECT_FALSE(customers::ReadPartner(*cust(), c_));
    EXPECT_EQ(w->shownId(), b_);  // the last row went: the one before it
    EXPECT_EQ(w->Text1->text(), "乙公司");
    EXPECT_TRUE(DataChanged);
    // The only row of a set deleted: nothing shown, and nothing written after.
    ui::ScriptAnswers({ui::Answer::Yes});
    auto v = open(a_, std::nullopt);
    v->SmartNetXpButton删除_Click();
    EXPECT_EQ(v->shownId(), 0);
    EXPECT_EQ(v->Text1->text(), "");
    v->SmartNetXpButton确认_Click();
    EXPECT_EQ(cust()->scalar("SELECT count(*) FROM 客户表").toInt(), 1);
}

TEST_F(CustomerEditorTest, ATypePickSetsNameAndKeyAndACancelKeepsTheSavesReported) {
    customers::StoreTypes(*cust(), {{"", "C1", "所有类型"}, {"C1", "C1-0001", "批发"}, {"C1", "C1-0002", "零售"}});
    auto w = open(a_);
    ui::OnModal("Frm客户类型选择", [](QDialog* d) {
        auto* p = static_cast<Frm客户类型选择*>(d);
        p->TreeView1->selectKey("C1-0002");
        p->SmartNetXpButton确认_Click();
    });
    w->Command1_Click();
    EXPECT_EQ(w->Text9->text(), "零售");
    EXPECT_EQ(w->typeCode(), "C1-0002");
    w->Text9->setText("零售户");  // typing changes the name only
    w->SmartNetXpButton后面_Click();
    EXPECT_EQ(row(a_).text("客户性质"), "零售户");
    EXPECT_EQ(row(a_).text("客户性质代码"), "C1-0002");
    // On row 乙 now: a cancelled pick leaves its field, and the save just made is still reported.
    ui::OnModal("Frm客户类型选择", [](QDialog* d) { static_cast<Frm客户类型选择*>(d)->SmartNetXpButton取消_Click(); });
    ui::PressKey(w->Text9, Qt::Key_F12);
    EXPECT_EQ(w->Text9->text(), "批发");
    EXPECT_EQ(w->typeCode(), "C1-0001");
    EXPECT_TRUE(DataChanged);
    // Without a save before it, a cancelled pick reports nothing.
    w = open(a_);
    ui::OnModal("Frm客户类型选择", [](QDialog* d) { static_cast<Frm客户类型选择*>(d)->SmartNetXpButton取消_Click(); });
    w->Command1_Click();
    EXPECT_FALSE(DataChanged);
}

TEST_F(CustomerEditorTest, TheAddressListsNarrowAlongTheCascade) {
    auto w = open(a_);
    EXPECT_EQ(w->DBCombo6->count(), 9);  // no province: every district
    w->DBCombo5->setText("北京市");
    EXPECT_EQ(items(w->DBCombo6), QStringList({"东城区", "西城区", "朝阳区"}));
    w->DBCombo6->setText("朝阳区");
    EXPECT_EQ(items(w->DBCombo10), QStringList({"朝阳市场"}));
    w->DBCombo6->setText("");
    EXPECT_EQ(w->DBCombo10->count(), 5);  // no district: every market
    // A district of another province stays in the field and is stored as it stands.
    w->DBCombo6->setText("浦东新区");
    EXPECT_EQ(w->DBCombo10->count(), 5);
    w->SmartNetXpButton确认_Click();
    EXPECT_EQ(row(a_).text("省地区"), "北京市");
    EXPECT_EQ(row(a_).text("区县市"), "浦东新区");
}

TEST_F(CustomerEditorTest, TheHiddenMemberColumnsAreCarriedThroughASave) {
    customers::SavePartner(*cust(), a_, {{"会员卡编号", "K001"}, {"折扣", 8.5}, {"允许透支", true},
                                         {"会员卡类型", "贵宾会员"}});
    auto w = open(a_);
    EXPECT_FALSE(w->Frame会员信息->isVisibleTo(w.get()));
    w->SmartNetXpButton确认_Click();
    const customers::Partner p = row(a_);
    EXPECT_EQ(p.text("会员卡编号"), "K001");
    EXPECT_DOUBLE_EQ(p.number("折扣"), 8.5);
    EXPECT_TRUE(p.field("允许透支").toBool());
    EXPECT_EQ(p.text("会员卡类型"), "贵宾会员");
}

}  // namespace
