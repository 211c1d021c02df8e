#pragma once
// Plays a WAV file without holding up the caller. A second sound cuts the one
// still playing; a missing file gives the system's default signal; a machine
// without a sound device stays silent.
#include <QString>
#include <QStringList>

void PlaySoundAsync(const QString& wavPath);
// The files asked for so far, in order, so a test sees which signal came before a message.
const QStringList& PlayedSounds();

// The system's short signal, for a keystroke or paste a box refuses. Counted, so a
// test sees that it was given.
void Beep();
int BeepCount();
