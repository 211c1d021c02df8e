// The combined customer query, the column chooser and the customer list
// printout on a fresh program folder, each driven through the list or by its
// own buttons.
#include "Fixture.h"

#include "common/SharedVars.h"
#include "common/States.h"
#include "common/Widths.h"
#include "common/Windows.h"
#include "customers/Customers.h"
#include "customers/Frm客户组合查询.h"
#include "customers/Frm客户管理.h"
#include "customers/Frm客户管理打印.h"
#include "customers/Frm客户管理项目选择.h"
#include "platform/print/Printers.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"

#include <QTemporaryDir>

namespace {

namespace crit = customers::crit;

// Exercises three dialogs that talk to their callers through globals: the query turns its fields
// into CustFilter, the chooser turns tick boxes into CustomerWidths, and the printout reads
// LastListFilter and those widths. Cases seed rows or globals, call Form_Load before touching
// controls, press buttons through their click handlers, then compare the globals, the reloaded
// widths or the drawn text. Dialogs opened from within another one are either replaced by a
// registered function or driven by a modal callback, which has to be in place before the click.
const QStringList kOpened{"Frm客户组合查询", "Frm客户类型选择", "Frm客户管理项目选择", "Frm客户管理打印",
                          "Frm客户编辑"};

class CustomerQueryTest : public WindowTest {
protected:
    std::shared_ptr<db::Connection> c;
    void SetUp() override {
        WindowTest::SetUp();
        // Registrations and globals outlive a test case within one process, so leftovers from an
        // earlier case would change which window opens or which filter applies here.
        for (const QString& n : kOpened) UnregisterWindow(n);
        ClearCustomerFilter();
        customers::LastListFilter = {};
        DataChanged = false;
        ShopName.clear();
        c = customers::Open();
        LoadCustomerWidth();
    }
    // The unhandled modals are read before the drivers are cleared, so a dialog nobody drove fails
    // the test that opened it. The connection is let go before the base class tears down.
    void TearDown() override {
        for (const QString& n : kOpened) UnregisterWindow(n);
        EXPECT_TRUE(ui::UnhandledModals().isEmpty()) << ui::UnhandledModals().join(",").toStdString();
        ui::ClearModalDrivers();
        ShopName.clear();
        c.reset();
        WindowTest::TearDown();
    }
    qint64 partner(const QString& name, const QString& source = {}, const QString& note = {}) {
        return customers::AddPartner(*c, {{"客户名称", name}, {"客户来源", source}, {"备注", note}});
    }
    // Positions not named keep a null QString, which compares equal to empty text, so the result
    // can be matched against cleared fields. Indexes must lie in 0 to 12.
    static std::array<QString, 13> filterOf(std::initializer_list<std::pair<int, QString>> set) {
        std::array<QString, 13> f{};
        for (const auto& [i, t] : set) f[std::size_t(i)] = t;
        return f;
    }
};

// ---- the combined query

TEST_F(CustomerQueryTest, CancelKeepsTheCriteriaAfterClearingAndATypePick) {
    const auto before = filterOf({{crit::Name, "甲"}, {crit::Source, "网络"}, {crit::Salesman, "张三"}});
    CustFilter = before;
    // Replaces the real picker and mimics a confirmed choice through the two globals.
    RegisterWindow("Frm客户类型选择", [] {
        CustTypeName = "批发";
        DataChanged = true;
    });
    Frm客户组合查询 w;
    w.Form_Load();
    EXPECT_EQ(w.Text1->text(), "甲");
    EXPECT_EQ(w.DBCombo6->text(), "网络");
    EXPECT_EQ(w.DBCombo1->text(), "张三");
    EXPECT_EQ(w.Text4->text(), "");

    w.SmartNetXpButton全清_Click();
    for (int i = 0; i < 13; ++i) EXPECT_EQ(Frm客户组合查询::fieldText(w.field(i)), "") << i;
    w.Command1_Click();
    EXPECT_EQ(w.Text4->text(), "批发");
    EXPECT_EQ(w.Text1->text(), "");
    w.SmartNetXpButton取消_Click();
    // Clearing touched the form alone. Cancel must also lower the DataChanged that the type pick
    // raised, or a caller would take the cancel for a confirmation.
    EXPECT_EQ(CustFilter, before);
    EXPECT_FALSE(DataChanged);
}

TEST_F(CustomerQueryTest, ConfirmStoresEveryFieldAndACancelledTypePickChangesNothing) {
    CustFilter = filterOf({{crit::TypeName, "零售"}});
    // A cancelled pick leaves an empty name and a lowered flag; 零售 must survive, so the empty name
    // may not be copied into Text4.
    RegisterWindow("Frm客户类型选择", [] {
        CustTypeName.clear();
        DataChanged = false;
    });
    Frm客户组合查询 w;
    w.Form_Load();
    w.Command1_Click();
    EXPECT_EQ(w.Text4->text(), "零售");
    w.Text2->setText("JG");
    w.Text3->setText("O'Hara");
    w.DBCombo10->setText("东门");
    w.SmartNetXpButton确认_Click();
    EXPECT_TRUE(DataChanged);
    // The whole array is compared, so text stored at a wrong index fails too. The quote in O'Hara
    // is kept as typed, without escaping.
    EXPECT_EQ(CustFilter, filterOf({{crit::TypeName, "零售"},
                                    {crit::Abbrev, "JG"},
                                    {crit::Contact, "O'Hara"},
                                    {crit::Market, "东门"}}));
}

TEST_F(CustomerQueryTest, ConfirmWithEveryFieldEmptyListsEveryCustomer) {
    partner("甲");
    partner("乙");
    partner("丙");
    Frm客户管理 list;
    list.Form_Load();
    list.Form_Resize();
    // Narrowing three customers to one first makes the later count of 3 proof that the emptied
    // criteria replaced the quick search.
    list.Text1->setText("乙");
    list.SmartNetXpButton查询_Click();
    ASSERT_EQ(list.listed(), 1);

    RegisterWindow("Frm客户组合查询", [] { Frm客户组合查询::Run(); });
    ui::OnModal("Frm客户组合查询", [](QDialog* d) {
        auto* q = dynamic_cast<Frm客户组合查询*>(d);
        ASSERT_TRUE(q);
        EXPECT_EQ(q->Text1->text(), "乙");  // the quick search's criteria
        q->SmartNetXpButton全清_Click();
        q->SmartNetXpButton确认_Click();
    });
    list.SmartNetXpButton组合搜索_Click();
    EXPECT_TRUE(DataChanged);
    // The extra parentheses keep the comma inside the template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ(CustFilter, (std::array<QString, 13>{}));
    EXPECT_EQ(list.listed(), 3);
}

// ---- the column chooser

TEST_F(CustomerQueryTest, ChooserShowsAndStoresTheWidths) {
    // Covers the three kinds of width: positive is ticked and captioned with its number, zero is
    // unticked with the bare name, and negative disables the box.
    CustomerWidths[std::size_t(0)] = 1200;  // 客户名称
    CustomerWidths[std::size_t(1)] = 0;     // 拼音缩写, hidden
    CustomerWidths[std::size_t(2)] = -7;    // 客户性质, not offered
    CustomerWidths[std::size_t(3)] = 900;   // 客户阶段
    SaveCustomerWidth();
    Frm客户管理项目选择 w;
    w.Form_Load();
    EXPECT_EQ(w.windowTitle(), "项目选择");
    EXPECT_EQ(w.box(0)->text(), "客户名称   1200");
    EXPECT_TRUE(w.box(0)->isChecked());
    EXPECT_FALSE(w.box(1)->isChecked());
    EXPECT_EQ(w.box(1)->text(), "拼音缩写");
    EXPECT_FALSE(w.box(2)->isEnabled());
    EXPECT_EQ(w.box(2)->text(), "客户性质");
    EXPECT_EQ(w.box(8)->objectName(), "Chk电话");

    // Box 1 had width 0 and so has nothing to return to; ticking it gives 1000. Box 3 still
    // remembers 900.
    w.box(1)->setChecked(true);
    w.box(3)->setChecked(false);
    w.box(3)->setChecked(true);  // cleared and ticked again: keeps its width
    w.box(0)->setChecked(false);
    w.SmartNetXpButton确认_Click();
    EXPECT_TRUE(DataChanged);
    // Wiping the widths in memory makes the following checks depend on what was saved. The -7
    // comes back as -200: still negative, but not its old value.
    CustomerWidths.v = {};
    LoadCustomerWidth();
    EXPECT_EQ(CustomerWidths[std::size_t(0)], 0);
    EXPECT_EQ(CustomerWidths[std::size_t(1)], 1000);
    EXPECT_EQ(CustomerWidths[std::size_t(2)], -200);
    EXPECT_EQ(CustomerWidths[std::size_t(3)], 900);
}

TEST_F(CustomerQueryTest, ChooserCancelStoresNothing) {
    CustomerWidths[std::size_t(0)] = 1200;
    SaveCustomerWidth();
    const auto before = CustomerWidths.v;
    // Starting from true tells a flag left alone from one set to false; cancelling the combined
    // query, in contrast, lowers it.
    DataChanged = true;
    Frm客户管理项目选择 w;
    w.Form_Load();
    for (int i = 0; i < 29; ++i) w.box(i)->setChecked(!w.box(i)->isChecked());
    w.SmartNetXpButton取消_Click();
    EXPECT_TRUE(DataChanged);  // left as it was
    EXPECT_EQ(CustomerWidths.v, before);
    CustomerWidths.v = {};
    LoadCustomerWidth();
    EXPECT_EQ(CustomerWidths.v, before);
}

// ---- the printout

TEST_F(CustomerQueryTest, PrintoutFollowsTheListsFilterAndHidesColumns) {
    // B goes in before A so that entry order cannot pass for name order. 丙公司 meets the name
    // criterion 公司 but fails the source criterion 网络.
    partner("B公司", "网络", "备注甲");
    partner("A公司", "网络", "备注乙");
    partner("丙公司", "朋友");
    for (std::size_t i = 0; i < 29; ++i) CustomerWidths[i] = 1500;  // wide enough for one line per cell
    CustomerWidths[std::size_t(6)] = 0;    // 客户来源 hidden in the list
    CustomerWidths[std::size_t(1)] = -50;  // 缩写 not offered: hidden
    customers::LastListFilter.criteria[crit::Name] = "公司";
    customers::LastListFilter.sort = customers::Sort::Name;
    customers::LastListFilter.criteria[crit::Source] = "网络";

    Frm客户管理打印 w;
    w.Form_Load();
    ASSERT_TRUE(w.drawn());
    const QStringList t = w.document().textsOnPage(1);
    EXPECT_EQ(t.count("客户表"), 1);
    EXPECT_TRUE(t.contains("第1页"));
    EXPECT_TRUE(t.contains("客户名称") && t.contains("主联系人"));
    EXPECT_FALSE(t.contains("丙公司"));
    EXPECT_LT(t.indexOf("A公司"), t.indexOf("B公司"));  // the list's order, by name
    // A hidden column must lose both its heading and its values. 客户来源 still filters the rows
    // although its width is 0.
    for (const char* hidden : {"客户来源", "网络", "缩写", "备注", "备注甲", "编号", "会员卡类型"})
        EXPECT_FALSE(t.contains(QString::fromUtf8(hidden))) << hidden;

    // The shop name is read again on redraw and put in front of the title, which stood alone while
    // the name was empty.
    ShopName = "翎岫";
    w.ShowImage();
    EXPECT_TRUE(w.document().textsOnPage(1).contains("翎岫客户表"));
}

TEST_F(CustomerQueryTest, NoCustomerGivesAnEmptyPreviewAndPrintsNothing) {
    partner("甲");
    customers::LastListFilter.criteria[crit::Name] = "没有这个";
    QTemporaryDir dir;
    print::SetPrintFolder(dir.path());
    Frm客户管理打印 w;
    w.Form_Load();
    EXPECT_FALSE(w.drawn());
    EXPECT_TRUE(w.document().isEmpty());
    w.SmartNetXpButton打印_Click();
    // The print folder is a global setting, so it is reset before the temporary directory is
    // removed. The directory itself still exists for the check that no file was written.
    print::SetPrintFolder({});
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(ui::ShownMessages().empty());
}

}  // namespace
