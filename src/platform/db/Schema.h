#pragma once
// Brings a database file to the shape that a schema script describes: a
// missing file is created with the script's tables and shipped rows; an
// existing file keeps every row and only gains the tables, columns and shipped
// settings rows that it lacks. Nothing is ever dropped.
//
// Each script's generation is its first line, "-- generation: N" (schema/*.sql). It must grow by one
// with every change of the script, so that a file remembers how far it was brought and a build
// never takes a file back: the file holds kApplicationId in PRAGMA application_id and the generation
// it was brought to in PRAGMA user_version. tests/common/test_schema_generations.cpp keeps each
// script's hash beside its generation and fails when a script changed without its generation growing.
#include "platform/db/Database.h"

#include <QString>

namespace db {

// Marks a positional table in a schema script: the line directly above its CREATE TABLE.
inline constexpr const char* kPositionalMarker = "-- @positional";

enum class SchemaResult { UpToDate, Created, Upgraded };

// The system's mark in the header of every file it keeps by generation ("MRVA").
inline constexpr int kApplicationId = 0x4D525641;

// The generation on the script's first line; 0 when it has none.
int ScriptGeneration(const QString& script);

// A file a newer build brought to a later generation than this build's script: it is left as it is.
class NewerFileError : public Error {
public:
    explicit NewerFileError(const QString& path);
};

// Throws NewerFileError when the file at path was brought to a later generation than the script's;
// reads the file's header only and writes nothing. A missing file passes.
void RefuseNewer(const QString& path, const QString& script);

// Throws db::Error naming the file when it cannot be created or upgraded, NewerFileError when it
// is of a later generation; a failed upgrade leaves the file as it was. A file of the system
// without the mark (made before generations) is upgraded and marked.
SchemaResult InstallSchema(const QString& path, const QString& script, bool createIfMissing);

}  // namespace db
