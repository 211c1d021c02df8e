/*
 * Plays WAV files through one shared player and records each request and each Beep call. A request
 * is recorded before any check, so it is listed even when nothing can be played. The list, the
 * counter and the player have no lock, so calls belong on the GUI thread.
 */
#include "platform/sound/Sound.h"

#include "platform/Log.h"

#include <QApplication>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace {
QStringList& played() {
    static QStringList p;
    return p;
}
}  // namespace

const QStringList& PlayedSounds() { return played(); }

void PlaySoundAsync(const QString& wavPath) {
    played() << wavPath;
    if (!QCoreApplication::instance()) return;
    if (!QFileInfo(wavPath).isFile()) {
        qCWarning(lcSound, "%s not found, a beep instead", qUtf8Printable(wavPath));
        QApplication::beep();
        return;
    }
    // One player for the whole program, so a new signal replaces the old one.
    static QSoundEffect* player = [] {
        auto* p = new QSoundEffect(QCoreApplication::instance());
        p->setVolume(0.8f);
        return p;
    }();
    player->stop();
    const QUrl url = QUrl::fromLocalFile(wavPath);
    // Setting the source loads the file, so a repeated sound skips that.
    if (player->source() != url) player->setSource(url);
    player->play();
}

namespace {
int beeps = 0;
}  // namespace

void Beep() {
    ++beeps;
    if (QCoreApplication::instance()) QApplication::beep();
}

int BeepCount() { return beeps; }
