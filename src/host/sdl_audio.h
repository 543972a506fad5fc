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
//
// Opening and closing the device run on a thread of their own, one at a time, and SDL is used
// by one thread at a time: while that thread works, the caller's calls touch no SDL. What is
// loaded or played while the device opens (or has yet to finish closing) is kept and plays once
// it is open, so the sound that woke the device is heard a moment late rather than not at all.
// The worker tells the runtime's loop that it finished through a descriptor the loop watches.
// The device is opened in one fixed format (SDL converts for the hardware), so every sound
// decoded once fits every later opening.
#pragma once

#include <array>
#include <atomic>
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
    explicit SdlAudio(platform::Runtime* rt = nullptr);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Starts opening the device, so that the program's start goes on meanwhile; openDevice()
    // then takes the outcome, waiting only for what is left of it.
    void openInBackground();
    // Gives the opening's outcome, so it waits for the device. Besides it only closeDevice(),
    // settle() and the end wait for the worker; every other call returns at once.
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

    // Closes the device and frees every sound; opening again is allowed. An opening under way
    // is waited for first.
    void closeDevice();
    // Whether the device is open at this moment (it may be resting closed while usable).
    bool deviceOpen() const { return state_ == State::Open; }

    // Waits for the opening or closing under way, if any, and takes its outcome as the loop
    // does when told: the device is then open, or SDL's audio part has ended.
    void settle();

    static constexpr int kChannels = kWavBuffers + kMp3Channels;

  private:
    // The device as the caller's thread sees it. While opening or closing, the worker alone
    // uses SDL.
    enum class State { Closed, Opening, Open, Closing };
    struct Channel {
        // The decoded samples, in the device's format.
        std::optional<std::vector<std::uint8_t>> samples;
        // A file loaded while the device was not open, decoded once it is.
        std::optional<std::vector<std::uint8_t>> file;
        // Asked to play (looped or not) while the device was not open.
        std::optional<bool> playWhenOpen;
        int volume = 0;
    };
    // How often a resting check runs while the device is open.
    static constexpr int kRestCheckMs = 4000;

    bool load(int channel, const std::string& path);
    bool decode(int channel, const std::vector<std::uint8_t>& bytes);
    bool play(int channel, bool loop);
    bool start(int channel, bool loop);
    bool release(int channel);
    bool volume(int channel, int hundredthsDb);
    void resetChannels();

    // Opens the device or closes it on the worker; only while no worker runs.
    void startWork(State work);
    // Told by the worker's descriptor: takes the outcome once the worker is done.
    void onWorkerSignal();
    // Joins the worker, done or not, and moves on from its outcome.
    void takeWork();
    // Waits for the outcome of the opening under way, not for what the worker does after a
    // failure (ending SDL's audio part, which waits on SDL's device watch).
    void awaitOpening();
    void openingFailed();
    void opened(bool ok);
    void closed();
    // A sound wants the device: it opens, now or once the closing under way is over.
    void wake();
    // Halts every channel and closes the device on the worker; only while open.
    void stopMixer();
    void restCheck();
    void startRestChecks();

    platform::Runtime* rt_;
    platform::TimerId restTimer_ = 0;
    // The worker's "done" signal, watched by the runtime's loop.
    int doneFd_ = -1;
    platform::WatchId doneWatch_ = 0;
    std::thread worker_;
    std::atomic<bool> workerDone_{false};
    std::atomic<bool> outcomeKnown_{false};  // the opening's outcome is in workerOpened_
    bool workerOpened_ = false;              // written by the worker before the outcome is known
    State state_ = State::Closed;
    bool open_ = false;    // openDevice() succeeded and closeDevice() has not been called
    bool reopen_ = false;  // a sound asked for the device while it was closing
    bool playedSinceCheck_ = false;
    bool music_ = false;
    // The audio drivers SDL was built with, listed before any worker starts.
    const std::vector<std::string>& drivers_;
    std::array<Channel, kChannels> channels_{};
};

}  // namespace host
