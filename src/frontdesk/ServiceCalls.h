#pragma once
// The rooms' service calls (fuwu in 服务.mdb). The rooms' own terminal system
// adds the rows and writes "服务" into 内容 when a room calls; the front desk
// only reads them and clears 内容 to end a call. No widgets.
#include <QString>
#include <QStringList>
#include <optional>

// What 内容 holds while a room's call is pending.
inline const QString kServiceCallText = QStringLiteral("服务");

// The 房号 of every row whose 内容 is "服务", in stored order (a room may come
// twice). Nothing when 服务.mdb or its table cannot be read (missing, locked,
// another program's shape): the caller may skip the polling without a word.
std::optional<QStringList> PendingServiceCalls();  // on ServiceDbPath()
std::optional<QStringList> PendingServiceCalls(const QString& path);
namespace db { class Connection; }
// The same through a connection the caller keeps on 服务.mdb.
std::optional<QStringList> PendingServiceCalls(db::Connection& service);

// Ends a room's call: 内容 of the first row (in stored order) whose 房号 is the
// room becomes "", whatever it held. False when no row names the room. Throws
// db::Error when the file cannot be written.
bool CancelServiceCall(const QString& roomNo);  // on ServiceDbPath()
bool CancelServiceCall(const QString& path, const QString& roomNo);
