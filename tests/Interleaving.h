#pragma once
// A writing workstation beside a long reader, shown by what the reader sees rather than by a time.
//
// The reader asks its connection at the start and at the end of each of its runs whether another
// workstation committed meanwhile (ReaderRuns, by the file's data version). A run during which commits
// landed shows the reader's transactions end within the run: a reader holding the file for a whole run
// keeps every commit out until it ends, so the commits it lets through land between its runs only.
// The writer notes its commits in the program folder (NoteCommit), so a run with none inside can tell
// whether the writer was at work beside it at all.
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QThread>
#include <QtGlobal>

#include "platform/db/Database.h"

#include <cstdlib>
#include <string>

// Appends one byte per commit to <home>/commits.
inline void NoteCommit(const QString& home) {
    QFile f(home + "/commits");
    if (f.open(QIODevice::Append)) f.write("c");
}

inline qint64 CommitsNoted(const QString& home) { return QFile(home + "/commits").size(); }

// MOREVA_TEST_TIME_FACTOR (at least 1) stretches every bound below for a slow or busy machine.
inline double TestTimeFactor() {
    const double factor = std::atof(qgetenv("MOREVA_TEST_TIME_FACTOR").constData());
    return factor >= 1 ? factor : 1;
}

// A bound on one commit that only a writer held for a reader's whole run exceeds, on any machine.
inline qint64 BlockBoundMs() { return qint64(10000 * TestTimeFactor()); }

// Polls `done` every millisecond (handling no events) until it holds or BlockBoundMs() has passed;
// false when it never held, for the caller to fail with what it awaited.
template <class Done>
bool WaitUntil(Done done) {
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > BlockBoundMs()) return false;
        QThread::msleep(1);
    }
    return true;
}

// The reader's side: begin() and end() around each run, on the connection the run reads through.
class ReaderRuns {
public:
    explicit ReaderRuns(QString home) : home_(std::move(home)) {}
    void begin(db::Connection& c) {
        version_ = dataVersion(c);
        if (first_ < 0) first_ = CommitsNoted(home_);
    }
    void end(db::Connection& c) {
        inside_ += dataVersion(c) != version_;
        last_ = CommitsNoted(home_);
    }
    // "inside <runs with commits in them> beside <commits while the reader ran>"
    std::string text() const {
        return "inside " + std::to_string(inside_) + " beside " + std::to_string(first_ < 0 ? 0 : last_ - first_);
    }

private:
    static qint64 dataVersion(db::Connection& c) { return c.scalar("PRAGMA data_version").toLongLong(); }
    QString home_;
    qint64 version_ = 0, first_ = -1, last_ = 0;
    int inside_ = 0;
};

// True when the reader's text shows commits landing inside its runs, or too few commits beside it to
// tell (a writer that finished before the reader started proves nothing either way).
inline bool CommitsLandedInsideRuns(const QByteArray& readerOutput) {
    const int at = readerOutput.indexOf("inside ");
    if (at < 0) return false;
    const QList<QByteArray> words = readerOutput.mid(at).split('\n').first().split(' ');
    if (words.size() < 4) return false;
    return words[1].toInt() >= 1 || words[3].toInt() < 5;
}
