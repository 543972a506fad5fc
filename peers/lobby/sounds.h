// The sounds the stand-in lobby gives its client: the shared "common" folder beside the game's
// folder, with the background loop and event sounds ("music"), the game's own sounds
// ("corvell") and the system sounds and phrase voices ("pk"). Every sound is synthesised here
// as 16-bit PCM wav; the phrase voices are written as wav for the build to encode as mp3.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lobby {

// One tone of a sound: a frequency gliding to `to` (0: steady), with a short attack and a
// decay, panned from -1 (left) to 1 (right) in stereo sounds.
struct Note {
    double hz = 440;
    int ms = 100;
    double gain = 0.5;
    double to = 0;
    double pan = 0;
};

struct Recipe {
    int channels = 1;  // 1 mono, 2 stereo
    int rate = 22050;
    std::vector<Note> notes;  // one after the other
};

// The wav file (RIFF, PCM, 16 bits) of a recipe.
std::vector<std::uint8_t> synthesizeWav(const Recipe& recipe);

struct SoundFile {
    std::string path;  // relative to the common folder, e.g. "music/tishi.wav"
    Recipe recipe;
};

// The phrases that have voices: 1..kVoicedPhrases.
inline constexpr int kVoicedPhrases = 10;

// The wav files of the common folder.
std::vector<SoundFile> commonWavs();
// The phrase voices, named as the chat plays them ("pk/v2010105.mp3" for voice set 2, sex 1,
// phrase 5); `path` names the mp3, the recipe its sound.
std::vector<SoundFile> phraseVoices();

// Writes <out>/common/... with every wav, and <out>/voices/<name>.wav for each phrase voice
// (to be encoded into <out>/common/pk/<name>.mp3). False with `error` set on failure.
bool writeSoundSources(const std::string& out, std::string& error);

// Copies the common folder made at build time (`from` is its parent) into the base folder.
bool copyCommonSounds(const std::string& from, const std::string& base, std::string& error);

}  // namespace lobby
