// The sounds the other subsystems ask for.
#include "media/effects.h"

#include "app/client.h"
#include "media/sound.h"
#include "platform/files.h"

namespace media {

// True while g_bSound is set; PlayProgramSound, PlayBackgroundLoop and StopAllSound check the same
// flag.
bool SoundOn(const app::Client& c) {
    return c.media.g_bSound;
}

const std::string& PhraseVoiceDir(const app::Client& c) {
    return c.media.g_PkSoundDir;
}

void PlayEffect(app::Client& c, const std::string& underProgram) {
    if (!c.media.g_bSoundEffect)
        return;
    // Only g_bSoundEffect is checked here, not g_bSound.
    PlaySoundFile(c, platform::joinPath(platform::programFolder(), underProgram), kFullWavVolume);
}

void PlaySoundFile(app::Client& c, const std::string& file, int volume) {
    // The name is stored first, and PlayWav is given the stored copy. The volume is set after play
    // starts.
    c.media.g_SoundFile = file;
    PlayWav(c, c.media.g_SoundFile, 0);
    SetWavVolume(c, volume);
}

void PlayProgramSound(app::Client& c, int n, int volume) {
    // n indexes SoundPath as it stands.
    if (c.media.g_bSound)
        PlaySoundFile(c, c.media.SoundPath[static_cast<std::size_t>(n)], volume);
}

void PlayBackgroundLoop(app::Client& c) {
    if (!c.media.g_bSound)
        return;
    // Passes 1 where PlaySoundFile passes 0.
    PlayWav(c, c.media.SoundPath[1], 1);
    SetWavVolume(c, kFullWavVolume);
}

void StopAllSound(app::Client& c) {
    if (c.media.g_bMusic)
        StopMusic(c);
    if (c.media.g_bSound)
        StopWav(c);
}

void ResetSoundFlags(app::Client& c) {
    // One chained assignment sets all three flags to true.
    c.media.g_bMusic = c.media.g_bSoundEffect = c.media.g_bSound = true;
    c.media.g_bBackRepaint = false;
}

}  // namespace media
