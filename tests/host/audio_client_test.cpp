// The client's sound routines on the SDL sound output, on SDL's dummy driver.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "app/client.h"
#include "audio_files.h"
#include "host/sdl_audio.h"
#include "media/sound.h"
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

}  // namespace
