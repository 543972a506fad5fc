#include "host/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <cstdio>
#include <string>

#include "platform/audio_volume.h"
#include "platform/files.h"

namespace host {

namespace {

// Short sounds only: a file beyond this is refused rather than decoded into memory.
constexpr std::size_t kMaxSoundFileBytes = std::size_t{32} << 20;

// ALSA prints its complaints (no card, no configuration for it) on standard error itself; the
// program says in one line that it plays silent instead. The handler is ALSA's, taken from the
// process when SDL brought ALSA in, so nothing else need link against it.
extern "C" void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

void silenceAlsa() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    static const bool done = [] {
        if (void* set = ::dlsym(RTLD_DEFAULT, "snd_lib_error_set_handler"))
            reinterpret_cast<SetHandler>(set)(quietAlsa);
        return true;
    }();
    (void)done;
}

bool startAudioSubsystem() {
    // The program handles its own signals; SDL must not turn them into events nobody reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    silenceAlsa();
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

}  // namespace

SdlAudio::~SdlAudio() {
    closeDevice();
    closeMusic();
    if (rt_ && restTimer_)
        rt_->destroyTimer(restTimer_);
}

bool SdlAudio::startMixer() {
    if (!startAudioSubsystem())
        return false;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_Init(MIX_INIT_MP3);
    Mix_AllocateChannels(kChannels);
    mixing_ = true;
    playedSinceCheck_ = false;
    if (rt_) {
        if (!restTimer_)
            restTimer_ = rt_->createTimer([this] { restCheck(); });
        rt_->startTimer(restTimer_, kRestCheckMs);
    }
    return true;
}

void SdlAudio::stopMixer() {
    if (!mixing_)
        return;
    if (rt_ && restTimer_)
        rt_->stopTimer(restTimer_);
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixing_ = false;
}

bool SdlAudio::openDevice() {
    if (open_)
        return true;
    if (!startMixer()) {
        static bool told = false;
        if (!told)
            std::fprintf(stderr, "no sound device: playing silent\n");
        told = true;
        return false;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    rate_ = rate;
    format_ = format;
    channels_ = channels;
    volumes_.fill(MIX_MAX_VOLUME);
    open_ = true;
    return true;
}

bool SdlAudio::wake() {
    if (!open_)
        return false;
    if (mixing_)
        return true;
    if (!startMixer())
        return false;
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    if (rate != rate_ || format != format_ || channels != channels_) {
        // The sounds were converted for another format: they would play wrong, so they go.
        for (Mix_Chunk*& chunk : chunks_) {
            if (chunk)
                Mix_FreeChunk(chunk);
            chunk = nullptr;
        }
        rate_ = rate;
        format_ = format;
        channels_ = channels;
    }
    for (int channel = 0; channel < kChannels; ++channel)
        Mix_Volume(channel, volumes_[static_cast<std::size_t>(channel)]);
    return true;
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
    Mix_HaltChannel(-1);
    for (Mix_Chunk*& chunk : chunks_) {
        if (chunk)
            Mix_FreeChunk(chunk);
        chunk = nullptr;
    }
    stopMixer();
    open_ = false;
}

bool SdlAudio::load(int channel, const std::string& path) {
    if (channel < 0 || channel >= kChannels)
        return false;
    release(channel);
    if (!wake())
        return false;
    const auto bytes = platform::readFile(path, kMaxSoundFileBytes);
    if (!bytes || bytes->empty())
        return false;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    if (!rw)
        return false;
    // The stream is closed here: the mixer does not close it on every path that refuses data.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 0);
    SDL_RWclose(rw);
    if (!chunk)
        return false;
    chunks_[static_cast<std::size_t>(channel)] = chunk;
    // A new sound starts at full volume.
    volumes_[static_cast<std::size_t>(channel)] = MIX_MAX_VOLUME;
    Mix_Volume(channel, MIX_MAX_VOLUME);
    return true;
}

bool SdlAudio::play(int channel, bool loop) {
    if (!open_ || channel < 0 || channel >= kChannels ||
        !chunks_[static_cast<std::size_t>(channel)] || !wake())
        return false;
    Mix_Chunk* chunk = chunks_[static_cast<std::size_t>(channel)];
    playedSinceCheck_ = true;
    return chunk && Mix_PlayChannel(channel, chunk, loop ? -1 : 0) == channel;
}

bool SdlAudio::release(int channel) {
    if (channel < 0 || channel >= kChannels)
        return false;
    Mix_Chunk*& chunk = chunks_[static_cast<std::size_t>(channel)];
    if (chunk) {
        if (mixing_)
            Mix_HaltChannel(channel);
        Mix_FreeChunk(chunk);
        chunk = nullptr;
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
bool SdlAudio::openMusic() {
    if (!music_) {
        // SDL_AUDIODRIVER may name several, separated by commas.
        const char* env = SDL_getenv("SDL_AUDIODRIVER");
        const std::string wanted = env ? env : "";
        const int drivers = SDL_GetNumAudioDrivers();
        music_ = drivers > 0 && wanted.empty();
        for (int i = 0; !music_ && i < drivers; ++i) {
            const std::string name = SDL_GetAudioDriver(i);
            for (std::size_t at = 0; !music_ && at <= wanted.size();) {
                std::size_t comma = wanted.find(',', at);
                if (comma == std::string::npos)
                    comma = wanted.size();
                music_ = SDL_strcasecmp(wanted.substr(at, comma - at).c_str(), name.c_str()) == 0;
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
