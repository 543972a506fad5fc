#include "host/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <alsa/error.h>
#include <strings.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/audio_volume.h"
#include "platform/files.h"

namespace host {

namespace {

// Short sounds only: a file beyond this is refused rather than decoded into memory.
constexpr std::size_t kMaxSoundFileBytes = std::size_t{32} << 20;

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
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0)
        return false;
    Mix_Init(MIX_INIT_MP3);
    Mix_AllocateChannels(channels);
    return true;
}

// Closes the device, if it opened, and ends SDL, which serves only the sound here: its audio
// part ends with its mixing thread and device watch, and it frees what it holds, hints
// included. The mixer's channels are left alone: after a failed open they are gone.
void endSdlAudio() {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
    SDL_TLSCleanup();
}

}  // namespace

SdlAudio::~SdlAudio() {
    // A background opening nobody took: SDL's audio ends as after a rest.
    if (opener_.joinable()) {
        finishOpening();
        endAudio();
    }
    closeDevice();
    closeMusic();
    if (rt_ && restTimer_)
        rt_->destroyTimer(restTimer_);
    finishEnding();
}

void SdlAudio::endAudio() {
    // Ending SDL's audio waits up to a tenth of a second for its device watch to notice; a
    // thread of its own does it, so neither the start nor a rest waits. Every channel was
    // halted before, so the mixer reads no sound's samples any more.
    finishEnding();
    ender_ = std::thread(endSdlAudio);
}

void SdlAudio::finishEnding() {
    if (ender_.joinable())
        ender_.join();
}

void SdlAudio::startRestChecks() {
    if (!restTimer_)
        restTimer_ = rt_->createTimer([this] { restCheck(); });
    rt_->startTimer(restTimer_, kRestCheckMs);
}

void SdlAudio::openInBackground() {
    if (open_ || opener_.joinable())
        return;
    // SDL is used by one thread at a time: the last ending is over before it starts again.
    finishEnding();
    opener_ = std::thread([this] {
        openerOpened_ = openMixer(kChannels);
        SDL_TLSCleanup();  // what SDL keeps for this thread (its error text) goes with it
    });
}

void SdlAudio::finishOpening() {
    if (opener_.joinable())
        opener_.join();
}

bool SdlAudio::startMixer() {
    bool opened = false;
    if (opener_.joinable()) {
        finishOpening();
        opened = openerOpened_;
    } else {
        // SDL is used by one thread at a time: the last ending is over before it starts again.
        finishEnding();
        opened = openMixer(kChannels);
    }
    if (!opened) {
        endAudio();
        sayPlayingSilent("no sound device");
        return false;
    }
    mixing_ = true;
    playedSinceCheck_ = false;
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    if (rate_ != rate || format_ != format || channels_ != channels) {
        // The sounds were converted for another format: they would play wrong, so they go.
        for (auto& sound : sounds_) sound.reset();
        rate_ = rate;
        format_ = format;
        channels_ = channels;
    }
    for (int channel = 0; channel < kChannels; ++channel)
        Mix_Volume(channel, volumes_[static_cast<std::size_t>(channel)]);
    if (rt_)
        startRestChecks();
    return true;
}

void SdlAudio::stopMixer() {
    if (!mixing_)
        return;
    if (rt_ && restTimer_)
        rt_->stopTimer(restTimer_);
    // The mixer lets go of every sound's samples now: the device closes later, on another thread.
    Mix_HaltChannel(-1);
    mixing_ = false;
    endAudio();
}

bool SdlAudio::openDevice() {
    if (open_)
        return true;
    volumes_.fill(MIX_MAX_VOLUME);
    if (!startMixer())
        return false;
    open_ = true;
    return true;
}

bool SdlAudio::wake() {
    if (!open_)
        return false;
    return mixing_ || startMixer();
}

void SdlAudio::restCheck() {
    if (!mixing_)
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
    stopMixer();
    for (auto& sound : sounds_) sound.reset();
    open_ = false;
}

bool SdlAudio::load(int channel, const std::string& path) {
    if (channel < 0 || channel >= kChannels)
        return false;
    release(channel);
    if (!wake())
        return false;
    // The sounds are the lobby's, installed in the common folder beside the program folder:
    // read through links.
    const auto bytes =
        platform::readFile(path, platform::FileOrigin::Installed, kMaxSoundFileBytes);
    if (!bytes || bytes->empty() || bytes->size() > INT_MAX)
        return false;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    if (!rw)
        return false;
    // The stream is closed here: the mixer does not close it on every path that refuses data.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 0);
    SDL_RWclose(rw);
    if (!chunk)
        return false;
    // The samples are kept in the device's format; the mixer's copy goes at once.
    sounds_[static_cast<std::size_t>(channel)].emplace(chunk->abuf, chunk->abuf + chunk->alen);
    Mix_FreeChunk(chunk);
    // A new sound starts at full volume.
    volumes_[static_cast<std::size_t>(channel)] = MIX_MAX_VOLUME;
    Mix_Volume(channel, MIX_MAX_VOLUME);
    return true;
}

bool SdlAudio::play(int channel, bool loop) {
    if (!open_ || channel < 0 || channel >= kChannels ||
        !sounds_[static_cast<std::size_t>(channel)] || !wake())
        return false;
    // Waking may have dropped sounds of another format.
    const auto& sound = sounds_[static_cast<std::size_t>(channel)];
    if (!sound)
        return false;
    playedSinceCheck_ = true;
    // The channel lets go of its header before the header changes.
    Mix_HaltChannel(channel);
    Mix_Chunk& header = headers[channel];
    header = Mix_Chunk{0, const_cast<Uint8*>(sound->data()), static_cast<Uint32>(sound->size()),
                       MIX_MAX_VOLUME};
    return Mix_PlayChannel(channel, &header, loop ? -1 : 0) == channel;
}

bool SdlAudio::release(int channel) {
    if (channel < 0 || channel >= kChannels)
        return false;
    auto& sound = sounds_[static_cast<std::size_t>(channel)];
    if (sound) {
        // The mixer lets go of the samples before they are freed; a resting device holds none.
        if (mixing_)
            Mix_HaltChannel(channel);
        sound.reset();
    }
    return true;
}

bool SdlAudio::volume(int channel, int hundredthsDb) {
    if (!open_ || channel < 0 || channel >= kChannels)
        return false;
    const int v = platform::mixerVolume(hundredthsDb, MIX_MAX_VOLUME);
    volumes_[static_cast<std::size_t>(channel)] = v;
    if (mixing_)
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
    // A halted channel starts its sound from the beginning when played again; a resting
    // device plays nothing.
    if (mixing_)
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
// SDL lists the drivers it was built with without starting anything.
bool SdlAudio::openMusic() {
    if (!music_) {
        // SDL_AUDIODRIVER may name several, separated by commas.
        const char* env = std::getenv("SDL_AUDIODRIVER");
        const std::string wanted = env ? env : "";
        const int drivers = SDL_GetNumAudioDrivers();
        music_ = drivers > 0 && wanted.empty();
        for (int i = 0; !music_ && i < drivers; ++i) {
            const char* name = SDL_GetAudioDriver(i);
            for (std::size_t at = 0; name && !music_ && at <= wanted.size();) {
                std::size_t comma = wanted.find(',', at);
                if (comma == std::string::npos)
                    comma = wanted.size();
                music_ = ::strcasecmp(wanted.substr(at, comma - at).c_str(), name) == 0;
                at = comma + 1;
            }
        }
    }
    return music_;
}

void SdlAudio::stopMusic() {
    if (mixing_)
        Mix_HaltMusic();
}

void SdlAudio::closeMusic() {
    music_ = false;
}

}  // namespace host
