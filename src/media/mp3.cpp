// Mp3 voices on four channels, and the music performance that is set up and closed but never
// given anything to play (the background music is the wav loop).
#include "app/client.h"
#include "media/sound.h"

namespace media {

namespace {

bool isChannel(int channel) {
    return channel >= 0 && channel < kSeatChannels;
}

}  // namespace

bool ReleaseMp3(app::Client& c, int channel) {
    if (!isChannel(channel))
        return true;
    auto& m = c.media.mp3;
    const auto i = static_cast<std::size_t>(channel);
    if (m.g_Mp3Control[i])
        c.svc.audio.releaseMp3(channel);
    m.g_Mp3Audio[i] = false;
    m.g_Mp3Control[i] = false;
    return true;
}

bool LoadMp3(app::Client& c, const std::string& file, int channel) {
    if (!isChannel(channel))
        return true;
    ReleaseMp3(c, channel);
    auto& m = c.media.mp3;
    const auto i = static_cast<std::size_t>(channel);
    // The channel now has a graph of its own; only a file it can render gives it a volume.
    m.g_Mp3Control[i] = true;
    m.g_Mp3Audio[i] = c.svc.audio.loadMp3(channel, file);
    if (m.g_Mp3Audio[i])
        c.svc.audio.setMp3Volume(channel, 0);
    return true;
}

void SetMp3Volume(app::Client& c, int channel, int volume) {
    if (!isChannel(channel) || !c.media.mp3.g_Mp3Audio[static_cast<std::size_t>(channel)])
        return;
    // A product beyond 32 bits or below silence is refused, and the volume stays as it was.
    const long long v = static_cast<long long>(volume) * 40;
    if (v > 0 || v < -10000)
        return;
    c.svc.audio.setMp3Volume(channel, static_cast<int>(v));
}

void PlayMp3(app::Client& c, const std::string& file, int channel, int volume) {
    if (!isChannel(channel))
        return;
    LoadMp3(c, file, channel);
    if (!c.media.mp3.g_Mp3Audio[static_cast<std::size_t>(channel)])
        return;  // the file did not render: nothing plays
    SetMp3Volume(c, channel, volume);
    c.svc.audio.playMp3(channel);
}

void InitMusic(app::Client& c) {
    auto& m = c.media.music;
    m.g_MusicPerf = m.g_MusicLoader = c.svc.audio.openMusic();
    if (!m.g_MusicPerf)
        CloseMusic(c);
}

void CloseMusic(app::Client& c) {
    auto& m = c.media.music;
    if (m.g_MusicSegment && m.g_MusicPerf)
        c.svc.audio.stopMusic();
    m.g_MusicSegment = false;
    m.g_MusicLoader = false;
    if (m.g_MusicPerf)
        c.svc.audio.closeMusic();
    m.g_MusicPerf = false;
}

void StopMusic(app::Client& c) {
    // The performance is told to stop whatever it plays; it is never given a segment, so this
    // stops nothing that can be heard.
    if (c.media.music.g_MusicPerf)
        c.svc.audio.stopMusic();
}

}  // namespace media
