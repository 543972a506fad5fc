// The sound settings window as the table's toolbar shows it and the table puts it away.
#pragma once

#include "app/client_fwd.h"

namespace media {

// Shown above the bottom bar at the right, or hidden when it shows.
void ToggleSoundSettings(app::Client& c);
// Hidden while loaded.
void HideLoadedSoundSettings(app::Client& c);

}  // namespace media
