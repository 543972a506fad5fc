// Sound without a sound device, until playback comes: nothing plays and sound is switched
// off, as a failing device would. Calls are recorded for the tests.
#include "app/client.h"
#include "media/sound.h"
#include "platform/files.h"

namespace media {

void InitSoundFiles(app::Client& c) {
    static const char* const names[] = {"majiang.wav", "dapai.wav", "qupai.wav",
                                        "xipai.wav",   "zhise.wav", "tishi.wav"};
    for (int i = 1; i <= 6; ++i)
        c.media.SoundPath[i] = platform::joinPath(
            platform::programFolder(), std::string("\\..\\common\\music\\") + names[i - 1]);
}

void InitMusic(app::Client& c) {
    c.svc.probe.record("InitMusic");
}

void InitDirectSound(app::Client& c) {
    c.svc.probe.record("InitDirectSound");
    c.media.g_bSound = false;
}

void PlayWav(app::Client& c, const std::string& file, int) {
    c.svc.probe.record("PlayWav " + file);
    c.media.g_bSound = false;
}

void SetWavVolume(app::Client& c, int volume) {
    c.svc.probe.record("SetWavVolume " + std::to_string(volume));
}

void StopWav(app::Client& c) {
    c.svc.probe.record("StopWav");
}

void StopMusic(app::Client& c) {
    c.svc.probe.record("StopMusic");
}

}  // namespace media
