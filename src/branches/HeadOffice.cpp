/*
 * Reloads the program's settings from disk, all of them or none. check first reads both databases
 * without changing a setting and turns a problem into a message. Only then are the current globals
 * copied and the two loaders run; a throw from either puts the copies back. An empty string means
 * success all the way through.
 */
#include "branches/HeadOffice.h"

#include "common/Paths.h"
#include "common/Positional.h"
#include "common/Settings.h"
#include "common/SharedVars.h"
#include "platform/Log.h"

namespace branches {
namespace {

constexpr int kLocalRows = 7;
constexpr int kBaseRows[] = {22, 24, 26, 27};

// What the reload changes, kept to be put back when it fails midway.
struct Reloaded {
    // The initialisers read the globals, so making a Reloaded takes the snapshot. A further
    // setting changed by the loaders needs a member here and a line in putBack, or a failed reload
    // would leave it changed.
    QString dataRoot = DataRoot, workstation = WorkstationName, warehouse = CurWarehouse;
    Colour back = FormBackColor, grid = GridColor, area = AreaColor, menu = MenuColor, idle = GridIdleColor;
    std::int16_t decimals = Decimals, printRows = SalesPrintRows, fontSize = GridFontSize;
    std::int16_t qty = QtyChars, money = MoneyChars, name = NameChars;

    void putBack() const {
        DataRoot = dataRoot;
        WorkstationName = workstation;
        CurWarehouse = warehouse;
        FormBackColor = back;
        GridColor = grid;
        AreaColor = area;
        MenuColor = menu;
        GridIdleColor = idle;
        Decimals = decimals;
        SalesPrintRows = printRows;
        GridFontSize = fontSize;
        QtyChars = qty;
        MoneyChars = money;
        NameChars = name;
    }
};

QString check() {
    const QString local = LocalDbPath();
    QString root;
    try {
        PositionalTable t(local, "本地参数", "内容");
        if (t.rowCount() < kLocalRows)
            return QStringLiteral("%1的本地参数只有%2行,应有%3行,设置未重新读入!").arg(local).arg(t.rowCount()).arg(kLocalRows);
        root = t.text(1).trimmed();
    } catch (const std::exception& e) {
        qCWarning(lcBranches, "本地参数 of %s not read: %s", qUtf8Printable(local), e.what());
        return QStringLiteral("无法读取%1的本地参数,设置未重新读入!").arg(local);
    }
    // Built from the row just read, because DataRoot still holds the old root. A root of D:/shop
    // gives D:/shop/mdb/car.mdb; an empty row means the program folder.
    const QString car = (root.isEmpty() ? ProgramFolder() : root) + "/mdb/car.mdb";
    if (!FileExists(car)) return QStringLiteral("找不到数据库%1,设置未重新读入!").arg(car);
    try {
        PositionalTable t(car, "基本参数", "内容");
        for (int row : kBaseRows) {
            if (row > t.rowCount()) return QStringLiteral("%1的基本参数没有第%2行,设置未重新读入!").arg(car).arg(row);
            try {
                // Called for its exception alone; the number is dropped. The inner try keeps a bad
                // row, which can be named, apart from a table that cannot be read.
                t.strictInt16(row);
            } catch (const std::exception&) {
                return QStringLiteral("%1的基本参数第%2行不是数字,设置未重新读入!").arg(car).arg(row);
            }
        }
    } catch (const std::exception& e) {
        qCWarning(lcBranches, "基本参数 of %s not read: %s", qUtf8Printable(car), e.what());
        return QStringLiteral("无法读取%1的基本参数,设置未重新读入!").arg(car);
    }
    return {};
}

}  // namespace

QString ReloadHeadOfficeSettings() {
    const QString problem = check();
    if (!problem.isEmpty()) return problem;
    // Taken before the first loader: when LoadBaseParams throws, LoadLocalParams has already run.
    // The local rows go first because their data root decides which car.mdb is read next.
    const Reloaded before;
    try {
        LoadLocalParams();
        LoadBaseParams();
    } catch (const std::exception& e) {
        // Changed on disk since the check.
        before.putBack();
        return QStringLiteral("设置未重新读入: %1").arg(QString::fromUtf8(e.what()));
    }
    return {};
}

}  // namespace branches
