// Sound: wav effects and the background loop on one effect buffer, a wav buffer per seat
// channel, mp3 voices on four channels, and the music performance that is set up but never
// plays. The callers test the flag that gates each sound; these routines only clear g_bSound
// where a device error says sound cannot be used.
#pragma once

#include <string>

#include "app/client_fwd.h"

namespace media {

// The seat channels and mp3 channels are the seat's place relative to the own seat.
inline constexpr int kSeatChannels = 4;
// Full volume for SetWavVolume; every caller of PlayWav sets it right after.
inline constexpr int kFullWavVolume = 3000;
// Seat channel sounds play 8 dB down.
inline constexpr int kChannelWavVolume = -800;

// The six wav paths SoundPath(1..6) under the program folder's common music folder, and the
// folders of the game's sounds (g_GameSoundDir) and of the phrase voices (g_PkSoundDir).
void InitSoundFiles(app::Client& c);
// Opens the sound device; a failure clears g_bSound.
void InitDirectSound(app::Client& c);
// Plays a wav file on the effect buffer, once when loop is 0, repeatedly otherwise, ending
// whatever the buffer played. A file that cannot be loaded leaves the buffer empty and changes
// no flag; a failure to stop or release the old sound clears g_bSound.
void PlayWav(app::Client& c, const std::string& file, int loop);
// The effect buffer's volume: v - 3000 hundredths of a dB for v in 0..3000, else nothing.
void SetWavVolume(app::Client& c, int volume);
// Stops and rewinds the effect buffer.
void StopWav(app::Client& c);
// Plays a wav file once on seat channel 0..3, at -8 dB; failures leave that channel silent.
void PlayChannelWav(app::Client& c, const std::string& file, int channel);

// The mp3 channels. ReleaseMp3 and LoadMp3 work on channel `channel`'s pair of interfaces.
bool ReleaseMp3(app::Client& c, int channel);
bool LoadMp3(app::Client& c, const std::string& file, int channel);
// Sets the channel's volume to volume x 40 hundredths of a dB (0 full, -250 silent).
void SetMp3Volume(app::Client& c, int channel, int volume);
// Plays an mp3 file on channel 0..3, replacing the channel's voice; failures are silent.
void PlayMp3(app::Client& c, const std::string& file, int channel, int volume);

// The music performance: set up at start-up, closed again when that fails, stopped at teardown.
void InitMusic(app::Client& c);
void CloseMusic(app::Client& c);
void StopMusic(app::Client& c);

}  // namespace media
