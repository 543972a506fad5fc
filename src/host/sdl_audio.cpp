#include "host/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/audio_volume.h"
#include "platform/files.h"

namespace host {

namespace {

// Short sounds only: a file beyond this is refused rather than decoded into memory.
constexpr std::size_t kMaxSoundFileBytes = std::size_t{32} << 20;

}  // namespace

SdlAudio::~SdlAudio() {
    closeDevice();
    closeMusic();
}

bool SdlAudio::openDevice() {
    if (open_)
        return true;
    // The program handles its own signals; SDL must not turn them into events nobody reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_Init(MIX_INIT_MP3);
    Mix_AllocateChannels(kChannels);
    open_ = true;
    return true;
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
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

bool SdlAudio::load(int channel, const std::string& path) {
    if (channel < 0 || channel >= kChannels)
        return false;
    release(channel);
    if (!open_)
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
    Mix_Volume(channel, MIX_MAX_VOLUME);
    return true;
}

bool SdlAudio::play(int channel, bool loop) {
    if (!open_ || channel < 0 || channel >= kChannels)
        return false;
    Mix_Chunk* chunk = chunks_[static_cast<std::size_t>(channel)];
    return chunk && Mix_PlayChannel(channel, chunk, loop ? -1 : 0) == channel;
}

bool SdlAudio::release(int channel) {
    if (channel < 0 || channel >= kChannels)
        return false;
    Mix_Chunk*& chunk = chunks_[static_cast<std::size_t>(channel)];
    if (chunk) {
        Mix_HaltChannel(channel);
        Mix_FreeChunk(chunk);
        chunk = nullptr;
    }
    return true;
}

bool SdlAudio::volume(int channel, int hundredthsDb) {
    if (!open_ || channel < 0 || channel >= kChannels)
        return false;
    Mix_Volume(channel, platform::mixerVolume(hundredthsDb, MIX_MAX_VOLUME));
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
    // A halted channel starts its sound from the beginning when played again.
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

// The performance is the audio subsystem held for music; it is never given anything to play.
bool SdlAudio::openMusic() {
    if (!music_) {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        music_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    return music_;
}

void SdlAudio::stopMusic() {
    if (open_)
        Mix_HaltMusic();
}

void SdlAudio::closeMusic() {
    if (!music_)
        return;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    music_ = false;
}

}  // namespace host
