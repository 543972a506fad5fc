// The sound module: SDL2_mixer's audio subsystem behind the table of sound_module.h.
#include "host/sound_module.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <climits>

namespace host {

namespace {

// One header per channel, pointing at the program's samples; the mixer never frees them.
constexpr int kMaxChannels = 64;
Mix_Chunk chunks[kMaxChannels];
int channelCount = 0;

// ALSA prints its complaints (no card, no configuration for it) on standard error itself; the
// program says in one line that it plays silent instead. The handler is set through ALSA's own
// entry, looked up in the library SDL brought in, and taken back before the module goes, so
// ALSA never calls into an unloaded module.
using AlsaHandler = void (*)(const char*, int, const char*, int, const char*, ...);

extern "C" void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

// Calls one of ALSA's entries when SDL brought ALSA in.
template <typename Entry, typename... Args>
void callAlsa(const char* name, Args... args) {
    void* alsa = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!alsa)
        return;
    if (void* entry = ::dlsym(alsa, name))
        reinterpret_cast<Entry>(entry)(args...);
    ::dlclose(alsa);
}

void setAlsaHandler(AlsaHandler handler) {
    callAlsa<int (*)(AlsaHandler)>("snd_lib_error_set_handler", handler);
}

int driverCount() {
    return SDL_GetNumAudioDrivers();
}

const char* driverName(int index) {
    return SDL_GetAudioDriver(index);
}

void close() {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    // Everything SDL holds goes, its hints too, so the module can be unloaded.
    SDL_Quit();
    setAlsaHandler(nullptr);
    // ALSA keeps the configuration it read for the whole run; it goes with the module.
    callAlsa<int (*)()>("snd_config_update_free_global");
    channelCount = 0;
}

bool open(int channels, SoundFormat* format) {
    if (channels < 1 || channels > kMaxChannels)
        return false;
    // The program handles its own signals; SDL must not turn them into events nobody reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    setAlsaHandler(quietAlsa);
    // On failure the program calls close() all the same.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0)
        return false;
    Mix_Init(MIX_INIT_MP3);
    Mix_AllocateChannels(channels);
    channelCount = channels;
    int rate = 0, outChannels = 0;
    Uint16 outFormat = 0;
    Mix_QuerySpec(&rate, &outFormat, &outChannels);
    *format = SoundFormat{rate, outFormat, outChannels};
    return true;
}

bool decode(const std::uint8_t* bytes, std::size_t size, SoundSink sink, void* context) {
    if (size > INT_MAX)
        return false;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    if (!rw)
        return false;
    // The stream is closed here: the mixer does not close it on every path that refuses data.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 0);
    SDL_RWclose(rw);
    if (!chunk)
        return false;
    sink(context, chunk->abuf, chunk->alen);
    Mix_FreeChunk(chunk);
    return true;
}

bool play(int channel, const std::uint8_t* samples, std::uint32_t bytes, bool loop) {
    if (channel < 0 || channel >= channelCount)
        return false;
    // The channel lets go of its header before the header changes.
    Mix_HaltChannel(channel);
    chunks[channel] = Mix_Chunk{0, const_cast<Uint8*>(samples), bytes, MIX_MAX_VOLUME};
    return Mix_PlayChannel(channel, &chunks[channel], loop ? -1 : 0) == channel;
}

void halt(int channel) {
    Mix_HaltChannel(channel);
}

void setVolume(int channel, int volume) {
    Mix_Volume(channel, volume);
}

int playing() {
    return Mix_Playing(-1);
}

void haltMusic() {
    Mix_HaltMusic();
}

constexpr SoundModuleApi kApi{
    kSoundModuleVersion, MIX_MAX_VOLUME, driverCount, driverName, open, close, decode, play, halt,
    setVolume,           playing,        haltMusic,
};

}  // namespace

}  // namespace host

extern "C" __attribute__((visibility("default"))) const host::SoundModuleApi*
ravolt_sound_module() {
    return &host::kApi;
}
