/*
 * Prepares a known database and settings before each board test and puts the settings back
 * afterwards. A test adds tables and order lines by SQL, then calls load(), which fixes the
 * window's clock and runs Form_Load on those rows. From there select() drives the grid and
 * listed() reads it. The ids returned by the add helpers are what set() takes to change single
 * columns.
 */
#pragma once
// The table board on a fresh program folder: two departments, three floors, a logged-in cashier.
#include "Fixture.h"
#include "TestRows.h"
#include "common/Convert.h"
#include "common/Paths.h"
#include "common/SharedVars.h"
#include "common/States.h"
#include "common/Windows.h"
#include "frontdesk/Frm收银系统.h"
#include "frontdesk/OrderLines.h"
#include "frontdesk/TableStates.h"
#include "app/Areas.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Twips.h"
#include <QFile>

namespace board_test {

using Board = Frm收银系统;
const QDateTime kNow = QDateTime::fromString("2024-05-10T20:00:00", Qt::ISODate);

class BoardTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Read before the assignments below; the order must match the std::tie in TearDown and the
        // tuple type of saved_.
        saved_ = {Decimals, NetMode, RefreshInterval, CurDept, CurEmployeeId};
        Decimals = 0;
        NetMode = false;
        RefreshInterval = 5000;
        auto c = cash();
        c->exec("DELETE FROM 部门表");
        c->exec("DELETE FROM 楼面名称");
        c->exec("DELETE FROM 台面表");
        c->exec("DELETE FROM 预订表");
        c->exec("INSERT INTO 部门表 (部门, 后缀) VALUES ('大厅', '台')");
        c->exec("INSERT INTO 部门表 (部门, 后缀) VALUES ('包房', '房')");
        // No column list, so the values follow the table's own column order. All three floors go
        // to 大厅; 包房 starts with none.
        for (const char* f : {"一楼", "二楼", "三楼"}) c->exec("INSERT INTO 楼面名称 VALUES ('大厅', ?)", {f});
        menu()->exec("DELETE FROM 已点菜单表");
        CurDept = QStringLiteral("大厅");
        login(true);
    }
    void TearDown() override {
        Board::Instance().hide();
        for (const char* w : {"Frm帐单", "Frm菜单登入", "Frm收银结帐确认", "Frm收银台面编辑", "Frm菜单赠送"}) UnregisterWindow(w);
        std::tie(Decimals, NetMode, RefreshInterval, CurDept, CurEmployeeId) = saved_;
        WindowTest::TearDown();
    }
    // Replaces all employees by one and points CurEmployeeId at the new row, so a second call with
    // false takes away the department right.
    void login(bool switchDept) {
        auto car = db::Connection::open(CarDbPath());
        car->exec("DELETE FROM 员工档案");
        car->exec("INSERT INTO 员工档案 (姓名, 收银操作, 部门切换, 菜单登入) VALUES ('王', 1, ?, 1)", {switchDept ? 1 : 0});
        CurEmployeeId = std::int32_t(car->lastInsertId());
    }
    qint64 addTable(const QString& no, const QString& state = QStringLiteral("空"), const QString& floor = "一楼",
                    const QString& dept = "大厅") {
        auto c = cash();
        c->exec("INSERT INTO 台面表 (台号, 部门, 楼面名称, 状态) VALUES (?, ?, ?, ?)", {no, dept, floor, state});
        return c->lastInsertId();
    }
    void set(qint64 id, const QString& column, const QVariant& v) {
        // A column name cannot be bound as a parameter, so it is pasted into the SQL; the value
        // and id are bound.
        cash()->exec(QStringLiteral("UPDATE 台面表 SET %1 = ? WHERE 编号 = ?").arg(column), {v, id});
    }
    // A banquet of two open tables under one occupancy: the main table lists the sub-table.
    std::pair<qint64, qint64> addBanquet(const QString& mainNo, const QString& subNo, int session) {
        // The main table goes in first because the sub-table stores its id. For "8", "A1", 41,
        // table 8 lists "A1", A1 points back to "8", and both hold 41.
        const qint64 main = addTable(mainNo, "满");
        set(main, "库编号", session);
        set(main, "宴席台面表", subNo);
        const qint64 sub = addTable(subNo, "满");
        set(sub, "库编号", session);
        set(sub, "主台面", mainNo);
        set(sub, "主台面编号", main);
        return {main, sub};
    }
    // The line names no table; only the session number ties it to one. cls is stored in 折扣.
    qint64 addLine(int session, double qty, double price, bool confirmed, int cls) {
        auto m = menu();
        m->exec("INSERT INTO 已点菜单表 (名称, 份数, 单价, 确认, 折扣, 库编号) VALUES ('菜', ?, ?, ?, ?, ?)",
                {qty, price, confirmed ? 1 : 0, cls, session});
        return m->lastInsertId();
    }
    Board& load() {
        Board& w = Board::Instance();
        // Set before Form_Load, so times worked out while loading already use kNow.
        w.clock = [] { return kNow; };
        EXPECT_TRUE(w.Form_Load());
        return w;
    }
    // Selects the list row of the table, as the cashier's click does.
    void select(Board& w, const QString& no) {
        for (int r = 1; r < w.MSFlexGrid1->rows(); ++r) {
            // The cell may carry one character after the number, as the suffix in 8台; the first
            // row that fits is taken.
            if (w.MSFlexGrid1->textMatrix(r, 2).startsWith(no) &&
                w.MSFlexGrid1->textMatrix(r, 2).size() <= no.size() + 1) {
                w.MSFlexGrid1->setRow(r);
                w.ShowSelectedTable();
                return;
            }
        }
        ADD_FAILURE() << "no table " << no.toStdString();
    }
    QStringList listed(Board& w) {
        QStringList nos;
        for (int r = 1; r < w.MSFlexGrid1->rows(); ++r) nos << w.MSFlexGrid1->textMatrix(r, 2);
        return nos;
    }
    std::tuple<std::int16_t, bool, std::int32_t, QString, std::int32_t> saved_;
};

}  // namespace board_test
