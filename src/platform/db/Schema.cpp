#include "platform/db/Schema.h"

#include "platform/Log.h"
#include "platform/db/Database.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <cstdio>
#include <sqlite3.h>

namespace db {
namespace {

QSet<QString> positionalTables(const QString& script) {
    QSet<QString> out;
    static const QRegularExpression re(QStringLiteral("--\\s*@positional\\s*\\n\\s*CREATE\\s+TABLE\\s+(\\S+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    auto it = re.globalMatch(script);
    while (it.hasNext()) out.insert(it.next().captured(1).remove('"').toLower());
    return out;
}

// A statement from sqlite_master, redirected into the attached schema "f".
QString intoAttached(const QString& sql) {
    static const QRegularExpression re(
        QStringLiteral("^\\s*CREATE\\s+(UNIQUE\\s+)?(TABLE|INDEX|TRIGGER)\\s+"), QRegularExpression::CaseInsensitiveOption);
    auto m = re.match(sql);
    if (!m.hasMatch()) return {};
    return sql.left(m.capturedEnd()) + "f." + sql.mid(m.capturedEnd());
}

// How far a file was brought: its mark and its generation, read from the header alone.
struct Stamp {
    int applicationId = 0;
    int generation = 0;
};

Stamp stampOf(Connection& c, const QString& schema) {
    return {c.scalar(QStringLiteral("PRAGMA %1.application_id").arg(schema)).toInt(),
            c.scalar(QStringLiteral("PRAGMA %1.user_version").arg(schema)).toInt()};
}

// What to do with a file of this stamp: nothing, upgrade, or refuse it. EarlierRelease: marked, but
// its user_version is no generation, so a build from before generations started on it.
enum class Verdict { Current, Older, EarlierRelease, Newer };

bool isGeneration(int userVersion) { return userVersion >= 0 && userVersion <= kMaxGeneration; }

Verdict judge(const Stamp& s, int generation, const QString& path) {
    // Without the mark: a file made before generations (its user_version a fingerprint), upgraded and marked.
    if (s.applicationId == 0) return Verdict::Older;
    if (s.applicationId != kApplicationId)
        throw Error(QStringLiteral("数据库文件不是本系统的数据库: %1").arg(path), path);
    if (!isGeneration(s.generation)) return Verdict::EarlierRelease;
    if (s.generation > generation) return Verdict::Newer;
    return s.generation == generation ? Verdict::Current : Verdict::Older;
}

// One pass of arg(), so that nothing in the path is read as a place holder.
QString newerFileText(const QString& path, int fileGeneration, int buildGeneration, FileKind kind) {
    const bool backup = kind == FileKind::Backup;
    return QStringLiteral("%1%2%3(结构版本%4),本工作站的系统(版本%5)只能使用结构版本%6及以前的文件,%7。\n"
                          "请在本工作站安装其他工作站正在使用的版本(在其他工作站上运行 moreva --version "
                          "可以看到是哪个版本),%8。")
        .arg(backup ? QStringLiteral("备份文件") : QStringLiteral("数据库文件"), path,
             backup ? QStringLiteral("由较新版本的系统制作") : QStringLiteral("已由较新版本的系统升级"),
             QString::number(fileGeneration), QCoreApplication::applicationVersion(), QString::number(buildGeneration),
             backup ? QStringLiteral("没有恢复任何文件") : QStringLiteral("没有改动任何文件"),
             backup ? QStringLiteral("再恢复这个备份") : QStringLiteral("然后再启动本系统"));
}

[[noreturn]] void refuse(const QString& path, int fileGeneration, int generation, FileKind kind) {
    NewerFileError e(path, fileGeneration, generation, kind);
    qCWarning(lcDb, "%s: generation %d, this build (%s) knows generation %d at most; refused, nothing changed",
              qUtf8Printable(path), fileGeneration, qUtf8Printable(QCoreApplication::applicationVersion()),
              generation);
    std::fprintf(stderr, "moreva: %s\n", e.message().toUtf8().constData());
    throw e;
}

QStringList columnNames(Connection& c, const QString& table, const QString& schema) {
    QStringList out;
    for (auto& col : c.columns(table, schema)) out << col.name;
    return out;
}

QString uniqueKeyColumn(Connection& c, const QString& table) {
    Rows idx = c.query("SELECT name FROM pragma_index_list(?, 'main') WHERE \"unique\"=1 AND origin='u'", {table});
    for (auto& row : idx.rows) {
        Rows cols = c.query("SELECT name FROM pragma_index_info(?, 'main')", {row[0]});
        if (cols.rows.size() == 1) return cols.rows[0][0].toString();
    }
    return {};
}

// A column just added to a positional table: row n of the file takes the
// shipped row n's value, so per-row settings arrive as shipped, not as one default.
void fillByPosition(Connection& mem, const QString& table, const QString& column) {
    const Rows shipped = mem.query(QStringLiteral("SELECT %1 FROM main.%2 ORDER BY rowid").arg(column, table));
    const Rows have = mem.query(QStringLiteral("SELECT rowid FROM f.%1 ORDER BY rowid").arg(table));
    for (std::size_t i = 0; i < shipped.size() && i < have.size(); ++i)
        mem.exec(QStringLiteral("UPDATE f.%1 SET %2=? WHERE rowid=?").arg(table, column),
                 {shipped.rows[i][0], have.rows[i][0]});
}

bool upgrade(Connection& mem, const QSet<QString>& positional) {
    bool changed = false;
    Rows tables = mem.query(
        "SELECT name, sql FROM main.sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite%' ORDER BY rowid");
    for (auto& t : tables.rows) {
        const QString name = t[0].toString();
        const QString qn = QuotedName(name);
        if (!mem.hasTable(name, "f")) {
            mem.exec(intoAttached(t[1].toString()));
            mem.exec(QStringLiteral("INSERT INTO f.%1 SELECT * FROM main.%1 ORDER BY rowid").arg(qn));
            changed = true;
            continue;
        }
        // Columns a newer build adds go to the end of the table.
        QStringList have = columnNames(mem, name, "f");
        Rows info = mem.query("SELECT name, type, dflt_value FROM pragma_table_info(?, 'main')", {name});
        for (auto& col : info.rows) {
            const QString cn = col[0].toString();
            if (have.contains(cn, Qt::CaseInsensitive)) continue;
            QString def = QuotedName(cn) + ' ' + col[1].toString();
            if (col[1].toString().contains("TEXT", Qt::CaseInsensitive)) def += " COLLATE NOCASE";
            if (!col[2].isNull()) def += " DEFAULT " + col[2].toString();
            mem.exec(QStringLiteral("ALTER TABLE f.%1 ADD COLUMN %2").arg(qn, def));
            if (positional.contains(name.toLower())) fillByPosition(mem, qn, QuotedName(cn));
            changed = true;
        }
        QStringList common;
        for (auto& c : columnNames(mem, name, "main")) common << QuotedName(c);
        const QString cols = common.join(',');
        // Shipped settings rows that the file lacks: keyed rows by their key, positional rows at the end.
        const QString key = uniqueKeyColumn(mem, name);
        if (!key.isEmpty()) {
            mem.exec(QStringLiteral("INSERT INTO f.%1 (%2) SELECT %2 FROM main.%1 WHERE %3 NOT IN "
                                    "(SELECT %3 FROM f.%1 WHERE %3 IS NOT NULL) ORDER BY rowid")
                         .arg(qn, cols, QuotedName(key)));
            changed |= mem.changes() > 0;
        } else if (positional.contains(name.toLower())) {
            qint64 n = mem.scalar(QStringLiteral("SELECT count(*) FROM f.%1").arg(qn)).toLongLong();
            mem.exec(QStringLiteral("INSERT INTO f.%1 (%2) SELECT %2 FROM main.%1 ORDER BY rowid LIMIT -1 OFFSET ?")
                         .arg(qn, cols),
                     {n});
            changed |= mem.changes() > 0;
        }
    }
    Rows idx = mem.query("SELECT name, sql FROM main.sqlite_master WHERE type='index' AND sql IS NOT NULL");
    for (auto& i : idx.rows) {
        if (!mem.query("SELECT 1 FROM f.sqlite_master WHERE type='index' AND name=?", {i[0]}).empty()) continue;
        mem.exec(intoAttached(i[1].toString()));
        changed = true;
    }
    // Triggers last, once their tables hold the shipped rows; one whose text changed is replaced.
    Rows trg = mem.query("SELECT name, sql FROM main.sqlite_master WHERE type='trigger'");
    for (auto& t : trg.rows) {
        const Rows have = mem.query("SELECT sql FROM f.sqlite_master WHERE type='trigger' AND name=?", {t[0]});
        if (!have.empty() && have.rows[0][0].toString() == t[1].toString()) continue;
        if (!have.empty()) mem.exec(QStringLiteral("DROP TRIGGER f.%1").arg(QuotedName(t[0].toString())));
        mem.exec(intoAttached(t[1].toString()));
        changed = true;
    }
    return changed;
}

}  // namespace

int ScriptGeneration(const QString& script) {
    static const QRegularExpression re(QStringLiteral("^\\s*--\\s*generation:\\s*(\\d+)\\s*(\\n|$)"));
    const auto m = re.match(script);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

NewerFileError::NewerFileError(const QString& path, int fileGeneration, int buildGeneration, FileKind kind)
    : Error(newerFileText(path, fileGeneration, buildGeneration, kind), path),
      fileGeneration_(fileGeneration),
      buildGeneration_(buildGeneration) {}

void RefuseNewer(const QString& path, const QString& script, FileKind kind) {
    if (!QFileInfo::exists(path)) return;
    // Read only: a file this build must not touch is not even switched to its journal mode.
    sqlite3* h = nullptr;
    Stamp s;
    bool read = sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    if (read) {
        WaitForLocks(h, BusyTimeout());
        for (auto [pragma, out] : {std::pair{"PRAGMA application_id", &s.applicationId},
                                   std::pair{"PRAGMA user_version", &s.generation}}) {
            sqlite3_stmt* st = nullptr;
            read = read && sqlite3_prepare_v2(h, pragma, -1, &st, nullptr) == SQLITE_OK &&
                   sqlite3_step(st) == SQLITE_ROW;
            if (read) *out = sqlite3_column_int(st, 0);
            sqlite3_finalize(st);
        }
    }
    sqlite3_close_v2(h);
    // A header that cannot be read now is judged again inside the upgrade's transaction; a mark that is
    // not the system's is refused there too.
    const int generation = ScriptGeneration(script);
    if (read && s.applicationId == kApplicationId && judge(s, generation, path) == Verdict::Newer)
        refuse(path, s.generation, generation, kind);
}

SchemaResult InstallSchema(const QString& path, const QString& script, bool createIfMissing) {
    const int generation = ScriptGeneration(script);
    const bool exists = QFileInfo::exists(path);
    if (!exists && !createIfMissing) throw Error(QStringLiteral("找不到数据库文件: %1").arg(path), path);

    if (exists) {
        auto c = Connection::open(path);
        const Stamp s = stampOf(*c, "main");
        const Verdict v = judge(s, generation, path);
        if (v == Verdict::Newer) refuse(path, s.generation, generation, FileKind::Live);
        if (v == Verdict::Current) return SchemaResult::UpToDate;
    }

    // A new file is built under a temporary name and renamed into place only when whole.
    const QString target = exists ? path : path + ".new";
    if (!exists) {
        QFile::remove(target);
        QFile::remove(target + "-journal");
        Connection::create(target);
    }
    try {
        auto mem = Connection::memory();
        mem->execScript(script);
        mem->attach(target, "f");
        bool changed;
        Stamp was;
        Verdict v = Verdict::Older;
        {
            Transaction t(*mem);
            // Judged again under the write lock: another workstation may have upgraded it meanwhile.
            if (exists) {
                was = stampOf(*mem, "f");
                v = judge(was, generation, path);
                if (v == Verdict::Newer) refuse(path, was.generation, generation, FileKind::Live);
                if (v == Verdict::Current) return SchemaResult::UpToDate;
            }
            changed = upgrade(*mem, positionalTables(script));
            mem->exec(QStringLiteral("PRAGMA f.application_id=%1").arg(kApplicationId));
            mem->exec(QStringLiteral("PRAGMA f.user_version=%1").arg(generation));
            t.commit();
        }
        mem->detach("f");
        if (v == Verdict::EarlierRelease)
            qCInfo(lcDb, "%s: a workstation of an earlier release (from before schema generations) started on "
                         "this file (user_version %d); brought back to generation %d",
                   qUtf8Printable(path), was.generation, generation);
        if (!exists) {
            if (!QFile::rename(target, path))
                throw Error(QStringLiteral("无法创建数据库文件: %1").arg(path), path);
            return SchemaResult::Created;
        }
        return changed ? SchemaResult::Upgraded : SchemaResult::UpToDate;
    } catch (const NewerFileError&) {
        throw;
    } catch (const Error& e) {
        if (!exists) QFile::remove(target);
        throw Error(QStringLiteral("数据库文件无法建立或升级: %1 (%2)").arg(path, e.message()), path, e.code());
    }
}

}  // namespace db
