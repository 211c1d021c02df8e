// Every grid that shows whole ordered lines shows only its own columns of 已点菜单表, whatever
// columns the table has gained: the stock a line took (库存行, 库存数量) and a column added
// later never reach a grid, and each grid opens at its first column.
#include "BoardFixture.h"

#include "frontdesk/FrmKTV出品控制.h"
#include "frontdesk/Frm收银当前消费查询.h"
#include "frontdesk/Frm菜单登入.h"
#include "frontdesk/Frm零售.h"

#include <QScrollBar>
#include <set>

namespace board_test {
namespace {

class LineColumnsTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        saved_ = {WorkDept, TableId, TableNo, SessionId, OperatorName, Decimals, GridFontSize};
        WorkDept = CurDept;
        OperatorName = "王";
        Decimals = 2;
        GridFontSize = 9;
    }
    void TearDown() override {
        for (const char* name : {"Frm零售", "FrmKTV出品控制"}) UnregisterWindow(name);
        std::tie(WorkDept, TableId, TableNo, SessionId, OperatorName, Decimals, GridFontSize) = saved_;
        BoardTest::TearDown();
    }
    // A line as the windows list it, with stock taken and the column added later filled.
    void line(qint64 tableId, const QString& tableNo, qint64 session, bool confirmed) {
        menu()->exec("INSERT INTO 已点菜单表 (名称, 份数, 单价, 单位, 分类, 日期, 时间, 台号, 确认, 折扣, 部门, 经办人, 备注, "
                     "收银表序号, 库编号, 打印确认, 库存行, 库存数量, 后加列) VALUES ('宫保鸡丁', 2, 38, '份', '热菜', "
                     "'2024-05-10', '20:00:00', ?, ?, 0, '大厅', '李', '少辣', ?, ?, 0, 7, 2.5, 'x')",
                     {tableNo, confirmed ? 1 : 0, tableId, session});
    }
    std::tuple<QString, std::int32_t, QString, std::int32_t, QString, std::int16_t, std::int16_t> saved_;
};

// The columns a grid binds and those it lets a person see.
struct Seen {
    QStringList bound;
    std::set<QString> visible;
    int scrolled;  // the horizontal scroll as the window opens
};
Seen seen(const ui::FlexGrid* g) {
    Seen s{{}, {}, g->horizontalScrollBar()->value()};
    for (int c = 1; c < g->cols(); ++c) {
        s.bound << g->textMatrix(0, c);
        if (g->colWidthTwips(c) > 0 && !g->isColumnHidden(c)) s.visible.insert(g->textMatrix(0, c));
    }
    return s;
}

}  // namespace

TEST_F(LineColumnsTest, EveryGridOfWholeLinesShowsOnlyItsColumnsAndOpensAtTheFirst) {
    menu()->exec("ALTER TABLE 已点菜单表 ADD COLUMN 后加列 TEXT");
    const qint64 five = addTable("5", "满");
    set(five, "库编号", 41);
    line(five, "5", 41, true);
    line(five, "5", 41, false);  // still open in order entry
    line(0, "零售", 0, false);  // the retail counter's sale

    using Open = std::function<const ui::FlexGrid*(std::vector<std::unique_ptr<QWidget>>&)>;
    const auto shown = [](std::vector<std::unique_ptr<QWidget>>& keep, auto* w) {
        keep.emplace_back(w);
        w->resize(1024, 768);
        EXPECT_TRUE(ui::ShowActive(w));
        return w;
    };
    const struct {
        const char* window;
        Open open;
        std::set<QString> columns;  // what the window shows of a line
    } windows[] = {
        {"Frm收银系统",
         [this](auto&) {
             Board& w = load();
             w.resize(1024, 768);
             EXPECT_TRUE(ui::ShowActive(&w));
             select(w, "5");
             return w.MSFlexGrid2;
         },
         {"名称", "份数", "单价", "单位", "分类", "日期", "时间", "台号", "确认", "折扣", "经办人", "备注"}},
        {"Frm菜单登入",
         [&](auto& keep) {
             TableId = std::int32_t(five), TableNo = "5", SessionId = 41;
             auto* w = new Frm菜单登入;
             EXPECT_TRUE(w->Form_Load());
             w->Layout();
             return shown(keep, w)->MSFlexGrid1;
         },
         {"名称", "份数", "单位", "折扣", "经办人", "备注"}},
        {"Frm零售",
         [&](auto& keep) {
             auto* w = new Frm零售;
             EXPECT_TRUE(w->Form_Load());
             w->Layout();
             return shown(keep, w)->MSFlexGrid1;
         },
         {"名称", "份数", "单位", "折扣", "经办人", "备注"}},
        {"FrmKTV出品控制",
         [&](auto& keep) {
             auto* w = new FrmKTV出品控制;
             w->Form_Load();
             return shown(keep, w)->MSFlexGrid1;
         },
         {"名称", "份数", "单位", "分类", "台号", "备注", "日期", "时间"}},
        {"Frm收银当前消费查询",
         [&](auto& keep) {
             auto* w = new Frm收银当前消费查询;
             w->Form_Load();
             w->Layout();
             return shown(keep, w)->MSFlexGrid1;
         },
         {"名称", "份数", "单价", "单位", "分类", "日期", "时间", "输入员", "台号", "经办人"}},
    };
    for (const auto& k : windows) {
        SCOPED_TRACE(k.window);
        std::vector<std::unique_ptr<QWidget>> keep;
        const ui::FlexGrid* g = k.open(keep);
        ASSERT_GT(g->rows(), 1);  // a line is listed
        const Seen s = seen(g);
        EXPECT_EQ(s.bound.join(u',').toStdString(), OrderedLineColumns().join(u',').toStdString());
        for (const QString& c : s.visible) EXPECT_TRUE(k.columns.count(c)) << c.toStdString() << " shown";
        EXPECT_TRUE(s.visible.count("名称"));
        EXPECT_EQ(s.scrolled, 0);
        EXPECT_EQ(g->columnViewportPosition(2), 0);  // the dish name is the first column a person sees
    }
}

}  // namespace board_test
