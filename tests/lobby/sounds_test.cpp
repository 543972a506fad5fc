// The sounds the stand-in lobby gives its client: synthesised wav files, the phrase voices
// encoded at build time, and the base folder where the client's paths find them.
#include "sounds.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <set>

#include "lobby.h"
#include "media/sound.h"
#include "platform/files.h"
#include "support/temp_dir.h"
#include "support/test_client.h"

namespace {

// Reads a little-endian 32-bit value at `at`. The top byte is cast to uint32 first, because a byte
// of 128 or more shifted left by 24 as an int would overflow.
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

TEST(LobbySounds, WavFilesAre16BitPcmMonoOrStereo) {
    struct Row {
        int channels;
        int ms;
    };
    for (Row r : {Row{1, 100}, Row{2, 250}}) {
        SCOPED_TRACE(r.channels);
        // One tone of r.ms milliseconds at 22050 samples a second, in r.channels channels.
        auto b = lobby::synthesizeWav({r.channels, 22050, {{440, r.ms, 0.5, 0, 0}}});
        // 44 bytes is the size of the canonical RIFF/WAVE header, so every offset read below lies
        // inside it.
        ASSERT_GE(b.size(), 44u);
        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
        EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
        // The RIFF size field counts everything after its first 8 bytes.
        EXPECT_EQ(le32(b, 4), b.size() - 8);
        // These are the standard WAV offsets: 20 is the format tag, 22 the channels, 24 the sample
        // rate, 34 the bits per sample, 40 the data size.
        EXPECT_EQ(b[20], 1);  // PCM
        EXPECT_EQ(b[22], r.channels);
        EXPECT_EQ(le32(b, 24), 22050u);
        EXPECT_EQ(b[34], 16);
        // Data bytes are samples × 2 bytes × channels, with integer division. For stereo at 250 ms
        // that is 22050*250/1000 = 5512 samples, and 5512*2*2 = 22048 bytes; mono at 100 ms gives
        // 4410.
        EXPECT_EQ(le32(b, 40), static_cast<std::uint32_t>(22050 * r.ms / 1000 * 2 * r.channels));
    }
}

TEST(LobbySounds, TheCommonFolderHoldsEverySoundTheClientPlays) {
    // With a set, a path listed twice counts once, so count(p) == 1 just proves the path is there.
    std::set<std::string> paths;
    int stereo = 0;
    for (const auto& f : lobby::commonWavs()) {
        paths.insert(f.path);
        stereo += f.recipe.channels == 2;
    }
    for (const char* p : {"music/majiang.wav", "music/dapai.wav", "music/qupai.wav",
                          "music/xipai.wav", "music/zhise.wav", "music/tishi.wav",
                          "corvell/tuolaji.wav", "pk/sys020.wav", "pk/sys030.wav", "pk/sys070.wav",
                          "pk/sys110.wav", "pk/sys121.wav", "pk/sys150.wav", "pk/sys200.wav"})
        EXPECT_EQ(paths.count(p), 1u) << p;
    // Both kinds must be present: at least one stereo file, but not all of them.
    EXPECT_GT(stereo, 0);
    EXPECT_LT(stereo, static_cast<int>(paths.size()));
    // Voice sets 1..4 of both sexes for every voiced phrase.
    auto voices = lobby::phraseVoices();
    // Four voice sets times two sexes times each voiced phrase.
    EXPECT_EQ(voices.size(), 4u * 2u * lobby::kVoicedPhrases);
    EXPECT_EQ(voices[0].path, "pk/v1000101.mp3");
    EXPECT_EQ(voices.back().path, "pk/v4010110.mp3");
}

TEST(LobbySounds, TheClientFindsThemBesideItsGameFolder) {
    const support::TempDir folder("ravolt-sounds");
    lobby::Options o;
    o.base = folder.path;
    std::string error;
    // The base folder is prepared before the sounds are copied into it.
    ASSERT_TRUE(lobby::prepareBaseFolder(o, error)) << error;
    ASSERT_TRUE(lobby::copyCommonSounds(RAVOLT_SOUNDS_DIR, o.base, error)) << error;
    EXPECT_TRUE(std::filesystem::is_directory(lobby::gameFolder(o)));

    ::setenv("RAVOLT_HOME", lobby::gameFolder(o).c_str(), 1);
    TestClient tc;
    media::InitSoundFiles(tc.client);
    // The backslashed relative path is joined to the program folder and reaches the common folder
    // beside the game folder.
    const std::string sys020 =
        platform::joinPath(platform::programFolder(), "\\..\\common\\pk\\sys020.wav");
    ::unsetenv("RAVOLT_HOME");
    const auto& m = tc.client.media;
    // Sound slots 1 to 6 must each name an installed file.
    for (int i = 1; i <= 6; ++i)
        EXPECT_TRUE(platform::fileExists(m.SoundPath[i], platform::FileOrigin::Installed)) << i;
    EXPECT_TRUE(
        platform::fileExists(m.g_GameSoundDir + "tuolaji.wav", platform::FileOrigin::Installed));
    EXPECT_TRUE(platform::fileExists(sys020, platform::FileOrigin::Installed));
    // substr(3) drops the leading "pk/", so each voice is looked for under the client's pk sound
    // folder.
    for (const auto& v : lobby::phraseVoices())
        EXPECT_TRUE(platform::fileExists(m.g_PkSoundDir + v.path.substr(3),
                                         platform::FileOrigin::Installed))
            << v.path;
    // Without the build's sounds the copy says so.
    EXPECT_FALSE(lobby::copyCommonSounds(o.base + "/nowhere", o.base, error));
}

}  // namespace
