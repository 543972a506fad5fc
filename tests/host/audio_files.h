// Sound files for the sound output's tests: generated wav files, and a voice of those the build
// makes for the lobby.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"
#include "sounds.h"

namespace audio_files {

// A wav file of two notes, mono or stereo, written into `dir`.
inline std::string writeWav(const std::string& dir, const std::string& name, int channels) {
    lobby::Recipe r{channels, 22050, {{440, 200, 0.5, 0, 0.5}, {660, 200, 0.5, 0, -0.5}}};
    const auto bytes = lobby::synthesizeWav(r);
    std::string path = dir + "/" + name;
    EXPECT_TRUE(platform::writeFile(path, bytes.data(), bytes.size()));
    return path;
}

inline std::string voice() {
    return std::string(RAVOLT_SOUNDS_DIR) + "/common/pk/v2010105.mp3";
}

}  // namespace audio_files
