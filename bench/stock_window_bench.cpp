// The stock window over 20,000 goods items in 3 warehouses (60,000 stock rows):
// the first screen with its count, a keystroke in the 代码 box, and the two
// maintenance commands that touch every row (全部数量清零, 重新设置代码), each
// against the bare SQLite statements on the same rows.
#include "BareFile.h"
#include "BoardData.h"

#include "common/SharedVars.h"
#include "goods/Frm库存查询.h"
#include "goods/StockBulk.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>

#include <optional>

using namespace bench;

namespace {

// Each item n from 0 to 19,999 gets one row per warehouse with the same 编码 (100000 + n), so the
// table holds three rows for each code.
constexpr int kItems = 20000, kWarehouses = 3;
const char* kWarehouse[kWarehouses] = {"总仓", "二仓", "三仓"};
// Names of two to five of these characters, each with its pinyin in 字典.
const char* kChars[] = {"可", "口", "乐", "雪", "碧", "芬", "达", "茶", "水", "啤", "酒", "烟"};
// Paired with kChars by index. kChar is taken from kChars alone, so a character added there needs
// its pinyin at the same place here, or fillStock reads past the end.
const char* kPinyin[] = {"ke", "kou", "le", "xue", "bi", "fen", "da", "cha", "shui", "pi", "jiu", "yan"};
constexpr int kChar = int(std::size(kChars));

// Fills two files: the dictionary rows go into the local one and are committed first, then
// categories, warehouses and stock rows go into the car one under a single transaction, which
// spares a commit per row.
void fillStock() {
    {
        auto local = db::Connection::open(LocalDbPath());
        db::Transaction t(*local);
        for (int i = 0; i < kChar; ++i) {
            // Delete before insert leaves exactly one row per character even if 字典 already held
            // it, so a lookup can only find the pinyin given here.
            local->exec("DELETE FROM 字典 WHERE 字=?", {QString::fromUtf8(kChars[i])});
            local->exec("INSERT INTO 字典 (字, 拼音) VALUES (?, ?)", {QString::fromUtf8(kChars[i]), QString::fromUtf8(kPinyin[i])});
        }
        t.commit();
    }
    auto car = db::Connection::open(CarDbPath());
    db::Transaction t(*car);
    for (int top = 1; top <= 10; ++top) {
        // Codes are padded to four digits, C1-0001 to C1-0010. The stock rows build 分类 and 分类代码
        // from the same patterns with cat = 1 + n % 10, so the two must change together.
        car->exec("INSERT INTO 商品分类 (父代号, 代号, 名称) VALUES ('C1', ?, ?)",
                  {QStringLiteral("C1-%1").arg(top, 4, 10, QChar('0')), QStringLiteral("类%1").arg(top)});
    }
    for (int w = 1; w < kWarehouses; ++w) car->exec("INSERT INTO 仓库表 (仓库) VALUES (?)", {QString::fromUtf8(kWarehouse[w])});
    sqlite3_stmt* st = nullptr;
    // Prepared once on the handle of car, so the 60,000 inserts reuse one statement and fall
    // inside transaction t.
    sqlite3_prepare_v2(car->handle(),
                       "INSERT INTO 库存表 (编码, 型号, 名称, 代码, 单位, 分类, 分类代码, 仓库, 数量, 金额, 成本, 上限, 下限)"
                       " VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)", -1, &st, nullptr);
    const auto text = [&](int i, const QString& s) {
        const QByteArray b = s.toUtf8();
        // b dies when the lambda returns, so SQLite must take its own copy of the bytes.
        sqlite3_bind_text(st, i, b.constData(), b.size(), SQLITE_TRANSIENT);
    };
    for (int w = 0; w < kWarehouses; ++w)
        for (int n = 0; n < kItems; ++n) {
            QString name;
            // For n = 5 the length is 2 + 1 = 3 and the indexes are 5, 2 + 1 = 3 and 1 + 2 = 3,
            // giving 芬雪雪 and, with the number added, 芬雪雪5. The number keeps names of different
            // items apart.
            for (int k = 0, len = 2 + n % 4; k < len; ++k) name += QString::fromUtf8(kChars[(n / (k + 1) + k) % kChar]);
            name += QString::number(n);
            // n in base 26, lowest digit first, wrapping after 17,576 items. The code bcd belongs
            // to n = 1 + 2 * 26 + 3 * 676 = 2081 and to 19657, so six rows over the three
            // warehouses carry it.
            const QString abbrev = QString(QChar('a' + n % 26)) + QChar('a' + (n / 26) % 26) + QChar('a' + (n / 676) % 26);
            const int cat = 1 + n % 10;
            text(1, QString::number(100000 + n));
            text(2, QStringLiteral("M%1").arg(n % 97));
            text(3, name);
            text(4, abbrev);
            text(5, QStringLiteral("个"));
            text(6, QStringLiteral("类%1").arg(cat));
            text(7, QStringLiteral("C1-%1").arg(cat, 4, 10, QChar('0')));
            text(8, QString::fromUtf8(kWarehouse[w]));
            // As 7 and 50 share no factor, any 50 consecutive items take each quantity from 0 to
            // 49 once. A tenth of the rows (0 to 4) therefore lie below the lower limit of 5, and
            // none reaches the upper limit of 60.
            const double qty = (n * 7 + w * 3) % 50;
            sqlite3_bind_double(st, 9, qty);
            sqlite3_bind_double(st, 10, qty * 10);
            sqlite3_bind_double(st, 11, 10);
            sqlite3_bind_double(st, 12, 60);
            sqlite3_bind_double(st, 13, 5);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
    sqlite3_finalize(st);
    t.commit();
}

// Binds strings as text and every other type as a 64-bit integer, so a fractional parameter would
// lose its fraction. The caller owns the statement and must finalize it.
sqlite3_stmt* prepared(sqlite3* db, const QString& sql, const db::Params& params) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr);
    for (int i = 0; i < int(params.size()); ++i) {
        if (params[i].typeId() == QMetaType::QString) {
            const QByteArray b = params[i].toString().toUtf8();
            sqlite3_bind_text(st, i + 1, b.constData(), b.size(), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_int64(st, i + 1, params[i].toLongLong());
        }
    }
    return st;
}

// Bare SQLite: the statement stepped to its end, every column touched.
int bareRows(sqlite3* db, const QString& sql, const db::Params& params) {
    sqlite3_stmt* st = prepared(db, sql, params);
    int rows = 0;
    volatile double sum = 0;
    const int n = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++rows;
        // Asking for the byte count makes SQLite turn numbers into text as well, and the volatile
        // sum keeps the compiler from discarding the values read.
        for (int c = 0; c < n; ++c) sum = sum + sqlite3_column_double(st, c) + sqlite3_column_bytes(st, c);
    }
    sqlite3_finalize(st);
    return rows;
}

// The list's own statements: its first page and, when that is full, its count.
void bareList(sqlite3* db, const goods::StockFilter& f) {
    // Conditions and values come from the window's own filter type. The values must stay in
    // placeholder order, with LIMIT and OFFSET appended last; the count has neither and takes the
    // values unextended.
    const goods::ItemFilter w = f.itemFilter();
    db::Params page = w.values;
    page.push_back(200);
    page.push_back(0);
    const int rows = bareRows(
        db,
        "SELECT 编码, 型号, 名称, 规格, 品牌, 产地, 车型, 数量, 单位, 代码, 颜色, 仓库, Format(成本,'####0.#0') AS 平均价格, "
        "分类, 下限, 上限, 库位, 编号, 分类代码 FROM 库存表" + w.whereClause() + w.orderClause() + " LIMIT ? OFFSET ?",
        page);
    // A page of fewer than 200 rows, read from offset 0, is already the whole result, so its
    // length is the count.
    if (rows == 200) bareRows(db, "SELECT count(*) FROM 库存表" + w.whereClause(), w.values);
}

// Runs f as one transaction that takes the write lock at the start. Without it each UPDATE in f
// would commit by itself and the bare time would mostly measure commits.
void inUnit(sqlite3* db, const std::function<void()>& f) {
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    f();
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    BenchRun run(argc, argv);
    Decimals = 2;
    QtyChars = 7;
    MoneyChars = 10;
    GridFontSize = 10;

    QElapsedTimer gen;
    gen.start();
    fillStock();
    std::printf("%d stock rows generated in %.1f s\n", kItems * kWarehouses, double(gen.elapsed()) / 1000);

    const BareFile bareCar(CarDbPath());
    sqlite3* bare = bareCar.db;
    bool ok = true;
    // A figure must pass both tests: 40 ms under a 50 ms target still fails if bare took 15, since
    // 40 exceeds 30. One failure keeps ok false and makes the exit code 1.
    const auto report = [&](const char* figure, double ours, double bareMs, double target) {
        print(figure, ours, bareMs, target, 2);
        ok = ok && ours < target && ours <= 2 * bareMs;
    };

    Frm库存查询 w;
    w.Form_Load();
    w.show();
    // Handles the events left by showing the window now, so they don't fall into the first timing.
    QApplication::processEvents();
    if (w.listed() != kItems * kWarehouses) std::fprintf(stderr, "the window lists %d rows\n", w.listed());

    {
        const auto [ours, bareMs] = medianPair(
            [&] {
                w.查询();
                // repaint draws at once instead of queueing a paint event, so the drawing counts
                // in the measured time.
                w.MSFlexGrid1->repaint();
            },
            [&] { bareList(bare, w.filter()); });
        report("stock_window_first_screen", ours, bareMs, 150);
    }

    {
        // Each keystroke of typing "bcd" into the 代码 box and taking it back; the slowest counts.
        const std::pair<QString, int> keys[] = {{"b", Qt::Key_B}, {"c", Qt::Key_C}, {"d", Qt::Key_D},
                                                {{}, Qt::Key_Backspace}, {{}, Qt::Key_Backspace}, {{}, Qt::Key_Backspace}};
        // The two maxima are kept separately and may come from different keystrokes.
        double ours = 0, bareMs = 0;
        for (const auto& [typed, key] : keys) {
            // Every run of one key must start from this text. For the key c it is "b": the
            // keystroke leaves "bc", the preparation step records that in f.abbr and puts "b"
            // back.
            const QString before = w.Text2->text();
            goods::StockFilter f;
            std::optional<QKeyEvent> e;
            const auto [keyMs, bareKeyMs] = medianPairAfter(
                [&] {
                    // Only a keystroke changes the box: what it left is the code bare lists.
                    if (w.Text2->text() != before) f.abbr = w.Text2->text();
                    w.Text2->setText(before);
                    // A fresh event for each run, since delivery can change an event's accepted
                    // flag.
                    e.emplace(QEvent::KeyPress, key, Qt::NoModifier, typed);
                },
                [&] {
                    // sendEvent delivers before it returns and leaves ownership with the caller,
                    // so the event can live in the optional.
                    QApplication::sendEvent(w.Text2, &*e);
                    w.MSFlexGrid1->repaint();
                },
                [&] { bareList(bare, f); });
            // The box as the keystroke left it, for the next one.
            w.Text2->setText(f.abbr);
            ours = std::max(ours, keyMs);
            bareMs = std::max(bareMs, bareKeyMs);
        }
        report("stock_window_code_keystroke", ours, bareMs, 50);
    }

    {
        const auto [ours, bareMs] = medianPair([] { goods::ZeroAllStockFigures(); }, [&] {
            inUnit(bare, [&] {
                // The same answer: the counted figures zeroed, the cost and the prices kept.
                sqlite3_exec(bare, "UPDATE 库存表 SET 数量=0, 金额=0, 实际数量=0, 盘盈数=0, 盘盈额=0, 上期结余=0, "
                                   "盘存日期=NULL", nullptr, nullptr, nullptr);
            });
        }, 3);
        report("stock_zero_all_quantities", ours, bareMs, 3000);
    }

    {
        int n = 0;
        // The same statements bare: the listed rows, each character looked up once, each row written.
        const QString localPath = LocalDbPath();
        const auto [ours, bareMs] = medianPair([&] { n = goods::RegenerateCodes({}); }, [&] {
            // Opened and closed inside the timed function, so the bare figure includes both.
            sqlite3* dict = OpenBare(localPath);
            inUnit(bare, [&] {
                // Generated quantities are never negative, so the condition passes all 60,000
                // rows. The loop writes only 代码, which is neither filtered nor sorted on, so the
                // scan it runs under is not disturbed.
                sqlite3_stmt* rows = prepared(bare, "SELECT 编号, 名称 FROM 库存表 WHERE 数量>=0 ORDER BY 编号", {});
                sqlite3_stmt* look = prepared(dict, "SELECT 拼音 FROM 字典 WHERE 字 = ? ORDER BY rowid LIMIT 1", {});
                sqlite3_stmt* write = prepared(bare, "UPDATE 库存表 SET 代码=? WHERE 编号=?", {});
                // With twelve distinct characters at most twelve lookups serve all rows. A
                // character without an entry is kept as an empty string, so it adds nothing and is
                // not looked up again.
                QHash<QChar, QString> seen;
                while (sqlite3_step(rows) == SQLITE_ROW) {
                    const qint64 id = sqlite3_column_int64(rows, 0);
                    const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(rows, 1)));
                    QString code;
                    for (QChar c : name.left(goods::kRegeneratedCharacters)) {
                        // Skips ASCII, here the number ending each name.
                        if (c.unicode() < 0x80) continue;
                        auto it = seen.find(c);
                        if (it == seen.end()) {
                            const QByteArray b = QString(c).toUtf8();
                            sqlite3_bind_text(look, 1, b.constData(), b.size(), SQLITE_TRANSIENT);
                            QString letter;
                            // The letter is taken before the reset, which invalidates the column's
                            // pointer.
                            if (sqlite3_step(look) == SQLITE_ROW) letter = QChar(sqlite3_column_text(look, 0)[0]);
                            sqlite3_reset(look);
                            it = seen.insert(c, letter);
                        }
                        code += *it;
                    }
                    // A five-character name can yield five letters; only the first four are
                    // stored.
                    const QByteArray cb = code.left(4).toUtf8();
                    sqlite3_bind_text(write, 1, cb.constData(), cb.size(), SQLITE_TRANSIENT);
                    sqlite3_bind_int64(write, 2, id);
                    sqlite3_step(write);
                    sqlite3_reset(write);
                }
                sqlite3_finalize(rows);
                sqlite3_finalize(look);
                sqlite3_finalize(write);
            });
            // look was finalized within the unit; sqlite3_close refuses a connection that still
            // has open statements.
            sqlite3_close(dict);
        }, 3);
        if (n != kItems * kWarehouses) std::fprintf(stderr, "codes regenerated for %d rows\n", n);
        report("stock_regenerate_codes", ours, bareMs, 3000);
    }
    return ok ? 0 : 1;
}
