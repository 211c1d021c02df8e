/*
 * Reads and writes button positions as plain twips, with no widget involved. Table places live in
 * the shared cash database and landmark places in the workstation's own file, so storing a layout
 * attaches the second to the first and commits both at once. Tables are addressed by 编号, landmarks
 * by their row order.
 */
#include "reception/FloorLayout.h"

#include "common/Paths.h"
#include "frontdesk/TableStates.h"
#include "platform/db/Database.h"

namespace {

constexpr int kGridLeft = 500, kGridTop = 500, kGridWidth = 900, kGridHeight = 600, kGridGap = 100;
constexpr int kGridColumns = 10;

const QString kLocal = QStringLiteral("loc");

}  // namespace

LandmarkPlaces DesignLandmarkPlaces() { return {QPoint(9240, 600), QPoint(9240, 1560), QPoint(9240, 2400)}; }

LandmarkPlaces ReadLandmarkPlaces() {
    LandmarkPlaces places = DesignLandmarkPlaces();
    auto c = db::Connection::open(LocalDbPath());
    const db::Rows r = c->query(QStringLiteral("SELECT XX, YY FROM 导航辅助表 ORDER BY rowid LIMIT ?"), {kLandmarks});
    // Rows that exist replace the design's places one by one; with a single row, the second and
    // third landmarks keep theirs.
    for (std::size_t i = 0; i < r.size(); ++i) places[i] = QPoint(r.rows[i][0].toInt(), r.rows[i][1].toInt());
    return places;
}

QRect GridPlace(int n) {
    return QRect(kGridLeft + (n % kGridColumns) * (kGridWidth + kGridGap),
                 kGridTop + (n / kGridColumns) * (kGridHeight + kGridGap), kGridWidth, kGridHeight);
}

int ResetTablePlaces(const QString& dept) {
    auto c = db::Connection::open(CashDbPath());
    db::Transaction t(*c);
    // The map's order, read inside the transaction so the places go to the tables as they stand now.
    const db::Rows ids = c->query(
        QStringLiteral("SELECT 编号 FROM 台面表 WHERE 部门=? ORDER BY 台号, 编号 LIMIT ?"), {dept, kMapTables});
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const QRect p = GridPlace(int(i));
        c->exec(QStringLiteral("UPDATE 台面表 SET xx=?, yy=?, ww=?, hh=? WHERE 编号=?"),
                {p.x(), p.y(), p.width(), p.height(), ids.rows[i][0]});
    }
    t.commit();
    return int(ids.size());
}

void StoreFloorLayout(const std::vector<TablePlace>& tables, const LandmarkPlaces& landmarks) {
    db::UnitOfWork u(CashDbPath(), {{kLocal, LocalDbPath()}});
    db::Connection& c = u.db();
    // Places beyond the map's buttons are ignored.
    const std::size_t n = std::min<std::size_t>(tables.size(), kMapTables);
    for (std::size_t i = 0; i < n; ++i) {
        const QRect& p = tables[i].place;
        c.exec(QStringLiteral("UPDATE 台面表 SET xx=?, yy=?, ww=?, hh=? WHERE 编号=?"),
               {p.x(), p.y(), p.width(), p.height(), tables[i].id});
    }
    // The same rowid order as in ReadLandmarkPlaces, so landmark i returns to the row it came
    // from; a row that doesn't exist is not added.
    const db::Rows rows =
        c.query(QStringLiteral("SELECT rowid FROM loc.导航辅助表 ORDER BY rowid LIMIT ?"), {kLandmarks});
    for (std::size_t i = 0; i < rows.size(); ++i) {
        c.exec(QStringLiteral("UPDATE loc.导航辅助表 SET XX=?, YY=? WHERE rowid=?"),
               {landmarks[i].x(), landmarks[i].y(), rows.rows[i][0]});
    }
    u.commit();
}
