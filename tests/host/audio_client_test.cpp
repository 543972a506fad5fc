// The client's sound routines on the SDL sound output, on SDL's dummy driver.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/client.h"
#include "audio_files.h"
#include "host/sdl_audio.h"
#include "media/effects.h"
#include "media/sound.h"
#include "platform/virtual_runtime.h"
#include "support/fakes.h"
#include "support/temp_dir.h"
#include "support/test_client.h"
#include "ui/resources.h"

namespace {

TEST(SdlAudioClient, TheSoundRoutinesOnTheRealOutput) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    const support::TempDir folder("ravolt-audio");
    const std::string& dir = folder.path;
    host::SdlAudio audio;
    TestClient t(RealServices{.audio = &audio});
    app::Client& c = t.client;
    media::InitMusic(c);
    EXPECT_TRUE(c.media.music.g_MusicPerf);
    media::InitDirectSound(c);
    ASSERT_TRUE(c.media.g_bSound);
    media::PlayWav(c, audio_files::writeWav(dir, "loop.wav", 2), 1);
    media::SetWavVolume(c, 3000);
    EXPECT_TRUE(c.media.wav.g_EffectBuffer);
    media::PlayChannelWav(c, audio_files::writeWav(dir, "seat.wav", 1), 1);
    EXPECT_TRUE(c.media.wav.g_ChannelBuffer[1]);
    media::PlayMp3(c, audio_files::voice(), 3, 0);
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
TEST(SdlAudioClient, SoundsInstalledAsLinksPlay) {
    namespace fs = std::filesystem;
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    const support::TempDir folder("ravolt-audio");
    const fs::path home = fs::path(folder.path) / "game", common = fs::path(folder.path) / "common";
    for (const char* sub : {"music", "pk"}) fs::create_directories(common / sub);
    fs::create_directories(home);
    fs::create_symlink(audio_files::writeWav(folder.path, "stereo.wav", 2),
                       common / "music" / "majiang.wav");
    fs::create_symlink("../music/majiang.wav", common / "pk" / "sys020.wav");
    fs::create_symlink(audio_files::voice(), common / "pk" / "v2010105.mp3");
    host::SdlAudio audio;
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

// Resting, the device cannot be opened again for the next sound: that sound is dropped, the
// routines' next calls fail and g_bSound is cleared, as for any device failure.
TEST(SdlAudioClient, ADeviceLostAfterARestClearsTheSoundFlag) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    const support::TempDir folder("ravolt-audio");
    platform::VirtualRuntime rt;
    host::SdlAudio audio(&rt);
    TestClient t(RealServices{.audio = &audio});
    app::Client& c = t.client;
    media::InitDirectSound(c);
    ASSERT_TRUE(c.media.g_bSound);
    media::PlayWav(c, audio_files::writeWav(folder.path, "event.wav", 1), 0);
    audio.settle();
    media::StopWav(c);
    rt.advance(20'000);  // rests
    audio.settle();
    ASSERT_FALSE(audio.deviceOpen());
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    media::PlayWav(c, audio_files::writeWav(folder.path, "card.wav", 1), 0);
    media::SetWavVolume(c, media::kFullWavVolume);
    EXPECT_TRUE(c.media.g_bSound);  // the device's outcome comes later
    audio.settle();
    media::PlayWav(c, audio_files::writeWav(folder.path, "card.wav", 1), 0);
    EXPECT_FALSE(c.media.g_bSound);
    audio.settle();
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
