// The SDL sound output on SDL's dummy driver: it opens, plays generated wav files (mono and
// stereo) and an mp3 voice on their channels, refuses what is no sound, and closes.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "app/client.h"
#include "host/sdl_audio.h"
#include "media/effects.h"
#include "media/sound.h"
#include "platform/audio_volume.h"
#include "platform/files.h"
#include "platform/virtual_runtime.h"
#include "sounds.h"
#include "support/fakes.h"
#include "support/temp_dir.h"
#include "support/test_client.h"
#include "ui/resources.h"

namespace {

struct SdlAudioTest : ::testing::Test {
    SdlAudioTest() { ::setenv("SDL_AUDIODRIVER", "dummy", 1); }

    std::string wav(const std::string& name, int channels) {
        lobby::Recipe r{channels, 22050, {{440, 200, 0.5, 0, 0.5}, {660, 200, 0.5, 0, -0.5}}};
        auto bytes = lobby::synthesizeWav(r);
        std::string path = dir + "/" + name;
        EXPECT_TRUE(platform::writeFile(path, bytes.data(), bytes.size()));
        return path;
    }
    static std::string voice() {
        return std::string(RAVOLT_SOUNDS_DIR) + "/common/pk/v2010105.mp3";
    }

    const support::TempDir folder{"ravolt-audio"};
    const std::string dir = folder.path;
    host::SdlAudio audio;
};

TEST_F(SdlAudioTest, OpensPlaysAndCloses) {
    ASSERT_TRUE(audio.openDevice());
    EXPECT_TRUE(audio.openDevice());  // already open
    const std::string mono = wav("mono.wav", 1), stereo = wav("stereo.wav", 2);
    EXPECT_TRUE(audio.loadWav(0, stereo));
    EXPECT_TRUE(audio.playWav(0, true));
    EXPECT_TRUE(audio.setWavVolume(0, -1000));
    EXPECT_TRUE(audio.loadWav(3, mono));
    EXPECT_TRUE(audio.setWavVolume(3, -800));
    EXPECT_TRUE(audio.playWav(3, false));
    ASSERT_TRUE(platform::fileExists(voice(), platform::FileOrigin::Installed));
    EXPECT_TRUE(audio.loadMp3(2, voice()));
    EXPECT_TRUE(audio.setMp3Volume(2, 0));
    EXPECT_TRUE(audio.playMp3(2));
    EXPECT_TRUE(audio.stopWav(0));
    EXPECT_TRUE(audio.playWav(0, false));  // plays again from its start
    EXPECT_TRUE(audio.releaseWav(0));
    EXPECT_FALSE(audio.playWav(0, false));  // nothing held any more
    EXPECT_TRUE(audio.releaseMp3(2));
    audio.closeDevice();
    EXPECT_FALSE(audio.loadWav(0, mono));
    EXPECT_TRUE(audio.openDevice());  // again after closing
    EXPECT_TRUE(audio.loadWav(0, mono));
}

// The SDL threads of the process (mixing, device watch), by their names.
int sdlThreads() {
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        count += std::getline(comm, name) && name.rfind("SDL", 0) == 0;
    }
    return count;
}

// SDL names a thread from within it: whether one comes within a few seconds.
bool sdlThreadComes() {
    for (int i = 0; i < 500 && sdlThreads() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return sdlThreads() > 0;
}

// Whether SDL's audio part runs, once any ending under way is over.
bool sdlAudioRuns(host::SdlAudio& audio) {
    audio.finishEnding();
    return SDL_WasInit(SDL_INIT_AUDIO) != 0;
}

// With a runtime the device rests closed once nothing has sounded for a whole check, SDL's
// audio part ended with no SDL thread left, and both start again for the next sound, the
// sounds still loaded; a looping sound keeps the device open.
TEST(SdlAudioRest, ClosesWhenSilentAndOpensForTheNextSound) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    const support::TempDir folder("ravolt-audio");
    const std::string& dir = folder.path;
    lobby::Recipe r{1, 22050, {{440, 200, 0.5, 0, 0.5}}};
    const auto bytes = lobby::synthesizeWav(r);
    const std::string path = dir + "/a.wav";
    ASSERT_TRUE(platform::writeFile(path, bytes.data(), bytes.size()));
    platform::VirtualRuntime rt;
    {
        host::SdlAudio audio(&rt);
        EXPECT_TRUE(audio.openMusic());  // the drivers are known without starting SDL
        EXPECT_FALSE(sdlAudioRuns(audio));
        ASSERT_TRUE(audio.openDevice());
        EXPECT_TRUE(sdlAudioRuns(audio));
        EXPECT_TRUE(audio.loadWav(1, path));
        EXPECT_TRUE(audio.playWav(1, true));
        rt.advance(20'000);
        EXPECT_TRUE(audio.deviceOpen());  // still sounding
        EXPECT_EQ(Mix_Playing(1), 1);
        EXPECT_TRUE(audio.stopWav(1));
        EXPECT_TRUE(audio.setWavVolume(1, -500));
        rt.advance(20'000);
        EXPECT_FALSE(audio.deviceOpen());
        EXPECT_FALSE(sdlAudioRuns(audio));
        EXPECT_EQ(sdlThreads(), 0);
        EXPECT_TRUE(audio.stopWav(1));  // nothing to stop while resting
        EXPECT_TRUE(audio.setWavVolume(1, -800));
        EXPECT_TRUE(audio.playWav(1, true));  // the sound is still loaded
        EXPECT_TRUE(audio.deviceOpen());
        EXPECT_TRUE(sdlAudioRuns(audio));
        EXPECT_TRUE(sdlThreadComes());
        EXPECT_EQ(Mix_Playing(1), 1);
        EXPECT_EQ(Mix_Volume(1, -1), platform::mixerVolume(-800, MIX_MAX_VOLUME));
        EXPECT_TRUE(audio.loadMp3(0, SdlAudioTest::voice()));
        // A second rest and wake: the same again.
        EXPECT_TRUE(audio.stopWav(1));
        rt.advance(20'000);
        EXPECT_FALSE(sdlAudioRuns(audio));
        EXPECT_TRUE(audio.playMp3(0));
        EXPECT_TRUE(sdlAudioRuns(audio));
        audio.closeDevice();
        EXPECT_FALSE(sdlAudioRuns(audio));
        EXPECT_EQ(sdlThreads(), 0);
        EXPECT_FALSE(audio.playWav(1, false));
        EXPECT_FALSE(audio.loadWav(1, path));
    }
}

// Opened in the background, the device is taken by openDevice() as if opened there, or
// found missing; an opening never taken ends with the output, leaving no SDL behind.
TEST(SdlAudioBackground, OpeningIsTakenOrEndsWithTheOutput) {
    struct Case {
        const char* driver;
        bool take, opens;
    };
    for (const Case& c : {Case{"dummy", true, true}, Case{"no-such-driver", true, false},
                          Case{"dummy", false, false}}) {
        SCOPED_TRACE(std::string(c.driver) + (c.take ? " taken" : " never taken"));
        ::setenv("SDL_AUDIODRIVER", c.driver, 1);
        const support::TempDir folder("ravolt-audio");
        lobby::Recipe r{1, 22050, {{440, 200, 0.5, 0, 0.5}}};
        const auto bytes = lobby::synthesizeWav(r);
        const std::string path = folder.path + "/a.wav";
        ASSERT_TRUE(platform::writeFile(path, bytes.data(), bytes.size()));
        platform::VirtualRuntime rt;
        {
            host::SdlAudio audio(&rt);
            audio.openInBackground();
            audio.openInBackground();  // one opening at a time
            if (c.take) {
                EXPECT_EQ(audio.openDevice(), c.opens);
                EXPECT_EQ(audio.deviceOpen(), c.opens);
                EXPECT_EQ(audio.loadWav(0, path), c.opens);
                EXPECT_EQ(audio.playWav(0, false), c.opens);
                EXPECT_EQ(c.opens ? sdlThreadComes() : sdlThreads() > 0, c.opens);
                audio.stopWav(0);
                rt.advance(20'000);  // and it rests as usual
                EXPECT_FALSE(audio.deviceOpen());
                EXPECT_FALSE(sdlAudioRuns(audio));
            }
        }
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
        EXPECT_EQ(sdlThreads(), 0);
    }
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST_F(SdlAudioTest, RefusesWhatIsNoSound) {
    ASSERT_TRUE(audio.openDevice());
    EXPECT_FALSE(audio.loadWav(0, dir + "/missing.wav"));
    const std::string text = dir + "/text.wav";
    ASSERT_TRUE(platform::writeFile(text, "not a sound", 11));
    EXPECT_FALSE(audio.loadWav(1, text));
    EXPECT_FALSE(audio.loadWav(0, dir));              // a folder
    EXPECT_FALSE(audio.loadWav(5, wav("x.wav", 1)));  // no such buffer
    EXPECT_FALSE(audio.loadMp3(4, voice()));
    EXPECT_FALSE(audio.playWav(1, false));
}

TEST_F(SdlAudioTest, WithoutADeviceEverythingFails) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(audio.openDevice());
    EXPECT_FALSE(audio.loadWav(0, wav("a.wav", 1)));
    EXPECT_FALSE(audio.loadMp3(0, voice()));
    EXPECT_FALSE(audio.setWavVolume(0, 0));
}

TEST_F(SdlAudioTest, TheSoundRoutinesOnTheRealOutput) {
    TestClient t(RealServices{.audio = &audio});
    app::Client& c = t.client;
    media::InitMusic(c);
    EXPECT_TRUE(c.media.music.g_MusicPerf);
    media::InitDirectSound(c);
    ASSERT_TRUE(c.media.g_bSound);
    media::PlayWav(c, wav("loop.wav", 2), 1);
    media::SetWavVolume(c, 3000);
    EXPECT_TRUE(c.media.wav.g_EffectBuffer);
    media::PlayChannelWav(c, wav("seat.wav", 1), 1);
    EXPECT_TRUE(c.media.wav.g_ChannelBuffer[1]);
    media::PlayMp3(c, voice(), 3, 0);
    EXPECT_TRUE(c.media.mp3.g_Mp3Audio[3]);
    media::PlayWav(c, dir + "/missing.wav", 0);
    EXPECT_FALSE(c.media.wav.g_EffectBuffer);
    media::StopWav(c);
    media::StopMusic(c);
    EXPECT_TRUE(c.media.g_bSound);
}

// The lobby may install its sounds (the common folder beside the program folder) as links:
// they load and play through the links, the program's sounds, its effects and the phrase voices
// alike.
TEST_F(SdlAudioTest, SoundsInstalledAsLinksPlay) {
    namespace fs = std::filesystem;
    const fs::path home = fs::path(dir) / "game", common = fs::path(dir) / "common";
    for (const char* sub : {"music", "pk"}) fs::create_directories(common / sub);
    fs::create_directories(home);
    fs::create_symlink(wav("stereo.wav", 2), common / "music" / "majiang.wav");
    fs::create_symlink("../music/majiang.wav", common / "pk" / "sys020.wav");
    fs::create_symlink(voice(), common / "pk" / "v2010105.mp3");
    TestClient t(RealServices{.audio = &audio});
    app::Client& c = t.client;
    ::setenv("RAVOLT_HOME", home.c_str(), 1);
    media::InitSoundFiles(c);
    ::unsetenv("RAVOLT_HOME");
    media::InitDirectSound(c);
    ASSERT_TRUE(c.media.g_bSound);

    media::PlayProgramSound(c, 1, media::kFullWavVolume);
    EXPECT_TRUE(c.media.wav.g_EffectBuffer) << "a link to a file";
    media::StopWav(c);
    media::PlaySoundFile(c, c.media.g_PkSoundDir + "sys020.wav", media::kFullWavVolume);
    EXPECT_TRUE(c.media.wav.g_EffectBuffer) << "a relative link to a link";
    media::PlayMp3(c, c.media.g_PkSoundDir + "v2010105.mp3", 3, 0);
    EXPECT_TRUE(c.media.mp3.g_Mp3Audio[3]) << "a voice";
    media::StopWav(c);
    media::StopMusic(c);
}

}  // namespace
