// Sound: the wav effects on one buffer, the background music.
#pragma once

#include <string>

#include "app/client_fwd.h"

namespace media {

// The six wav paths SoundPath(1..6) under the program folder's common music folder.
void InitSoundFiles(app::Client& c);
void InitMusic(app::Client& c);
void InitDirectSound(app::Client& c);
// Plays a wav file on the effect buffer: once when loop is 0, repeatedly otherwise. Any
// failure clears g_bSound.
void PlayWav(app::Client& c, const std::string& file, int loop);
// The effect buffer's volume: v - 3000 hundredths of a dB for v in 0..3000.
void SetWavVolume(app::Client& c, int volume);
void StopWav(app::Client& c);
void StopMusic(app::Client& c);

}  // namespace media
