// The sounds the other subsystems ask for, each gated by the flag the player or the device set:
// event sounds, the warning tick, the background loop, and the flags reset at start-up.
#pragma once

#include <string>

#include "app/client_fwd.h"

namespace media {

// Sound can be played at all (no device error, not switched off).
bool SoundOn(const app::Client& c);
// The folder of the phrase voices, ending in "/".
const std::string& PhraseVoiceDir(const app::Client& c);

// An event sound: a wav under the program folder, played once at full volume on the effect
// buffer when the player allows event sounds.
void PlayEffect(app::Client& c, const std::string& underProgram);
// A wav file played once on the effect buffer at the volume (as SetWavVolume takes it),
// whether or not event sounds are allowed.
void PlaySoundFile(app::Client& c, const std::string& file, int volume);
// The program's sound n (1..6, SoundPath) played once at the volume while sound is on.
void PlayProgramSound(app::Client& c, int n, int volume);
// The background loop (sound 1) at full volume while sound is on.
void PlayBackgroundLoop(app::Client& c);
// Stops the music and the effect buffer, each only while it may play.
void StopAllSound(app::Client& c);
// Every run starts with music, event sounds and sound on, the back not repainted.
void ResetSoundFlags(app::Client& c);

}  // namespace media
