// Minimal stand-ins for procedures of other subsystems that start-up, the layouts, the reset
// and teardown call. Each does only what these callers rely on and notes its call in
// client.table.standinCalls; each is replaced by the real procedure when that lands.
#pragma once

#include <cstdint>
#include <string>

#include "app/client_fwd.h"
#include "ui/control.h"

namespace table::detail {

// Sound: no device, nothing plays.
void InitSoundFiles(app::Client& client);
void InitMusic(app::Client& client);
void InitDirectSound(app::Client& client);
void StopWav(app::Client& client);
void PlayWav(app::Client& client, const std::string& file, bool loop);
void SetWavVolume(app::Client& client, int volume);
void StopMusic(app::Client& client);

// Matches: an empty list.
void initMatchData(app::Client& client);
std::int16_t GetMatchType(app::Client& client, std::int32_t id);
void ShowMainFormByMatchType(app::Client& client);

// Stakes, jade, goods window, props plug-in.
void InitChipUI(app::Client& client);
void initJadeTask(app::Client& client);
void ExitProp(app::Client& client, int mode);

// Windows of other subsystems that are not built yet: load, hide or unload by name.
void LoadWindow(app::Client& client, const std::string& name);
void HideWindow(app::Client& client, const std::string& name);
void UnloadWindow(app::Client& client, const std::string& name);
// Speech-bubble windows: hide, reset or unload every one.
void HideSpeakBoxes(app::Client& client);
void ResetSpeakBoxes(app::Client& client);
void UnloadSpeakBoxes(app::Client& client);

// Toolbar.
void AnNiu_Click(app::Client& client, int index);
void FixBuffPos(app::Client& client);

}  // namespace table::detail
