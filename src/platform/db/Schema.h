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
//
// A generation is a number from 1 to kMaxGeneration. The builds from before generations (release 0.1
// among them) kept their script's fingerprint in user_version instead: 31 bits of the script's SHA-1,
// written at every start on any file whose user_version is not that fingerprint, the mark left as it
// is. So a marked file whose user_version no generation can be is a file such a build started on: it
// is older, never newer, upgraded as any older file and stamped with the generation again. Only a
// generation above the script's is newer. A fingerprint falls at or below kMaxGeneration about once in
// 200,000 scripts; tests/common/test_earlier_releases.cpp holds every one those builds could write.
#include "platform/db/Database.h"

#include <QString>

namespace db {

// Marks a positional table in a schema script: the line directly above its CREATE TABLE.
inline constexpr const char* kPositionalMarker = "-- @positional";

enum class SchemaResult { UpToDate, Created, Upgraded };

// The system's mark in the header of every file it keeps by generation ("MRVA").
inline constexpr int kApplicationId = 0x4D525641;

// The highest generation a script may have: far more changes than a script will see, far below a
// fingerprint.
inline constexpr int kMaxGeneration = 9999;

// The generation on the script's first line; 0 when it has none.
int ScriptGeneration(const QString& script);

// Whether a file is one the system works on or a backup copy of one; its refusal says which.
enum class FileKind { Live, Backup };

// A file a newer build brought to a later generation than this build's script: it is left as it is.
// Its message names the file, both generations and this build's version (the application's version,
// which the program sets at its start) and tells the person what to install.
class NewerFileError : public Error {
public:
    NewerFileError(const QString& path, int fileGeneration, int buildGeneration, FileKind kind = FileKind::Live);
    int fileGeneration() const { return fileGeneration_; }
    int buildGeneration() const { return buildGeneration_; }

private:
    int fileGeneration_;
    int buildGeneration_;
};

// Throws NewerFileError when the file at path was brought to a later generation than the script's;
// reads the file's header only and writes nothing. A missing file passes. A refusal is logged and its
// words written to standard error here, for a technician at a terminal or reading a log; the caller
// shows them in its box.
void RefuseNewer(const QString& path, const QString& script, FileKind kind = FileKind::Live);

// Throws db::Error naming the file when it cannot be created or upgraded, NewerFileError when it
// is of a later generation; a failed upgrade leaves the file as it was. A file of the system
// without the mark (made before generations) is upgraded and marked; a marked one that a build from
// before generations started on is upgraded and stamped again, and logged (moreva.db, info).
SchemaResult InstallSchema(const QString& path, const QString& script, bool createIfMissing);

}  // namespace db
