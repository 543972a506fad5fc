// The media subsystem's own globals, held by the Client.
#pragma once

#include <array>
#include <string>

namespace media {

struct State {
    bool g_bMusic = false;
    bool g_bSoundEffect = false;
    bool g_bSound = false;
    bool g_bBackRepaint = false;
    std::array<std::string, 7> SoundPath;  // 1..6 used
};

}  // namespace media
