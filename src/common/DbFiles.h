#pragma once
// The system's database files and their schema scripts.
#include <QString>
#include <vector>

struct DbFileInfo {
    QString fileName;  // as it stands in mdb/
    QString schema;    // embedded script
    bool shared;       // under the data root (else always under the program folder)
};

const std::vector<DbFileInfo>& DbFiles();
QString SchemaScript(const DbFileInfo& f);
// The file of that name in mdb/ (case-blind), or null.
const DbFileInfo* DbFileNamed(const QString& fileName);

// Makes the program folder usable: mdb/ with every database file (a missing
// one is created with its shipped rows, an older one gains what it lacks) and
// the two signal sounds in music/. Throws db::Error naming the file at fault.
// Left-over super-journals of interrupted commits are cleared from mdb/ first. When a newer build
// brought any of the files further (db::NewerFileError) none of them is touched.
void EnsureProgramFolder();
// The shared files under a data root that exist are brought up to date; none is created there.
// Left-over super-journals there are cleared first; a newer one among them leaves all as they are.
void UpgradeSharedFiles(const QString& dataRoot);
// db::NewerFileError when a newer build brought one of the shared files under the data root further.
void RefuseNewerSharedFiles(const QString& dataRoot);
