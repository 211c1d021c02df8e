#include "platform/db/Database.h"

#include "platform/db/JetText.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace db {

Error::Error(const QString& message, const QString& path, int code)
    : std::runtime_error(message.toStdString()), message_(message), path_(path), code_(code) {}

int Rows::columnIndex(const QString& name) const {
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

namespace {

QString toText(sqlite3_value* v) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

double toNumber(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return double(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return sqlite3_value_double(v);
    case SQLITE_NULL: return 0;
    default: return JetVal(toText(v));
    }
}

void resultText(sqlite3_context* ctx, const QString& s) {
    QByteArray b = s.toUtf8();
    sqlite3_result_text(ctx, b.constData(), b.size(), SQLITE_TRANSIENT);
}

// Format(value, mask): the number masks of the system, also inside queries.
void sqlFormat(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    resultText(ctx, JetFormat(toNumber(argv[0]), toText(argv[1])));
}

// Val(text): the number a text begins with.
void sqlVal(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_result_double(ctx, toNumber(argv[0]));
}

int busyTimeoutMs = kBusyTimeoutMs;

void setup(sqlite3* db, const QString& path) {
    sqlite3_busy_timeout(db, busyTimeoutMs);
    // A double-quoted name that is no column must be an error, never a text value.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_extended_result_codes(db, 1);
    // Rollback journal: WAL needs shared memory, which network folders and
    // attached files across machines do not give.
    const char* pragmas =
        "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; PRAGMA foreign_keys=OFF;";
    char* err = nullptr;
    if (sqlite3_exec(db, pragmas, nullptr, nullptr, &err) != SQLITE_OK) {
        QString msg = QString::fromUtf8(err ? err : "");
        sqlite3_free(err);
        throw Error(QStringLiteral("数据库文件无法使用: %1 (%2)").arg(path, msg), path);
    }
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db, "Format", 2, flags, nullptr, sqlFormat, nullptr, nullptr);
    sqlite3_create_function(db, "Val", 1, flags, nullptr, sqlVal, nullptr, nullptr);
}

}  // namespace

void SetBusyTimeout(int ms) { busyTimeoutMs = ms; }
int BusyTimeout() { return busyTimeoutMs; }

Connection::Connection(sqlite3* db, QString path) : db_(db), path_(std::move(path)) {}

Connection::~Connection() {
    if (db_) sqlite3_close_v2(db_);
}

std::shared_ptr<Connection> Connection::openWith(const QString& path, int flags) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        QString why = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
        if (db) sqlite3_close_v2(db);
        throw Error(QStringLiteral("无法打开数据库文件: %1 (%2)").arg(path, why), path, rc);
    }
    std::shared_ptr<Connection> c(new Connection(db, path));
    setup(db, path);
    return c;
}

std::shared_ptr<Connection> Connection::open(const QString& path) {
    QFileInfo fi(path);
    if (!fi.exists() || !fi.isFile())
        throw Error(QStringLiteral("找不到数据库文件: %1").arg(path), path, SQLITE_CANTOPEN);
    auto c = openWith(path, SQLITE_OPEN_READWRITE);
    // An unreadable or foreign file shows here rather than halfway through a job.
    char* err = nullptr;
    int rc = sqlite3_exec(c->db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        QString msg = QString::fromUtf8(err ? err : "");
        sqlite3_free(err);
        throw Error(QStringLiteral("数据库文件已损坏或不是本系统的数据库: %1 (%2)").arg(path, msg), path, rc);
    }
    return c;
}

std::shared_ptr<Connection> Connection::create(const QString& path) {
    return openWith(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

// Not opened with SQLITE_OPEN_MEMORY: files attached to it would inherit that flag.
std::shared_ptr<Connection> Connection::memory() {
    return openWith(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

void Connection::fail(const QString& what, int rc) const {
    QString msg = QString::fromUtf8(sqlite3_errmsg(db_));
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
        throw Error(QStringLiteral("数据库文件正被其他工作站使用,请稍后再试: %1").arg(path_), path_, rc);
    throw Error(QStringLiteral("数据库操作失败: %1 (%2) [%3]").arg(path_, msg, what), path_, rc);
}

sqlite3_stmt* Connection::prepare(const QString& sql, const Params& params) {
    sqlite3_stmt* st = nullptr;
    QByteArray text = sql.toUtf8();
    int rc = sqlite3_prepare_v2(db_, text.constData(), text.size(), &st, nullptr);
    if (rc != SQLITE_OK) fail(sql, rc);
    if (sqlite3_bind_parameter_count(st) != int(params.size())) {
        sqlite3_finalize(st);
        throw Error(QStringLiteral("数据库操作失败: %1 (参数个数不符) [%2]").arg(path_, sql), path_);
    }
    for (int i = 0; i < int(params.size()); ++i) {
        const QVariant& v = params[std::size_t(i)];
        int b = i + 1;
        if (!v.isValid() || v.isNull()) {
            sqlite3_bind_null(st, b);
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::Bool: sqlite3_bind_int(st, b, v.toBool() ? 1 : 0); break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong: sqlite3_bind_int64(st, b, v.toLongLong()); break;
        case QMetaType::Double:
        case QMetaType::Float: sqlite3_bind_double(st, b, v.toDouble()); break;
        case QMetaType::QDate: {
            QByteArray s = v.toDate().toString("yyyy-MM-dd").toUtf8();
            sqlite3_bind_text(st, b, s.constData(), s.size(), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QTime: {
            QByteArray s = v.toTime().toString("HH:mm:ss").toUtf8();
            sqlite3_bind_text(st, b, s.constData(), s.size(), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDateTime: {
            QByteArray s = v.toDateTime().toString("yyyy-MM-dd HH:mm:ss").toUtf8();
            sqlite3_bind_text(st, b, s.constData(), s.size(), SQLITE_TRANSIENT);
            break;
        }
        default: {
            QByteArray s = v.toString().toUtf8();
            sqlite3_bind_text(st, b, s.constData(), s.size(), SQLITE_TRANSIENT);
        }
        }
    }
    return st;
}

static QVariant columnValue(sqlite3_stmt* st, int i) {
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(st, i));
    case SQLITE_NULL: return QVariant();
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)),
                                   sqlite3_column_bytes(st, i)));
    default:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                          sqlite3_column_bytes(st, i)));
    }
}

void Connection::exec(const QString& sql, const Params& params) {
    sqlite3_stmt* st = prepare(sql, params);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {}
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) fail(sql, rc);
}

void Connection::execScript(const QString& sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        QString msg = QString::fromUtf8(err ? err : "");
        sqlite3_free(err);
        throw Error(QStringLiteral("数据库操作失败: %1 (%2)").arg(path_, msg), path_, rc);
    }
}

Rows Connection::query(const QString& sql, const Params& params) {
    sqlite3_stmt* st = prepare(sql, params);
    Rows r;
    int n = sqlite3_column_count(st);
    for (int i = 0; i < n; ++i) r.columns << QString::fromUtf8(sqlite3_column_name(st, i));
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::vector<QVariant> row;
        row.reserve(std::size_t(n));
        for (int i = 0; i < n; ++i) row.push_back(columnValue(st, i));
        r.rows.push_back(std::move(row));
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) fail(sql, rc);
    return r;
}

QVariant Connection::scalar(const QString& sql, const Params& params) {
    Rows r = query(sql, params);
    if (r.rows.empty() || r.rows[0].empty()) return {};
    return r.rows[0][0];
}

qint64 Connection::lastInsertId() const { return sqlite3_last_insert_rowid(db_); }
int Connection::changes() const { return sqlite3_changes(db_); }
bool Connection::inTransaction() const { return !sqlite3_get_autocommit(db_); }

void Connection::attach(const QString& path, const QString& alias) {
    QFileInfo fi(path);
    if (!fi.exists() || !fi.isFile())
        throw Error(QStringLiteral("找不到数据库文件: %1").arg(path), path, SQLITE_CANTOPEN);
    // The alias is ours, never typed: still keep it to a plain identifier.
    for (QChar ch : alias)
        if (!(ch.isLetterOrNumber() || ch == '_'))
            throw Error(QStringLiteral("数据库别名无效: %1").arg(alias), path);
    exec(QStringLiteral("ATTACH DATABASE ? AS %1").arg(alias), {path});
}

void Connection::detach(const QString& alias) { exec(QStringLiteral("DETACH DATABASE %1").arg(alias)); }

bool Connection::hasTable(const QString& table, const QString& schema) {
    return !query(QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type='table' AND name=? COLLATE NOCASE")
                      .arg(schema),
                  {table})
                .empty();
}

std::vector<ColumnInfo> Connection::columns(const QString& table, const QString& schema) {
    Rows r = query(QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?, ?)"), {table, schema});
    std::vector<ColumnInfo> out;
    for (auto& row : r.rows)
        out.push_back({row[0].toString(), row[1].toString().toUpper(), row[2].toInt() > 0});
    return out;
}

Transaction::Transaction(Connection& c, bool immediate) : c_(c) {
    c_.exec(immediate ? "BEGIN IMMEDIATE" : "BEGIN");
}

Transaction::~Transaction() {
    if (!done_) {
        try {
            c_.exec("ROLLBACK");
        } catch (...) {
        }
    }
}

void Transaction::commit() {
    c_.exec("COMMIT");
    done_ = true;
}

UnitOfWork::UnitOfWork(const QString& mainPath, const std::vector<std::pair<QString, QString>>& attached)
    : c_(Connection::open(mainPath)) {
    for (auto& [alias, path] : attached) c_->attach(path, alias);
    t_ = std::make_unique<Transaction>(*c_, true);
}

UnitOfWork::~UnitOfWork() = default;

void UnitOfWork::commit() { t_->commit(); }

QString ErrorText(const std::exception& e) {
    if (auto* d = dynamic_cast<const Error*>(&e)) return d->message();
    return QString::fromUtf8(e.what());
}

QString JetLikeToSql(const QString& jetPattern) {
    QString out;
    for (QChar ch : jetPattern) {
        if (ch == '*') out += '%';
        else if (ch == '?') out += '_';
        else if (ch == '%' || ch == '_' || ch == '\\') { out += '\\'; out += ch; }
        else out += ch;
    }
    return out;
}

QString ContainsPattern(const QString& text) {
    QString out = "%";
    for (QChar ch : text) {
        if (ch == '%' || ch == '_' || ch == '\\') out += '\\';
        out += ch;
    }
    return out + "%";
}

}  // namespace db
