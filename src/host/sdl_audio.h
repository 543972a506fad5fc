// The sound output on SDL2_mixer (its audio subsystem only): mixer channel 0 is the effect
// buffer, 1..4 the seat channels, 5..8 the mp3 channels. Files are read whole and decoded into
// memory when loaded, so playing never waits on a file. Without a usable audio device opening
// fails and the program stays silent.
#pragma once

#include <array>

#include "platform/services.h"

struct Mix_Chunk;

namespace host {

class SdlAudio : public platform::Audio {
  public:
    SdlAudio() = default;
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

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

  private:
    static constexpr int kChannels = kWavBuffers + kMp3Channels;
    bool load(int channel, const std::string& path);
    bool play(int channel, bool loop);
    bool release(int channel);
    bool volume(int channel, int hundredthsDb);

    bool open_ = false;
    bool music_ = false;
    std::array<Mix_Chunk*, kChannels> chunks_{};
};

}  // namespace host
