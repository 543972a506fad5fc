// The media subsystem's own globals, held by the Client.
#pragma once

#include <array>
#include <string>

#include "app/client_fwd.h"

namespace media {

// What the sound settings call above the media subsystem, set when the Client is wired.
struct Hooks {
    // The props plug-in's rec_state(kind, flag), which does nothing while the plug-in is not
    // loaded.
    void (*rec_state)(app::Client&, int kind, bool flag) = nullptr;
};

struct State {
    // Sound can be played at all; the player allows event sounds; the path handed to PlayWav.
    bool g_bSound = true;
    bool g_bSoundEffect = true;
    std::string g_SoundFile;
    bool g_bMusic = false;
    bool g_bBackRepaint = false;
    std::array<std::string, 7> SoundPath;  // 1..6 used
    // The folders of the game's own sounds and of the phrase voices, each ending in "/".
    std::string g_GameSoundDir;
    std::string g_PkSoundDir;

    // What the sound device holds: each flag stands for the object of the same name.
    struct Wav {
        bool g_DSound = false;
        bool g_EffectBuffer = false;
        std::array<bool, 4> g_ChannelBuffer{};
    } wav;
    struct Mp3 {
        std::array<bool, 4> g_Mp3Control{};
        std::array<bool, 4> g_Mp3Audio{};
    } mp3;
    struct Music {
        bool g_MusicPerf = false;
        bool g_MusicLoader = false;
        bool g_MusicSegment = false;  // nothing ever gives the performance a segment
    } music;

    // The sound settings window: option i was toggled an odd number of times since the window
    // was last closed by its own buttons.
    std::array<bool, 4> OptionChanged{};

    Hooks hooks;
};

}  // namespace media
