// Wav and mp3 playback, the music set-up and the volume conversion, on the recording audio
// double.
#include "media/sound.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/audio_volume.h"
#include "support/test_client.h"

namespace {

using Calls = std::vector<std::string>;

// Exercises wav, mp3 and music playback through the media functions against fakes::Audio, which
// logs each device call as a string, holds per-buffer state and fails the operations named in
// failing. The fixture shares one TestClient, and open() initialises the device and clears the log
// so that each test sees only its own calls. Buffer 0 is the effect buffer PlayWav uses, and seat
// channel n is wav buffer n + 1. Volumes reach the double in hundredths of a decibel. A free test
// checks the conversion from that unit to gain and to a 0..128 mixer level.
struct Sound : ::testing::Test {
    TestClient tc;
    app::Client& c = tc.client;
    fakes::Audio& audio = tc.audio;
    media::State& m = tc.client.media;

    // The device opened, the call log cleared.
    void open() {
        media::InitDirectSound(c);
        audio.calls.clear();
    }
    const fakes::Audio::Sound& effect() const { return audio.wav[0]; }
    // Index 0 is the effect buffer, so seat channel n sits at wav index n + 1; channel 2 appears
    // as buffer 3 in the log.
    const fakes::Audio::Sound& seat(int channel) const {
        return audio.wav[static_cast<std::size_t>(channel + 1)];
    }
};

TEST(SoundVolume, HundredthsOfADecibelToGain) {
    struct Row {
        int hundredthsDb;
        double gain;
        int mixer;  // on a scale of 0..128
    };
    // Gain is 10^(hundredths/2000): -1000 gives 10^-0.5 ≈ 0.316228, and × 128 ≈ 40.48 gives mixer
    // 40. Values at or below -10000 are silence and 250 stays at full gain. -5000 and -9999 scale
    // to under 1 yet expect mixer 1, not 0.
    const Row rows[] = {
        {0, 1.0, 128},        {-1000, 0.316228, 40}, {-5000, 0.003162, 1},
        {-10000, 0.0, 0},     {-12000, 0.0, 0},      {250, 1.0, 128},
        {-3000, 0.031623, 4}, {-800, 0.398107, 51},  {-9999, 0.00001001, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.hundredthsDb);
        EXPECT_NEAR(platform::gainOfHundredthsDb(r.hundredthsDb), r.gain, 1e-6);
        EXPECT_EQ(platform::mixerVolume(r.hundredthsDb, 128), r.mixer);
    }
}

TEST_F(Sound, PathsUnderTheCommonFolderBesideTheProgramFolder) {
    ::setenv("RAVOLT_HOME", "/opt/hall/game", 1);
    media::InitSoundFiles(c);
    ::unsetenv("RAVOLT_HOME");
    // SoundPath is indexed from 1, with index i holding name i - 1, so SoundPath[1] is
    // majiang.wav, the loop that other tests expect.
    const char* names[] = {"majiang", "dapai", "qupai", "xipai", "zhise", "tishi"};
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(m.SoundPath[static_cast<std::size_t>(i)],
                  std::string("/opt/hall/game/../common/music/") + names[i - 1] + ".wav");
    EXPECT_EQ(m.g_GameSoundDir, "/opt/hall/game/../common/corvell/");
    EXPECT_EQ(m.g_PkSoundDir, "/opt/hall/game/../common/pk/");
    EXPECT_TRUE(audio.calls.empty());  // no file is opened
}

TEST_F(Sound, DeviceFailureClearsTheSoundFlag) {
    // With openDevice failing, g_bSound is cleared. The later PlayWav still logs a load but holds
    // no buffer, and SetWavVolume makes no call.
    audio.failing = {"openDevice"};
    media::InitDirectSound(c);
    EXPECT_FALSE(m.g_bSound);
    EXPECT_FALSE(m.wav.g_DSound);
    // Later sounds load nothing and raise nothing.
    media::PlayWav(c, "/s/majiang.wav", 1);
    media::SetWavVolume(c, 3000);
    EXPECT_EQ(audio.calls, (Calls{"openDevice", "loadWav 0 /s/majiang.wav"}));
    EXPECT_FALSE(m.wav.g_EffectBuffer);
}

TEST_F(Sound, NoDeviceAtAllIsTheSameFailure) {
    audio.hasDevice = false;
    media::InitDirectSound(c);
    EXPECT_FALSE(m.g_bSound);
}

TEST_F(Sound, PlayWavLoopsOrPlaysOnceOnTheEffectBuffer) {
    open();
    media::PlayWav(c, "/s/majiang.wav", 1);
    media::SetWavVolume(c, 3000);
    // PlayWav's 1 gives a looping play, and SetWavVolume(3000) reaches buffer 0 as 0.
    EXPECT_EQ(audio.calls,
              (Calls{"loadWav 0 /s/majiang.wav", "playWav 0 loop", "setWavVolume 0 0"}));
    EXPECT_TRUE(effect().playing);
    EXPECT_TRUE(effect().loop);
    EXPECT_TRUE(m.g_bSound);
}

TEST_F(Sound, AnEventSoundEndsTheLoopAndTakesTheEffectBuffer) {
    open();
    media::PlayWav(c, "/s/majiang.wav", 1);
    audio.calls.clear();
    // Mode 0 plays once; the loop on buffer 0 is stopped and released before the new file loads
    // into that same buffer.
    media::PlayWav(c, "/s/sys070.wav", 0);
    EXPECT_EQ(audio.calls,
              (Calls{"stopWav 0", "releaseWav 0", "loadWav 0 /s/sys070.wav", "playWav 0 once"}));
    EXPECT_EQ(effect().file, "/s/sys070.wav");
    EXPECT_FALSE(effect().loop);
}

TEST_F(Sound, AFileThatDoesNotLoadLeavesTheBufferEmptyAndTheFlagsAlone) {
    open();
    media::PlayWav(c, "/s/majiang.wav", 1);
    // From here on only loads fail.
    audio.failing = {"loadWav"};
    media::PlayWav(c, "/s/missing.wav", 0);
    EXPECT_FALSE(m.wav.g_EffectBuffer);
    EXPECT_TRUE(effect().file.empty());
    EXPECT_TRUE(m.g_bSound);
    audio.calls.clear();
    media::SetWavVolume(c, 3000);  // nothing held: nothing to set
    media::StopWav(c);
    // With the buffer empty, neither call reaches the device.
    EXPECT_TRUE(audio.calls.empty());
}

TEST_F(Sound, FailuresToStopReleaseOrSetTheVolumeClearTheSoundFlag) {
    // Each operation gets a fresh client, so one case's cleared flag cannot carry into the next.
    for (const char* op : {"stopWav", "releaseWav", "setWavVolume"}) {
        SCOPED_TRACE(op);
        TestClient t;
        media::InitDirectSound(t.client);
        media::PlayWav(t.client, "/s/a.wav", 1);
        t.audio.failing = {op};
        if (std::string(op) == "setWavVolume") {
            media::SetWavVolume(t.client, 1000);
        } else {
            // A failing stop or release on the way to loading b ends the play: b is never loaded
            // and no buffer is held.
            media::PlayWav(t.client, "/s/b.wav", 0);
            EXPECT_FALSE(t.client.media.wav.g_EffectBuffer);
            EXPECT_TRUE(t.audio.argumentsOf("loadWav", 0).size() == 1);  // b was never loaded
        }
        EXPECT_FALSE(t.client.media.g_bSound);
    }
    // StopWav on its own also clears g_bSound when the stop fails.
    TestClient t;
    media::InitDirectSound(t.client);
    media::PlayWav(t.client, "/s/a.wav", 1);
    t.audio.failing = {"stopWav"};
    media::StopWav(t.client);
    EXPECT_FALSE(t.client.media.g_bSound);
}

TEST_F(Sound, StopWavStopsAndKeepsTheSound) {
    open();
    media::StopWav(c);  // nothing held yet
    EXPECT_TRUE(audio.calls.empty());
    media::PlayWav(c, "/s/majiang.wav", 1);
    media::StopWav(c);
    EXPECT_FALSE(effect().playing);
    EXPECT_EQ(effect().file, "/s/majiang.wav");
    EXPECT_TRUE(m.g_bSound);
}

TEST_F(Sound, SetWavVolumeTakesZeroTo3000) {
    open();
    media::PlayWav(c, "/s/a.wav", 0);
    // 3001 and -1 lie outside 0..3000 and make no call, so only the valid values appear, each as v
    // - 3000: 0 → -3000, 1500 → -1500, 3000 → 0.
    for (int v : {3001, -1}) media::SetWavVolume(c, v);
    media::SetWavVolume(c, 0);
    media::SetWavVolume(c, 1500);
    media::SetWavVolume(c, 3000);
    EXPECT_EQ(audio.volumes(0), (std::vector<int>{-3000, -1500, 0}));
}

TEST_F(Sound, StereoWavsPlayOnTheEffectBufferToo) {
    open();
    media::PlayWav(c, "/s/stereo.wav", 0);
    EXPECT_TRUE(effect().playing);
}

TEST_F(Sound, SeatChannelsPlayOnceAtMinus8Db) {
    open();
    media::PlayChannelWav(c, "/s/x.wav", 2);
    // Seat sounds load, take -800 and then play once, in that order.
    EXPECT_EQ(audio.calls, (Calls{"loadWav 3 /s/x.wav", "setWavVolume 3 -800", "playWav 3 once"}));
    // A second sound on the channel ends the first; other channels and the effect buffer
    // play on together.
    media::PlayWav(c, "/s/loop.wav", 1);
    media::PlayChannelWav(c, "/s/y.wav", 0);
    audio.calls.clear();
    // Only buffer 3 is stopped and released; seat 0 and the loop on buffer 0 keep playing.
    media::PlayChannelWav(c, "/s/z.wav", 2);
    EXPECT_EQ(audio.calls, (Calls{"stopWav 3", "releaseWav 3", "loadWav 3 /s/z.wav",
                                  "setWavVolume 3 -800", "playWav 3 once"}));
    EXPECT_TRUE(seat(0).playing);
    EXPECT_TRUE(seat(2).playing);
    EXPECT_EQ(seat(2).file, "/s/z.wav");
    EXPECT_TRUE(effect().playing);
}

TEST_F(Sound, SeatChannelsOutsideZeroToThreeAndFailuresChangeNothingElse) {
    open();
    // Channels 4 and -1 are rejected before any device call.
    media::PlayChannelWav(c, "/s/x.wav", 4);
    media::PlayChannelWav(c, "/s/x.wav", -1);
    EXPECT_TRUE(audio.calls.empty());
    audio.failing = {"stopWav", "releaseWav", "loadWav", "playWav", "setWavVolume"};
    // Unlike failures on the effect buffer, failures on a seat channel leave g_bSound set, and no
    // channel buffer is kept.
    media::PlayChannelWav(c, "/s/x.wav", 1);
    EXPECT_TRUE(m.g_bSound);
    EXPECT_FALSE(m.wav.g_ChannelBuffer[1]);
}

TEST_F(Sound, Mp3VoicesPlayOnTheirChannelAtTheVolumeTimes40) {
    open();
    media::PlayMp3(c, "/pk/v2010105.mp3", 1, 0);
    // The volume is sent twice before play; 0 × 40 is 0.
    EXPECT_EQ(audio.calls, (Calls{"loadMp3 1 /pk/v2010105.mp3", "setMp3Volume 1 0",
                                  "setMp3Volume 1 0", "playMp3 1"}));
    EXPECT_TRUE(audio.mp3[1].playing);
    audio.calls.clear();
    // A second voice on the channel replaces the first; the other channels play on.
    media::PlayMp3(c, "/pk/a.mp3", 2, 0);
    media::PlayMp3(c, "/pk/b.mp3", 2, -10);
    EXPECT_EQ(audio.mp3[2].file, "/pk/b.mp3");
    // -10 × 40 = -400.
    EXPECT_EQ(audio.mp3[2].volume, -400);
    EXPECT_TRUE(audio.mp3[1].playing);
    // The voice replaced on channel 2 is released exactly once.
    EXPECT_EQ(std::count(audio.calls.begin(), audio.calls.end(), "releaseMp3 2"), 1);
}

TEST_F(Sound, Mp3VolumesOutsideTheGraphsRangeAreIgnored) {
    open();
    media::PlayMp3(c, "/pk/a.mp3", 0, 0);
    // -250 × 40 = -10000, the lowest value accepted.
    media::SetMp3Volume(c, 0, -250);
    EXPECT_EQ(audio.mp3[0].volume, -10000);
    media::SetMp3Volume(c, 0, -251);      // below silence
    media::SetMp3Volume(c, 0, 1);         // above full
    media::SetMp3Volume(c, 0, 60000000);  // beyond 32 bits once multiplied
    EXPECT_EQ(audio.mp3[0].volume, -10000);
    media::SetMp3Volume(c, 0, 0);
    EXPECT_EQ(audio.mp3[0].volume, 0);
}

TEST_F(Sound, Mp3OnChannel5PlaysNothingAndAMissingFileIsSilent) {
    open();
    media::PlayMp3(c, "/pk/a.mp3", 3, 0);
    audio.calls.clear();
    media::PlayMp3(c, "/pk/a.mp3", 5, 0);
    EXPECT_TRUE(audio.calls.empty());
    audio.failing = {"loadMp3"};
    media::PlayMp3(c, "/pk/missing.mp3", 3, 0);
    // Loading on channel 3 first releases the previous voice. When the load fails, the channel
    // keeps its control but has no audio, and g_bSound stays set.
    EXPECT_EQ(audio.calls, (Calls{"releaseMp3 3", "loadMp3 3 /pk/missing.mp3"}));
    EXPECT_TRUE(m.mp3.g_Mp3Control[3]);
    EXPECT_FALSE(m.mp3.g_Mp3Audio[3]);
    EXPECT_TRUE(m.g_bSound);
}

TEST_F(Sound, MusicSetUpAndItsCleanFailure) {
    // InitMusic creates the performance and the loader but no segment, so StopMusic afterwards
    // issues only stopMusic.
    media::InitMusic(c);
    EXPECT_TRUE(m.music.g_MusicPerf);
    EXPECT_TRUE(m.music.g_MusicLoader);
    EXPECT_FALSE(m.music.g_MusicSegment);
    media::StopMusic(c);
    EXPECT_EQ(audio.calls, (Calls{"openMusic", "stopMusic"}));

    TestClient t;
    t.client.media.g_bMusic = true;
    t.audio.failing = {"openMusic"};
    media::InitMusic(t.client);
    const auto& music = t.client.media.music;
    EXPECT_FALSE(music.g_MusicPerf);
    EXPECT_FALSE(music.g_MusicLoader);
    EXPECT_TRUE(t.client.media.g_bMusic);  // the wav loop is not affected
    t.audio.calls.clear();
    media::StopMusic(t.client);  // teardown after the failure: nothing to stop
    media::CloseMusic(t.client);
    EXPECT_TRUE(t.audio.calls.empty());
}

}  // namespace
