#include "host/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <alsa/error.h>
#include <strings.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>

#include "platform/audio_volume.h"
#include "platform/fd_util.h"
#include "platform/files.h"

namespace host {

namespace {

// Short sounds only: a file beyond this is refused rather than decoded into memory.
constexpr std::size_t kMaxSoundFileBytes = std::size_t{32} << 20;

// The decoded sounds kept for their next loads: at most this many, of at most this many bytes
// together, but for the one decoded last, whatever its size.
constexpr std::size_t kCachedSounds = 32;
constexpr std::size_t kCachedBytes = std::size_t{64} << 20;

// The device's one format; SDL converts it for the hardware.
constexpr int kRate = 44100;
constexpr Uint16 kFormat = AUDIO_S16SYS;
constexpr int kSpeakers = 2;
constexpr int kChunkSamples = 1024;

// The mixer's header of each channel, pointing at the output's samples; the mixer never frees
// them. The mixer is one per process, and so are these.
Mix_Chunk headers[SdlAudio::kChannels];

// ALSA prints its complaints (no card, no configuration for it) on standard error itself; the
// program says in one line why it plays silent instead.
extern "C" void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

// SDL's text of the last failure on this thread (the mixer's are SDL's too).
std::string sdlError() {
    const char* text = SDL_GetError();
    return text && *text ? text : "no reason given";
}

// Starts SDL's audio part and opens the mixer on the device; false with the reason when there is
// no usable device. On failure the caller ends SDL's audio all the same. `warning` tells what
// could not be set up besides (the mp3 decoder).
bool openMixer(int channels, std::string& failure, std::string& warning) {
    static const bool quiet = snd_lib_error_set_handler(quietAlsa) == 0;
    (void)quiet;
    // The program handles its own signals; SDL must not turn them into events nobody reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_ClearError();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failure = "SDL's audio: " + sdlError();
        return false;
    }
    if (Mix_OpenAudioDevice(kRate, kFormat, kSpeakers, kChunkSamples, nullptr, 0) != 0) {
        failure = "the mixer's device: " + sdlError();
        return false;
    }
    SDL_ClearError();
    if (Mix_AllocateChannels(channels) != channels) {
        failure = "the mixer's channels: " + sdlError();
        return false;
    }
    SDL_ClearError();
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
        warning = "no mp3 decoder (" + sdlError() + "): the voices play silent";
    return true;
}

// Closes the device, if it opened, and ends SDL, which serves only the sound here: its audio
// part ends with its mixing thread and device watch (waiting up to a tenth of a second for the
// watch to notice), and it frees what it holds, hints included. The mixer's channels are left
// alone: after a failed open they are gone.
void endSdlAudio() {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
}

// The audio drivers SDL was built with, by name. SDL lists them without starting anything, but
// keeps the list in its own state: it is taken once, before any worker uses SDL.
const std::vector<std::string>& audioDrivers() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        const int count = SDL_GetNumAudioDrivers();
        for (int i = 0; i < count; ++i) {
            if (const char* name = SDL_GetAudioDriver(i))
                list.emplace_back(name);
        }
        return list;
    }();
    return names;
}

// The whole of a file of at most the cap; false when it cannot be read or is larger.
bool readCapped(int fd, std::vector<std::uint8_t>& bytes) {
    std::uint8_t chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n == 0;
        if (bytes.size() + static_cast<std::size_t>(n) > kMaxSoundFileBytes)
            return false;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
}

}  // namespace

SdlAudio::SdlAudio(platform::Runtime* rt) : rt_(rt), drivers_(audioDrivers()) {
    resetChannels();
    if (!rt_)
        return;
    doneFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (doneFd_ < 0) {
        // Nothing could tell the loop of a finished opening: the device stays open as
        // without a runtime.
        rt_ = nullptr;
        return;
    }
    doneWatch_ = rt_->watchFd(doneFd_, false, [this](bool, bool) { onWorkerSignal(); });
}

SdlAudio::~SdlAudio() {
    closeDevice();
    // A background opening nobody took: its device closes as after a rest.
    settle();
    stopMixer();
    settle();
    closeMusic();
    if (rt_ && restTimer_)
        rt_->destroyTimer(restTimer_);
    if (rt_)
        platform::closeWatched(*rt_, doneWatch_, doneFd_);
}

void SdlAudio::resetChannels() {
    channels_ = {};
    for (Channel& channel : channels_) channel.volume = MIX_MAX_VOLUME;
}

void SdlAudio::runWorker(std::function<void()> job) {
    workerDone_.store(false, std::memory_order_relaxed);
    outcomeKnown_.store(false, std::memory_order_relaxed);
    worker_ = std::thread([this, job = std::move(job)] {
        job();
        SDL_TLSCleanup();  // what SDL keeps for this thread (its error text) goes with it
        workerDone_.store(true, std::memory_order_release);
        if (doneFd_ >= 0) {
            const std::uint64_t one = 1;
            // Cannot fail but on a counter full of unread signals, which tells all the same.
            [[maybe_unused]] const ssize_t written = ::write(doneFd_, &one, sizeof one);
        }
    });
}

void SdlAudio::startWork(State work) {
    state_ = work;
    if (work != State::Opening)
        return runWorker(endSdlAudio);
    runWorker([this] {
        workerFailure_.clear();
        workerWarning_.clear();
        workerOpened_ = openMixer(kChannels, workerFailure_, workerWarning_);
        outcomeKnown_.store(true, std::memory_order_release);
        outcomeKnown_.notify_all();
        if (!workerOpened_)
            endSdlAudio();
    });
}

void SdlAudio::startDecoding() {
    decodings_.clear();
    for (Channel& channel : channels_) {
        if (channel.file.empty() || channel.handedOver)
            continue;
        channel.handedOver = true;
        // Channels that loaded the same file share its one decoding.
        if (std::none_of(decodings_.begin(), decodings_.end(),
                         [&](const Decoding& job) { return job.wanted == channel.fileId; }))
            decodings_.push_back({channel.fileId, channel.file});
    }
    decoding_ = true;
    runWorker([this] {
        decoded_.clear();
        for (const Decoding& job : decodings_) decoded_.push_back(decodeFile(job));
    });
}

void SdlAudio::onWorkerSignal() {
    std::uint64_t signals = 0;
    [[maybe_unused]] const ssize_t got = ::read(doneFd_, &signals, sizeof signals);
    // A signal may be left from a worker settle() already took; only a finished worker is joined.
    if (worker_.joinable() && workerDone_.load(std::memory_order_acquire))
        takeWork();
}

void SdlAudio::settle() {
    // A closing may go on into an opening, and an opening into decoding: all are waited for.
    while (worker_.joinable()) takeWork();
}

void SdlAudio::takeWork() {
    worker_.join();
    if (std::exchange(decoding_, false)) {
        for (const Decoded& done : decoded_) takeDecoded(done);
        decoded_.clear();
        catchUp();
        decodePending();
    } else if (state_ == State::Opening) {
        opened(workerOpened_);
    } else {
        closed();
    }
}

void SdlAudio::awaitOpening() {
    if (state_ != State::Opening)
        return;
    outcomeKnown_.wait(false, std::memory_order_acquire);
    if (workerOpened_)
        return takeWork();
    // Ending SDL's audio after the failure goes on on the worker, as a closing.
    state_ = State::Closing;
    openingFailed();
}

void SdlAudio::tell(const std::string& why) {
    if (why == told_)
        return;
    told_ = why;
    std::fprintf(stderr, "%s: playing silent\n", why.c_str());
}

void SdlAudio::openingFailed() {
    // The sounds asked for meanwhile are dropped; the decoded ones stay for the next opening.
    for (Channel& channel : channels_) {
        channel.file.clear();
        channel.handedOver = false;
        channel.playWhenReady.reset();
    }
    // After a rest the callers learn of it from their next calls; a load or a play tries again.
    lost_ = open_;
    tell("no sound device (" + workerFailure_ + ")");
}

void SdlAudio::opened(bool ok) {
    if (!ok) {
        state_ = State::Closed;
        openingFailed();
        return;
    }
    state_ = State::Open;
    lost_ = false;
    told_.clear();
    playedSinceCheck_ = false;
    if (!workerWarning_.empty() && !std::exchange(warned_, true))
        std::fprintf(stderr, "%s\n", workerWarning_.c_str());
    catchUp();
    decodePending();
    if (rt_)
        startRestChecks();
}

void SdlAudio::closed() {
    state_ = State::Closed;
    if (std::exchange(reopen_, false) && open_)
        startWork(State::Opening);
}

void SdlAudio::catchUp() {
    takeKnown();
    for (int c = 0; c < kChannels; ++c) {
        Channel& channel = channels_[static_cast<std::size_t>(c)];
        if (std::exchange(channel.halt, false)) {
            Mix_HaltChannel(c);
            channel.inMixer.reset();
        }
        Mix_Volume(c, channel.volume);
        // A sound still to decode plays once decoded.
        if (channel.playWhenReady && channel.file.empty())
            start(c, *std::exchange(channel.playWhenReady, std::nullopt));
    }
}

void SdlAudio::wake() {
    if (state_ == State::Closed)
        startWork(State::Opening);
    else if (state_ == State::Closing)
        reopen_ = true;
}

void SdlAudio::decodePending() {
    const bool pending = std::any_of(channels_.begin(), channels_.end(), [](const Channel& c) {
        return !c.file.empty() && !c.handedOver;
    });
    if (!pending)
        return;
    // Decoding needs the device open; an opening or decoding under way takes them up after.
    if (sdlFree())
        startDecoding();
    else
        wake();
}

void SdlAudio::startRestChecks() {
    if (!restTimer_)
        restTimer_ = rt_->createTimer([this] { restCheck(); });
    rt_->startTimer(restTimer_, kRestCheckMs);
}

void SdlAudio::openInBackground() {
    if (!open_ && state_ == State::Closed)
        startWork(State::Opening);
}

void SdlAudio::stopMixer() {
    if (!sdlFree())
        return;
    if (rt_ && restTimer_)
        rt_->stopTimer(restTimer_);
    // The mixer lets go of every sound's samples now: the device closes on the worker.
    Mix_HaltChannel(-1);
    for (Channel& channel : channels_) {
        channel.inMixer.reset();
        channel.halt = false;
    }
    startWork(State::Closing);
}

bool SdlAudio::openDevice() {
    if (open_)
        return true;
    // What closeDevice() left closing ends first; then the opening is started, unless the
    // background one runs or already opened the device, and its outcome taken. A failed
    // opening is not waited for further: SDL's audio part ends on the worker meanwhile.
    if (state_ == State::Closing)
        settle();
    if (state_ == State::Closed)
        startWork(State::Opening);
    awaitOpening();
    open_ = state_ == State::Open;
    return open_;
}

void SdlAudio::restCheck() {
    if (!sdlFree())
        return;
    // Closed only after a whole check interval with nothing started and nothing sounding.
    if (playedSinceCheck_ || Mix_Playing(-1) > 0) {
        playedSinceCheck_ = false;
        return;
    }
    stopMixer();
}

void SdlAudio::closeDevice() {
    if (!open_)
        return;
    reopen_ = false;
    settle();
    stopMixer();
    resetChannels();
    open_ = false;
    lost_ = false;
}

SdlAudio::FileId SdlAudio::fileIdOf(const struct stat& st) {
    return FileId{.device = st.st_dev,
                  .inode = st.st_ino,
                  .size = static_cast<std::uint64_t>(st.st_size),
                  .modifiedSec = st.st_mtim.tv_sec,
                  .modifiedNsec = st.st_mtim.tv_nsec,
                  .changedSec = st.st_ctim.tv_sec,
                  .changedNsec = st.st_ctim.tv_nsec};
}

SdlAudio::Decoded SdlAudio::decodeFile(const Decoding& job) {
    Decoded out{job.wanted, std::nullopt, nullptr};
    // The sounds are the lobby's, installed in the common folder beside the program folder:
    // read through links.
    const int fd = platform::openRegularFile(job.path, platform::FileOrigin::Installed);
    if (fd < 0)
        return out;
    struct stat st {};
    std::vector<std::uint8_t> bytes;
    const bool read = ::fstat(fd, &st) == 0 && readCapped(fd, bytes);
    ::close(fd);
    // A file that changed while read is taken for none; its next load reads it again.
    if (!read || bytes.size() != static_cast<std::uint64_t>(st.st_size))
        return out;
    out.id = fileIdOf(st);
    if (bytes.empty())
        return out;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw)
        return out;
    // The stream is closed here: the mixer does not close it on every path that refuses data.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 0);
    SDL_RWclose(rw);
    if (!chunk)
        return out;
    // The samples are kept in the device's format; the mixer's copy goes at once.
    out.samples = std::make_shared<const Samples>(chunk->abuf, chunk->abuf + chunk->alen);
    Mix_FreeChunk(chunk);
    return out;
}

const SdlAudio::Cached* SdlAudio::cached(const FileId& id) {
    for (Cached& entry : cache_) {
        if (entry.id == id) {
            entry.used = ++uses_;
            return &entry;
        }
    }
    return nullptr;
}

void SdlAudio::keep(const FileId& id, std::shared_ptr<const Samples> samples) {
    std::erase_if(cache_, [&](const Cached& entry) { return entry.id == id; });
    cache_.push_back({id, std::move(samples), ++uses_});
    // The least used go first, never the one just decoded.
    auto bytes = [&] {
        std::size_t total = 0;
        for (const Cached& entry : cache_) total += entry.samples ? entry.samples->size() : 0;
        return total;
    };
    while (cache_.size() > 1 && (cache_.size() > kCachedSounds || bytes() > kCachedBytes)) {
        cache_.erase(
            std::min_element(cache_.begin(), cache_.end() - 1,
                             [](const Cached& a, const Cached& b) { return a.used < b.used; }));
    }
}

void SdlAudio::takeDecoded(const Decoded& done) {
    if (done.id)
        keep(*done.id, done.samples);
    for (Channel& channel : channels_) {
        if (!channel.handedOver || channel.fileId != done.wanted)
            continue;
        channel.file.clear();
        channel.handedOver = false;
        channel.samples = done.samples;
        if (!channel.samples)
            channel.playWhenReady.reset();
    }
}

void SdlAudio::takeKnown() {
    for (Channel& channel : channels_) {
        if (channel.file.empty() || channel.handedOver)
            continue;
        const Cached* known = cached(channel.fileId);
        if (!known)
            continue;
        channel.file.clear();
        channel.samples = known->samples;
        if (!channel.samples)
            channel.playWhenReady.reset();
    }
}

bool SdlAudio::load(int channel, const std::string& path) {
    if (channel < 0 || channel >= kChannels)
        return false;
    release(channel);
    if (!open_)
        return false;
    if (lost_) {
        wake();
        return false;
    }
    // What the file is, without reading it (through links, as it is read).
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 ||
        static_cast<std::uint64_t>(st.st_size) > kMaxSoundFileBytes)
        return false;
    Channel& held = channels_[static_cast<std::size_t>(channel)];
    const FileId id = fileIdOf(st);
    if (const Cached* known = cached(id)) {
        if (!known->samples)
            return false;
        held.samples = known->samples;
    } else if (!rt_) {
        // No loop to hold: decoded here and now.
        const Decoded done = decodeFile({id, path});
        if (done.id)
            keep(*done.id, done.samples);
        if (!done.samples)
            return false;
        held.samples = done.samples;
    } else {
        held.file = path;
        held.fileId = id;
        decodePending();
    }
    // A new sound starts at full volume.
    held.volume = MIX_MAX_VOLUME;
    if (sdlFree())
        Mix_Volume(channel, MIX_MAX_VOLUME);
    return true;
}

bool SdlAudio::play(int channel, bool loop) {
    if (!open_ || channel < 0 || channel >= kChannels)
        return false;
    if (lost_) {
        wake();
        return false;
    }
    Channel& held = channels_[static_cast<std::size_t>(channel)];
    if (!held.samples && held.file.empty())
        return false;
    if (sdlFree() && held.file.empty())
        return start(channel, loop);
    held.playWhenReady = loop;
    wake();
    return true;
}

bool SdlAudio::start(int channel, bool loop) {
    Channel& held = channels_[static_cast<std::size_t>(channel)];
    if (!held.samples)
        return false;
    playedSinceCheck_ = true;
    // The channel lets go of its header before the header changes.
    Mix_HaltChannel(channel);
    held.inMixer = held.samples;
    Mix_Chunk& header = headers[channel];
    header = Mix_Chunk{0, const_cast<Uint8*>(held.samples->data()),
                       static_cast<Uint32>(held.samples->size()), MIX_MAX_VOLUME};
    return Mix_PlayChannel(channel, &header, loop ? -1 : 0) == channel;
}

bool SdlAudio::release(int channel) {
    if (channel < 0 || channel >= kChannels)
        return false;
    Channel& held = channels_[static_cast<std::size_t>(channel)];
    // The mixer lets go of the samples before they are freed: now, or once SDL is free.
    if (held.inMixer && sdlFree()) {
        Mix_HaltChannel(channel);
        held.inMixer.reset();
    } else if (held.inMixer) {
        held.halt = true;
    }
    held.samples.reset();
    held.file.clear();
    held.handedOver = false;
    held.playWhenReady.reset();
    return true;
}

bool SdlAudio::volume(int channel, int hundredthsDb) {
    if (!open_ || lost_ || channel < 0 || channel >= kChannels)
        return false;
    const int v = platform::mixerVolume(hundredthsDb, MIX_MAX_VOLUME);
    channels_[static_cast<std::size_t>(channel)].volume = v;
    if (sdlFree())
        Mix_Volume(channel, v);
    return true;
}

bool SdlAudio::loadWav(int buffer, const std::string& path) {
    return buffer >= 0 && buffer < kWavBuffers && load(buffer, path);
}

bool SdlAudio::playWav(int buffer, bool loop) {
    return buffer >= 0 && buffer < kWavBuffers && play(buffer, loop);
}

bool SdlAudio::stopWav(int buffer) {
    if (!open_ || lost_ || buffer < 0 || buffer >= kWavBuffers)
        return false;
    // A halted channel starts its sound from the beginning when played again; a device not
    // open plays nothing, and what was to play once it opens does not.
    Channel& held = channels_[static_cast<std::size_t>(buffer)];
    held.playWhenReady.reset();
    if (sdlFree())
        Mix_HaltChannel(buffer);
    else if (held.inMixer)
        held.halt = true;
    return true;
}

bool SdlAudio::releaseWav(int buffer) {
    return buffer >= 0 && buffer < kWavBuffers && !lost_ && release(buffer);
}

bool SdlAudio::setWavVolume(int buffer, int hundredthsDb) {
    return buffer >= 0 && buffer < kWavBuffers && volume(buffer, hundredthsDb);
}

bool SdlAudio::loadMp3(int channel, const std::string& path) {
    return channel >= 0 && channel < kMp3Channels && load(kWavBuffers + channel, path);
}

bool SdlAudio::playMp3(int channel) {
    return channel >= 0 && channel < kMp3Channels && play(kWavBuffers + channel, false);
}

bool SdlAudio::releaseMp3(int channel) {
    return channel >= 0 && channel < kMp3Channels && !lost_ && release(kWavBuffers + channel);
}

bool SdlAudio::setMp3Volume(int channel, int hundredthsDb) {
    return channel >= 0 && channel < kMp3Channels && volume(kWavBuffers + channel, hundredthsDb);
}

// The performance is never given anything to play: it stands for an audio driver SDL can use
// (the one SDL_AUDIODRIVER names, or any), and holds nothing, so no driver thread runs for it.
bool SdlAudio::openMusic() {
    if (!music_) {
        // SDL_AUDIODRIVER may name several, separated by commas.
        const char* env = std::getenv("SDL_AUDIODRIVER");
        const std::string wanted = env ? env : "";
        music_ = !drivers_.empty() && wanted.empty();
        for (const std::string& name : drivers_) {
            for (std::size_t at = 0; !music_ && at <= wanted.size();) {
                std::size_t comma = wanted.find(',', at);
                if (comma == std::string::npos)
                    comma = wanted.size();
                music_ = ::strcasecmp(wanted.substr(at, comma - at).c_str(), name.c_str()) == 0;
                at = comma + 1;
            }
        }
    }
    return music_;
}

void SdlAudio::stopMusic() {
    if (sdlFree())
        Mix_HaltMusic();
}

void SdlAudio::closeMusic() {
    music_ = false;
}

}  // namespace host
