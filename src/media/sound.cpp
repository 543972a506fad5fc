// Wav sound: the file paths, the device, the effect buffer and the seat channels.
#include "media/sound.h"

#include "app/client.h"
#include "platform/files.h"

namespace media {

namespace {

constexpr int kEffectBuffer = 0;

int channelBuffer(int channel) {
    return 1 + channel;
}

}  // namespace

void InitSoundFiles(app::Client& c) {
    static const char* const names[] = {"majiang.wav", "dapai.wav", "qupai.wav",
                                        "xipai.wav",   "zhise.wav", "tishi.wav"};
    const std::string home = platform::programFolder();
    for (int i = 1; i <= 6; ++i)
        c.media.SoundPath[i] =
            platform::joinPath(home, std::string("\\..\\common\\music\\") + names[i - 1]);
    c.media.g_GameSoundDir = platform::joinPath(home, "\\..\\common\\corvell") + "/";
    c.media.g_PkSoundDir = platform::joinPath(home, "\\..\\common\\pk") + "/";
}

void InitDirectSound(app::Client& c) {
    c.media.wav.g_DSound = c.svc.audio.openDevice();
    if (!c.media.wav.g_DSound)
        c.media.g_bSound = false;
}

void PlayWav(app::Client& c, const std::string& file, int loop) {
    auto& w = c.media.wav;
    platform::Audio& audio = c.svc.audio;
    if (w.g_EffectBuffer) {
        const bool stopped = audio.stopWav(kEffectBuffer);
        const bool released = stopped && audio.releaseWav(kEffectBuffer);
        w.g_EffectBuffer = false;
        if (!released) {
            c.media.g_bSound = false;
            return;
        }
    }
    // A file that does not load ends here, silently; stereo files play like mono ones.
    if (!audio.loadWav(kEffectBuffer, file))
        return;
    w.g_EffectBuffer = true;
    audio.playWav(kEffectBuffer, loop != 0);
}

void SetWavVolume(app::Client& c, int volume) {
    if (!c.media.wav.g_EffectBuffer || volume < 0 || volume > kFullWavVolume)
        return;
    if (!c.svc.audio.setWavVolume(kEffectBuffer, volume - kFullWavVolume))
        c.media.g_bSound = false;
}

void StopWav(app::Client& c) {
    if (!c.media.wav.g_EffectBuffer)
        return;
    if (!c.svc.audio.stopWav(kEffectBuffer))
        c.media.g_bSound = false;
}

void PlayChannelWav(app::Client& c, const std::string& file, int channel) {
    if (channel < 0 || channel >= kSeatChannels)
        return;
    auto& held = c.media.wav.g_ChannelBuffer[static_cast<std::size_t>(channel)];
    platform::Audio& audio = c.svc.audio;
    const int buffer = channelBuffer(channel);
    // Each step may fail on its own; the next one runs all the same.
    if (held) {
        audio.stopWav(buffer);
        audio.releaseWav(buffer);
        held = false;
    }
    held = audio.loadWav(buffer, file);
    if (!held)
        return;
    // The volume goes down before the sound starts, so no moment of it plays at full volume.
    audio.setWavVolume(buffer, kChannelWavVolume);
    audio.playWav(buffer, false);
}

}  // namespace media
