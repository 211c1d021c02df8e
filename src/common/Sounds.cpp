/*
 * Starts each signal's own sound file from the music path.
 */
#include "common/Sounds.h"

#include "common/Paths.h"
#include "platform/sound/Sound.h"

void PlayErrorSound() { PlaySoundAsync(MusicPath("no.WAV")); }
void PlayAlertSound() { PlaySoundAsync(MusicPath("22.WAV")); }
