// The media subsystem's own globals, held by the Client.
#pragma once

#include <array>
#include <string>

namespace media {

struct State {
    // Sound can be played at all; the player allows event sounds; the path handed to PlayWav.
    bool g_bSound = true;
    bool g_bSoundEffect = true;
    std::string g_SoundFile;
    bool g_bMusic = false;
    bool g_bBackRepaint = false;
    std::array<std::string, 7> SoundPath;  // 1..6 used
};

}  // namespace media
