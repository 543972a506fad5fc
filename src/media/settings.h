// The sound settings window's load and handlers, and the settings file that keeps what the
// player confirmed.
#pragma once

#include <string>

#include "app/client_fwd.h"

namespace media {

// The settings file: the program folder's "\userinfo.ini", section "sound", keys "music",
// "effect", "function" and "blue", each "1" or "0".
std::string SoundSettingsFile();

// The four settings as the window's options show them.
struct SoundSettings {
    bool music = true;     // g_bMusic, option 0
    bool effect = true;    // g_bSoundEffect, option 1
    bool function = true;  // g_bSound, option 2
    bool blue = false;     // g_bBackRepaint, option 3
    bool operator==(const SoundSettings&) const = default;
};

// The settings kept in the file; a missing file, key or value other than "0" or "1" gives that
// setting's default. Reads only.
SoundSettings ReadSoundSettings(const std::string& path);
// Writes all four settings; false when the file cannot be written.
bool WriteSoundSettings(const std::string& path, const SoundSettings& s);

// Start-up: the flags take the settings the player last confirmed; a blue table comes back
// where the table colour can be switched (full scale).
void LoadSoundSettings(app::Client& c);

// The picture-id entry an option's button shows for the flag it stands for: options 0..2 show
// entry 4 (关闭) while on and 5 (开启) while off; option 3 shows entry 7 (绿底) while the
// table is blue and 6 (蓝底) while it is green, each naming what a click changes to.
int OptionPicEntry(int option, bool flag);

// The window's handlers.
void VosSet_Form_Load(app::Client& c);
void VosSet_Command2_Click(app::Client& c, int index);
void VosSet_Command1_Click(app::Client& c, int index);

// Paints the main window's table from the green (false) or the blue (true) table picture and
// sends it to the back.
void PaintTable(app::Client& c, bool blue);

}  // namespace media
