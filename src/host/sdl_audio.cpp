#include "host/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <alsa/error.h>
#include <strings.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <climits>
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

// The device's one format; SDL converts it for the hardware.
constexpr int kRate = 44100;
constexpr Uint16 kFormat = AUDIO_S16SYS;
constexpr int kSpeakers = 2;
constexpr int kChunkSamples = 1024;

// The mixer's header of each channel, pointing at the output's samples; the mixer never frees
// them. The mixer is one per process, and so are these.
Mix_Chunk headers[SdlAudio::kChannels];

// The output says once per run why it plays silent.
void sayPlayingSilent(const std::string& why) {
    static bool told = false;
    if (!told)
        std::fprintf(stderr, "%s: playing silent\n", why.c_str());
    told = true;
}

// ALSA prints its complaints (no card, no configuration for it) on standard error itself; the
// program says in one line that it plays silent instead.
extern "C" void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

// Starts SDL's audio part and opens the mixer on the device; false when there is no usable
// device. On failure the caller ends SDL's audio all the same.
bool openMixer(int channels) {
    static const bool quiet = snd_lib_error_set_handler(quietAlsa) == 0;
    (void)quiet;
    // The program handles its own signals; SDL must not turn them into events nobody reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudioDevice(kRate, kFormat, kSpeakers, kChunkSamples, nullptr, 0) != 0)
        return false;
    Mix_Init(MIX_INIT_MP3);
    Mix_AllocateChannels(channels);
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

void SdlAudio::startWork(State work) {
    state_ = work;
    workerDone_.store(false, std::memory_order_relaxed);
    outcomeKnown_.store(false, std::memory_order_relaxed);
    worker_ = std::thread([this, work] {
        if (work == State::Opening) {
            workerOpened_ = openMixer(kChannels);
            outcomeKnown_.store(true, std::memory_order_release);
            outcomeKnown_.notify_all();
            if (!workerOpened_)
                endSdlAudio();
        } else {
            endSdlAudio();
        }
        SDL_TLSCleanup();  // what SDL keeps for this thread (its error text) goes with it
        workerDone_.store(true, std::memory_order_release);
        if (doneFd_ >= 0) {
            const std::uint64_t one = 1;
            // Cannot fail but on a counter full of unread signals, which tells all the same.
            [[maybe_unused]] const ssize_t written = ::write(doneFd_, &one, sizeof one);
        }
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
    // A closing may go on into an opening: both are waited for.
    while (worker_.joinable()) takeWork();
}

void SdlAudio::takeWork() {
    worker_.join();
    if (state_ == State::Opening)
        opened(workerOpened_);
    else
        closed();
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

void SdlAudio::openingFailed() {
    // The sounds asked for meanwhile are dropped; the next sound tries again.
    for (Channel& channel : channels_) {
        channel.file.reset();
        channel.playWhenOpen.reset();
    }
    sayPlayingSilent("no sound device");
}

void SdlAudio::opened(bool ok) {
    if (!ok) {
        state_ = State::Closed;
        openingFailed();
        return;
    }
    state_ = State::Open;
    playedSinceCheck_ = false;
    for (int c = 0; c < kChannels; ++c) {
        Channel& channel = channels_[static_cast<std::size_t>(c)];
        if (channel.file && !decode(c, *std::exchange(channel.file, std::nullopt)))
            channel.playWhenOpen.reset();
        Mix_Volume(c, channel.volume);
        if (const auto loop = std::exchange(channel.playWhenOpen, std::nullopt))
            start(c, *loop);
    }
    if (rt_)
        startRestChecks();
}

void SdlAudio::closed() {
    state_ = State::Closed;
    if (std::exchange(reopen_, false) && open_)
        startWork(State::Opening);
}

void SdlAudio::wake() {
    if (state_ == State::Closed)
        startWork(State::Opening);
    else if (state_ == State::Closing)
        reopen_ = true;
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
    if (state_ != State::Open)
        return;
    if (rt_ && restTimer_)
        rt_->stopTimer(restTimer_);
    // The mixer lets go of every sound's samples now: the device closes on the worker.
    Mix_HaltChannel(-1);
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
    if (state_ != State::Open)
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
}

// The bytes are a file's, neither empty nor beyond an int's size.
bool SdlAudio::decode(int channel, const std::vector<std::uint8_t>& bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw)
        return false;
    // The stream is closed here: the mixer does not close it on every path that refuses data.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 0);
    SDL_RWclose(rw);
    if (!chunk)
        return false;
    // The samples are kept in the device's format; the mixer's copy goes at once.
    channels_[static_cast<std::size_t>(channel)].samples.emplace(chunk->abuf,
                                                                 chunk->abuf + chunk->alen);
    Mix_FreeChunk(chunk);
    return true;
}

bool SdlAudio::load(int channel, const std::string& path) {
    if (channel < 0 || channel >= kChannels)
        return false;
    release(channel);
    if (!open_)
        return false;
    // The sounds are the lobby's, installed in the common folder beside the program folder:
    // read through links.
    auto bytes = platform::readFile(path, platform::FileOrigin::Installed, kMaxSoundFileBytes);
    if (!bytes || bytes->empty() || bytes->size() > INT_MAX)
        return false;
    Channel& held = channels_[static_cast<std::size_t>(channel)];
    if (state_ == State::Open) {
        if (!decode(channel, *bytes))
            return false;
        Mix_Volume(channel, MIX_MAX_VOLUME);
    } else {
        // Decoded once the device is open.
        held.file = std::move(*bytes);
        wake();
    }
    // A new sound starts at full volume.
    held.volume = MIX_MAX_VOLUME;
    return true;
}

bool SdlAudio::play(int channel, bool loop) {
    if (!open_ || channel < 0 || channel >= kChannels)
        return false;
    Channel& held = channels_[static_cast<std::size_t>(channel)];
    if (!held.samples && !held.file)
        return false;
    if (state_ == State::Open)
        return start(channel, loop);
    held.playWhenOpen = loop;
    wake();
    return true;
}

bool SdlAudio::start(int channel, bool loop) {
    const auto& samples = channels_[static_cast<std::size_t>(channel)].samples;
    if (!samples)
        return false;
    playedSinceCheck_ = true;
    // The channel lets go of its header before the header changes.
    Mix_HaltChannel(channel);
    Mix_Chunk& header = headers[channel];
    header = Mix_Chunk{0, const_cast<Uint8*>(samples->data()), static_cast<Uint32>(samples->size()),
                       MIX_MAX_VOLUME};
    return Mix_PlayChannel(channel, &header, loop ? -1 : 0) == channel;
}

bool SdlAudio::release(int channel) {
    if (channel < 0 || channel >= kChannels)
        return false;
    Channel& held = channels_[static_cast<std::size_t>(channel)];
    // The mixer lets go of the samples before they are freed; a device not open holds none.
    if (held.samples && state_ == State::Open)
        Mix_HaltChannel(channel);
    held.samples.reset();
    held.file.reset();
    held.playWhenOpen.reset();
    return true;
}

bool SdlAudio::volume(int channel, int hundredthsDb) {
    if (!open_ || channel < 0 || channel >= kChannels)
        return false;
    const int v = platform::mixerVolume(hundredthsDb, MIX_MAX_VOLUME);
    channels_[static_cast<std::size_t>(channel)].volume = v;
    if (state_ == State::Open)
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
    if (!open_ || buffer < 0 || buffer >= kWavBuffers)
        return false;
    // A halted channel starts its sound from the beginning when played again; a device not
    // open plays nothing, and what was to play once it opens does not.
    channels_[static_cast<std::size_t>(buffer)].playWhenOpen.reset();
    if (state_ == State::Open)
        Mix_HaltChannel(buffer);
    return true;
}

bool SdlAudio::releaseWav(int buffer) {
    return buffer >= 0 && buffer < kWavBuffers && release(buffer);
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
    return channel >= 0 && channel < kMp3Channels && release(kWavBuffers + channel);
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
    if (state_ == State::Open)
        Mix_HaltMusic();
}

void SdlAudio::closeMusic() {
    music_ = false;
}

}  // namespace host
