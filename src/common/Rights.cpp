#include "common/Rights.h"

#include "common/Paths.h"
#include "common/SharedVars.h"
#include "platform/Log.h"
#include "platform/db/Database.h"

bool IsRightName(const QString& right) {
    for (const char* n : kRightNames)
        if (right == QString::fromUtf8(n)) return true;
    return false;
}

bool GetCashRight(const QString& right) {
    auto c = db::Connection::open(CarDbPath());
    if (!IsRightName(right)) return false;
    // The name is one of the fixed right columns, so it can stand in the statement.
    db::Rows r = c->query(QStringLiteral("SELECT \"%1\" FROM 员工档案 WHERE 编号=?").arg(right), {CurEmployeeId});
    if (r.rows.empty()) return false;
    const QVariant& v = r.rows[0][0];
    return !v.isNull() && v.toLongLong() != 0;
}

// While the staff table is empty the first-use user may keep the system settings, so a new
// installation can enter its first staff member; every other right stays refused.
static bool firstUseMayConfigure(const QString& right) {
    if (!FirstUseLogin || right != QStringLiteral("系统设置")) return false;
    auto c = db::Connection::open(CarDbPath());
    return c->scalar("SELECT count(*) FROM 员工档案").toLongLong() == 0;
}

bool HasRight(const QString& right) {
    try {
        return GetCashRight(right) || firstUseMayConfigure(right);
    } catch (const std::exception& e) {
        qCWarning(lcCommon, "right %s not read, refused: %s", qUtf8Printable(right), e.what());
        return false;  // a right that cannot be read is not held
    }
}

QString RefusalText(const QString& word, bool exclamation) {
    return QStringLiteral("您没有<%1>的权限").arg(word) + (exclamation ? "!" : "");
}
