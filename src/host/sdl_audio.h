// The sound output on SDL2_mixer (SDL's audio part only): mixer channel 0 is the effect
// buffer, 1..4 the seat channels, 5..8 the mp3 channels. A sound is decoded into memory before
// it plays, so playing never waits on a file. Without a usable audio device opening fails, one
// line says why on standard error (ALSA's own complaints are kept quiet) and the program stays
// silent.
//
// An open device keeps SDL's mixing thread (and with ALSA its device watch) busy even when
// nothing sounds. Given a runtime, the output closes the device and ends SDL's audio part once
// everything has been silent for a few seconds, so no SDL thread runs at rest, and starts them
// again for the next sound; the decoded sounds and the volumes stay as they were. When that
// opening fails, the calls fail (so the callers learn that the sound is gone) until a later
// load or play opens the device again.
//
// Given a runtime, the caller's thread never reads or decodes a sound file: a file is read and
// decoded on a thread of the output's own, once while it stays the same (the same device,
// inode, size and modification time), so the next load of it is ready at once. A sound loaded
// for the first time (or changed) plays a moment late, once decoded; one that turns out to be
// no sound plays nothing, and the next load of it fails at once. Without a runtime there is no
// loop to hold, and a load decodes its file at once.
//
// Opening and closing the device and decoding run on that thread, one at a time, and SDL is
// used by one thread at a time: while that thread works, the caller's calls touch no SDL. What
// is loaded, played, stopped or turned down meanwhile is kept and done once the thread is
// done, so the sound that woke the device is heard a moment late rather than not at all. The
// worker tells the runtime's loop that it finished through a descriptor the loop watches. The
// device is opened in one fixed format (SDL converts for the hardware), so every sound decoded
// once fits every later opening.
#pragma once

#include <sys/stat.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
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

    // Closes the device and frees every sound; opening again is allowed. The worker's work
    // under way (an opening, a decoding) is waited for first.
    void closeDevice();
    // Whether the device is open at this moment (it may be resting closed while usable).
    bool deviceOpen() const { return state_ == State::Open; }

    // Waits for the worker's work under way, if any (an opening, a closing, the decodings
    // that follow), and takes its outcome as the loop does when told: the device is then open
    // with every file loaded decoded, or SDL's audio part has ended.
    void settle();

    static constexpr int kChannels = kWavBuffers + kMp3Channels;

  private:
    // The device as the caller's thread sees it. While opening or closing, the worker alone
    // uses SDL.
    enum class State { Closed, Opening, Open, Closing };
    using Samples = std::vector<std::uint8_t>;
    // A file as the system knows it: while these stay the same, so do its bytes. The change
    // time tells a rewrite in place whose modification time was set back; no one can set it.
    struct FileId {
        std::uint64_t device = 0, inode = 0, size = 0;
        std::int64_t modifiedSec = 0, modifiedNsec = 0;
        std::int64_t changedSec = 0, changedNsec = 0;
        bool operator==(const FileId&) const = default;
    };
    static FileId fileIdOf(const struct stat& st);
    struct Channel {
        // The decoded samples of the sound loaded, in the device's format.
        std::shared_ptr<const Samples> samples;
        // The samples the mixer's header of the channel points at, kept until it is halted.
        std::shared_ptr<const Samples> inMixer;
        // A file loaded and not decoded yet, what it was when loaded, and whether the worker
        // has it (released or loaded again since, the channel waits on the worker no more).
        std::string file;
        FileId fileId;
        bool handedOver = false;
        // Asked to play (looped or not) while it could not start.
        std::optional<bool> playWhenReady;
        // Asked to stop while SDL was the worker's.
        bool halt = false;
        int volume = 0;
    };
    // A file for the worker to decode (once for every channel that loaded it), and what came
    // of it.
    struct Decoding {
        FileId wanted;  // the file as loaded
        std::string path;
    };
    struct Decoded {
        FileId wanted;
        std::optional<FileId> id;                // as read; none when the file could not be read
        std::shared_ptr<const Samples> samples;  // none when it is no sound
    };
    // A decoded file kept for its next loads; no samples when it is no sound.
    struct Cached {
        FileId id;
        std::shared_ptr<const Samples> samples;
        std::uint64_t used = 0;
    };
    // How often a resting check runs while the device is open.
    static constexpr int kRestCheckMs = 4000;

    bool load(int channel, const std::string& path);
    bool play(int channel, bool loop);
    bool start(int channel, bool loop);
    bool release(int channel);
    bool volume(int channel, int hundredthsDb);
    void resetChannels();
    // Whether the caller's thread may use SDL now: the device is open and the worker idle.
    bool sdlFree() const { return state_ == State::Open && !decoding_; }

    // Reads and decodes a file; on the worker, or without a runtime on the caller's thread.
    static Decoded decodeFile(const Decoding& job);
    const Cached* cached(const FileId& id);
    void keep(const FileId& id, std::shared_ptr<const Samples> samples);
    // Takes a decoded file into the cache and the channels that wait on it.
    void takeDecoded(const Decoded& done);
    // A file loaded while its first decoding ran is taken from the cache, not decoded again.
    void takeKnown();
    // The files loaded and not decoded yet go to the worker, now or once SDL is free.
    void decodePending();

    // Opens the device or closes it on the worker; only while no worker runs.
    void startWork(State work);
    void startDecoding();
    void runWorker(std::function<void()> job);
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
    // Once SDL is free: what the caller asked for meanwhile (halts, volumes, plays).
    void catchUp();
    // A sound wants the device: it opens, now or once the closing under way is over.
    void wake();
    // Halts every channel and closes the device on the worker; only while SDL is free.
    void stopMixer();
    void restCheck();
    void startRestChecks();
    // Says on standard error why the device cannot be used, unless that was the last thing
    // said and no opening has worked since.
    void tell(const std::string& why);

    platform::Runtime* rt_;
    platform::TimerId restTimer_ = 0;
    // The worker's "done" signal, watched by the runtime's loop.
    int doneFd_ = -1;
    platform::WatchId doneWatch_ = 0;
    std::thread worker_;
    std::atomic<bool> workerDone_{false};
    std::atomic<bool> outcomeKnown_{false};  // the opening's outcome is in workerOpened_
    // Written by the worker before the outcome is known (the opening's) or before it is done.
    bool workerOpened_ = false;
    std::string workerFailure_;  // why the opening failed
    std::string workerWarning_;  // what the opening could not set up besides the device
    std::vector<Decoding> decodings_;
    std::vector<Decoded> decoded_;
    State state_ = State::Closed;
    bool decoding_ = false;  // the worker decodes (the device open)
    bool open_ = false;      // openDevice() succeeded and closeDevice() has not been called
    bool reopen_ = false;    // a sound asked for the device while it was closing
    bool lost_ = false;      // the last opening after a rest failed
    bool playedSinceCheck_ = false;
    bool music_ = false;
    std::string told_;  // the last failure said, until an opening works
    bool warned_ = false;
    std::vector<Cached> cache_;
    std::uint64_t uses_ = 0;
    // The audio drivers SDL was built with, listed before any worker starts.
    const std::vector<std::string>& drivers_;
    std::array<Channel, kChannels> channels_{};
};

}  // namespace host
