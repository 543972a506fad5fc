// The sound output on SDL2_mixer (SDL's audio part only): mixer channel 0 is the effect
// buffer, 1..4 the seat channels, 5..8 the mp3 channels. Files are read whole and decoded into
// memory when loaded, so playing never waits on a file. Without a usable audio device opening
// fails, one line says so on standard error (ALSA's own complaints are kept quiet) and the
// program stays silent.
//
// An open device keeps SDL's mixing thread (and with ALSA its device watch) busy even when
// nothing sounds. Given a runtime, the output closes the device and ends SDL's audio part once
// everything has been silent for a few seconds, so no SDL thread runs at rest, and starts them
// again for the next sound; the decoded sounds and the volumes stay as they were.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime.h"
#include "platform/services.h"

namespace host {

class SdlAudio : public platform::Audio {
  public:
    // Without a runtime the device stays open from openDevice() to closeDevice().
    explicit SdlAudio(platform::Runtime* rt = nullptr) : rt_(rt) {}
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Starts opening the device on a thread of its own, so that the program's start goes on
    // meanwhile; openDevice() then takes the outcome, waiting only for what is left of it.
    void openInBackground();
    bool openDevice() override;
    bool loadWav(int buffer, const std::string& path) override;
    bool playWav(int buffer, bool loop) override;
    bool stopWav(int buffer) override;
    bool releaseWav(int buffer) override;
    bool setWavVolume(int buffer, int hundredthsDb) override;
    bool loadMp3(int channel, const std::string& path) override;
    bool playMp3(int channel) override;
    bool releaseMp3(int channel) override;
    bool setMp3Volume(int channel, int hundredthsDb) override;
    bool openMusic() override;
    void stopMusic() override;
    void closeMusic() override;

    // Closes the device and frees every sound; opening again is allowed.
    void closeDevice();
    // Whether the device is open at this moment (it may be resting closed while usable).
    bool deviceOpen() const { return mixing_; }

    // Waits until SDL's audio part has ended after the last rest or close, if it is ending.
    void finishEnding();

    static constexpr int kChannels = kWavBuffers + kMp3Channels;

  private:
    // How often a resting check runs while the device is open.
    static constexpr int kRestCheckMs = 4000;
    bool load(int channel, const std::string& path);
    bool play(int channel, bool loop);
    bool release(int channel);
    bool volume(int channel, int hundredthsDb);
    // Starts SDL's audio part and opens the mixer on the device (or takes the background
    // opening's outcome).
    bool startMixer();
    // Waits for the background opening, if one runs.
    void finishOpening();
    void stopMixer();
    // The device open again after a rest; false when it cannot be.
    bool wake();
    void restCheck();
    void startRestChecks();
    // Closes the device and ends SDL's audio part on a thread of its own; only while not
    // mixing, every channel halted.
    void endAudio();

    platform::Runtime* rt_;
    platform::TimerId restTimer_ = 0;
    std::thread ender_;
    std::thread opener_;
    bool openerOpened_ = false;  // written by the opener, read after it is joined
    bool open_ = false;          // openDevice() succeeded and closeDevice() has not been called
    bool mixing_ = false;        // the mixer holds the device now
    bool playedSinceCheck_ = false;
    bool music_ = false;
    int rate_ = 0, channels_ = 0;  // the device's format the loaded sounds were converted to
    std::uint16_t format_ = 0;
    // The decoded samples of each channel's sound, in the device's format.
    std::array<std::optional<std::vector<std::uint8_t>>, kChannels> sounds_{};
    std::array<int, kChannels> volumes_{};
};

}  // namespace host
