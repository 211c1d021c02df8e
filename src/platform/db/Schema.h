#pragma once
// Brings a database file to the shape that a schema script describes: a
// missing file is created with the script's tables and shipped rows; an
// existing file keeps every row and only gains the tables, columns and shipped
// settings rows that it lacks. Nothing is ever dropped.
#include <QString>

namespace db {

// Marks a positional table in a schema script: the line directly above its CREATE TABLE.
inline constexpr const char* kPositionalMarker = "-- @positional";

enum class SchemaResult { UpToDate, Created, Upgraded };

// Throws db::Error naming the file when it cannot be created or upgraded; a
// failed upgrade leaves the file as it was.
SchemaResult InstallSchema(const QString& path, const QString& script, bool createIfMissing);

}  // namespace db
