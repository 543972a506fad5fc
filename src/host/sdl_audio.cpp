#include "host/sdl_audio.h"

#include <dlfcn.h>
#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "host/sound_module.h"
#include "platform/audio_volume.h"
#include "platform/files.h"

namespace host {

namespace {

// Where the build put the module; it is loaded by this path only.
constexpr const char* kSoundModule = RAVOLT_SOUND_MODULE;

// Short sounds only: a file beyond this is refused rather than decoded into memory.
constexpr std::size_t kMaxSoundFileBytes = std::size_t{32} << 20;

// The output says once per run why it plays silent.
void sayPlayingSilent(const std::string& why) {
    static bool told = false;
    if (!told)
        std::fprintf(stderr, "%s: playing silent\n", why.c_str());
    told = true;
}

}  // namespace

SdlAudio::~SdlAudio() {
    closeDevice();
    closeMusic();
    if (rt_ && restTimer_)
        rt_->destroyTimer(restTimer_);
    releaseModule();
    finishRelease();
}

const SoundModuleApi* SdlAudio::loadModule() {
    if (module_)
        return module_;
    finishRelease();
    library_ = ::dlopen(kSoundModule, RTLD_NOW | RTLD_LOCAL);
    if (!library_) {
        const char* why = ::dlerror();
        sayPlayingSilent(std::string("no sound module (") + (why ? why : kSoundModule) + ")");
        return nullptr;
    }
    const auto entry = reinterpret_cast<SoundModuleEntry>(::dlsym(library_, kSoundModuleEntry));
    const SoundModuleApi* api = entry ? entry() : nullptr;
    if (!api || api->version != kSoundModuleVersion) {
        sayPlayingSilent(std::string("the sound module ") + kSoundModule +
                         " is of another version");
        ::dlclose(library_);
        library_ = nullptr;
        return nullptr;
    }
    // The synthesizer's thread library allocates at every load and never frees what it took:
    // once loaded it stays, so a run of rests and wakes takes nothing more.
    if (void* gomp = ::dlopen("libgomp.so.1", RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE))
        ::dlclose(gomp);
    module_ = api;
    maxVolume_ = api->maxVolume;
    return module_;
}

void SdlAudio::releaseModule() {
    if (!library_ || mixing_)
        return;
    // Ending SDL's use of the driver waits up to a tenth of a second for its device watch to
    // notice; a thread of its own does it and unloads the module, so nothing here waits.
    finishRelease();
    closer_ = std::thread([api = module_, library = library_] {
        api->close();
        ::dlclose(library);
    });
    module_ = nullptr;
    library_ = nullptr;
}

void SdlAudio::finishRelease() {
    if (closer_.joinable())
        closer_.join();
}

void SdlAudio::dropModule() {
    if (mixing_)
        return;
    if (!rt_) {
        releaseModule();
        return;
    }
    // Loaded for a question only: it goes at the next check unless the device opens.
    startRestChecks();
}

void SdlAudio::startRestChecks() {
    if (!restTimer_)
        restTimer_ = rt_->createTimer([this] { restCheck(); });
    rt_->startTimer(restTimer_, kRestCheckMs);
}

bool SdlAudio::startMixer() {
    const SoundModuleApi* m = loadModule();
    if (!m)
        return false;
    SoundFormat format;
    if (!m->open(kChannels, &format)) {
        releaseModule();
        sayPlayingSilent("no sound device");
        return false;
    }
    mixing_ = true;
    playedSinceCheck_ = false;
    if (rate_ != format.rate || format_ != format.format || channels_ != format.channels) {
        // The sounds were converted for another format: they would play wrong, so they go.
        for (auto& sound : sounds_) sound.reset();
        rate_ = format.rate;
        format_ = format.format;
        channels_ = format.channels;
    }
    for (int channel = 0; channel < kChannels; ++channel)
        m->setVolume(channel, volumes_[static_cast<std::size_t>(channel)]);
    if (rt_)
        startRestChecks();
    return true;
}

void SdlAudio::stopMixer() {
    if (rt_ && restTimer_)
        rt_->stopTimer(restTimer_);
    // The mixer lets go of every sound's samples now: the device closes later, on another thread.
    if (mixing_)
        module_->halt(-1);
    mixing_ = false;
    releaseModule();
}

bool SdlAudio::openDevice() {
    if (open_)
        return true;
    volumes_.fill(maxVolume_);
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
    if (!mixing_) {
        stopMixer();
        return;
    }
    // Closed only after a whole check interval with nothing started and nothing sounding.
    if (playedSinceCheck_ || module_->playing() > 0) {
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
    const auto bytes = platform::readFile(path, kMaxSoundFileBytes);
    if (!bytes || bytes->empty())
        return false;
    std::vector<std::uint8_t> samples;
    const auto keep = [](void* to, const std::uint8_t* data, std::uint32_t size) {
        static_cast<std::vector<std::uint8_t>*>(to)->assign(data, data + size);
    };
    if (!module_->decode(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size(), keep,
                         &samples))
        return false;
    sounds_[static_cast<std::size_t>(channel)] = std::move(samples);
    // A new sound starts at full volume.
    volumes_[static_cast<std::size_t>(channel)] = maxVolume_;
    module_->setVolume(channel, maxVolume_);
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
    return module_->play(channel, sound->data(), static_cast<std::uint32_t>(sound->size()), loop);
}

bool SdlAudio::release(int channel) {
    if (channel < 0 || channel >= kChannels)
        return false;
    auto& sound = sounds_[static_cast<std::size_t>(channel)];
    if (sound) {
        // The mixer lets go of the samples before they are freed.
        if (mixing_)
            module_->halt(channel);
        sound.reset();
    }
    return true;
}

bool SdlAudio::volume(int channel, int hundredthsDb) {
    if (!open_ || channel < 0 || channel >= kChannels)
        return false;
    const int v = platform::mixerVolume(hundredthsDb, maxVolume_);
    volumes_[static_cast<std::size_t>(channel)] = v;
    if (mixing_)
        module_->setVolume(channel, v);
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
        module_->halt(buffer);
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

const std::vector<std::string>& SdlAudio::drivers() {
    if (!drivers_) {
        if (const SoundModuleApi* m = loadModule()) {
            std::vector<std::string> names;
            for (int i = 0; i < m->driverCount(); ++i)
                if (const char* name = m->driverName(i))
                    names.emplace_back(name);
            drivers_ = std::move(names);
            dropModule();
        }
    }
    static const std::vector<std::string> none;
    return drivers_ ? *drivers_ : none;
}

// The performance is never given anything to play: it stands for an audio driver SDL can use
// (the one SDL_AUDIODRIVER names, or any), and holds nothing, so no driver thread runs for it.
bool SdlAudio::openMusic() {
    if (!music_) {
        // SDL_AUDIODRIVER may name several, separated by commas.
        const char* env = std::getenv("SDL_AUDIODRIVER");
        const std::string wanted = env ? env : "";
        const std::vector<std::string>& names = drivers();
        music_ = !names.empty() && wanted.empty();
        for (const std::string& name : names) {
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
    if (mixing_)
        module_->haltMusic();
}

void SdlAudio::closeMusic() {
    music_ = false;
}

}  // namespace host
