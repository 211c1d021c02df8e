#pragma once
// The floor map and its layout editor on the board's fresh program folder (departments 大厅
// with seat word 台 and 包房 with 房, no tables), with the places read back from the files.
#include "frontdesk/BoardFixture.h"
#include "frontdesk/TableWrites.h"
#include "platform/db/WriteHook.h"
#include "reception/Frm咨客位置编辑.h"
#include "reception/Frm咨客导航.h"
#include "reception/Frm咨客导航编辑.h"

namespace map_test {

class MapTest : public board_test::BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        savedDayEnd_ = DayEndTime;
        DayEndTime = QTime(0, 0, 0);  // the business date is today's date
        DeptSuffix = QStringLiteral("台");
    }
    void TearDown() override {
        Frm咨客位置编辑::Instance().hide();
        Frm咨客导航::Instance().hide();
        db::SetWriteHook({});
        for (const char* w : {"Frm咨客预订编辑", "Frm咨客预订查询"}) UnregisterWindow(w);
        DayEndTime = savedDayEnd_;
        BoardTest::TearDown();
    }
    qint64 addPlaced(const QString& no, const QRect& place, const QString& dept = "大厅",
                     const QString& state = QStringLiteral("空")) {
        const qint64 id = addTable(no, state, "一楼", dept);
        cash()->exec("UPDATE 台面表 SET xx=?, yy=?, ww=?, hh=?, 类型='散台' WHERE 编号=?",
                     {place.x(), place.y(), place.width(), place.height(), id});
        return id;
    }
    QRect placeOf(qint64 id) {
        const db::Rows r = cash()->query("SELECT xx, yy, ww, hh FROM 台面表 WHERE 编号=?", {id});
        return QRect(r.rows[0][0].toInt(), r.rows[0][1].toInt(), r.rows[0][2].toInt(), r.rows[0][3].toInt());
    }
    // Every table's place and the landmarks' rows, as text, for before/after comparisons.
    QStringList places() {
        QStringList out;
        for (const auto& r : cash()->query("SELECT 台号, xx, yy, ww, hh FROM 台面表 ORDER BY 编号").rows)
            out << QStringLiteral("%1:%2,%3,%4,%5").arg(r[0].toString(), r[1].toString(), r[2].toString(),
                                                        r[3].toString(), r[4].toString());
        for (const QPoint& p : landmarkRows()) out << QStringLiteral("L%1,%2").arg(p.x()).arg(p.y());
        return out;
    }
    std::vector<QPoint> landmarkRows() {
        std::vector<QPoint> out;
        auto local = db::Connection::open(LocalDbPath());
        for (const auto& r : local->query("SELECT XX, YY FROM 导航辅助表 ORDER BY rowid").rows)
            out.emplace_back(r[0].toInt(), r[1].toInt());
        return out;
    }
    QTime savedDayEnd_;
};

}  // namespace map_test
