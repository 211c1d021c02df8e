#pragma once
// Where the database files and the program's own files are.
#include <QString>

class QProcessEnvironment;

// The program folder: MOREVA_HOME when set, else the executable's folder when this user may
// write there, else (an installed program) the user's own $XDG_DATA_HOME/moreva.
QString ProgramFolder();
void SetProgramFolder(const QString& folder);  // tests and tools
// The rule of ProgramFolder for an executable's folder and an environment.
QString ProgramFolderFor(const QString& exeFolder, bool exeFolderWritable, const QProcessEnvironment& env);
// Whether the executable's folder can hold the program folder: this user may write it and it is
// not a folder of the system's installed programs (root may write /usr/bin, but it holds no data).
bool ExecutableFolderWritable(const QString& exeFolder);

// The shared files: under DataRoot when it is not empty, else under the program folder.
QString MenuDbPath();
QString MenuDbPathVar();
QString CashDbPath();
QString CardDbPath();
QString ServiceDbPath();
QString LibDbPath();
QString CarDbPath();  // also trims the spaces around DataRoot and stores it back
QString CustomerDbPath();  // customers and suppliers, beside car.mdb
// The workstation's own files, always under the program folder.
QString LocalDbPath();
QString LocalUserDbPath();
QString BackDbPath();
QString BackPicPath();
QString HelpFilePath();
QString MusicPath(const QString& file);

// 1 when a plain file (not a folder, not hidden) matches the path, else 0; never fails.
int FileExists(const QString& path);
// Writes the time of day, quoted, as the one line of base/mdb/start.txt; false on any failure.
bool WriteStartFile(const QString& baseFolder);
