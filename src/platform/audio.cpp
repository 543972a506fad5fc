/*
 * Converts hundredths of a decibel into linear gain and mixer steps, and supplies one shared
 * silent Audio whose every operation fails or does nothing.
 */
#include <algorithm>
#include <cmath>

#include "platform/audio_volume.h"
#include "platform/services.h"

namespace platform {

double gainOfHundredthsDb(int hundredthsDb) {
    if (hundredthsDb >= 0)
        return 1.0;
    if (hundredthsDb <= kSilentHundredthsDb)
        return 0.0;
    // Every 2000 hundredths is a factor of ten: -2000 gives 0.1, and -800 gives about 0.398.
    return std::pow(10.0, hundredthsDb / 2000.0);
}

int mixerVolume(int hundredthsDb, int full) {
    const double gain = gainOfHundredthsDb(hundredthsDb);
    if (gain <= 0.0)
        return 0;
    // The floor of 1 keeps faint sounds audible: -9000 with full 10000 gives 0.316, which rounds
    // to 0 but becomes 1.
    return std::clamp(static_cast<int>(std::lround(gain * full)), 1, full);
}

namespace {

class NoAudio : public Audio {
  public:
    bool openDevice() override { return false; }
    bool loadWav(int, const std::string&) override { return false; }
    bool playWav(int, bool) override { return false; }
    bool stopWav(int) override { return false; }
    bool releaseWav(int) override { return false; }
    bool setWavVolume(int, int) override { return false; }
    bool loadMp3(int, const std::string&) override { return false; }
    bool playMp3(int) override { return false; }
    bool releaseMp3(int) override { return false; }
    bool setMp3Volume(int, int) override { return false; }
    bool openMusic() override { return false; }
    void stopMusic() override {}
    void closeMusic() override {}
};

}  // namespace

Audio& Audio::none() {
    static NoAudio audio;
    return audio;
}

}  // namespace platform
