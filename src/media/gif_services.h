// Gives an animated GIF control the client's runtime (its timers) and HTTP service.
#pragma once

#include "app/client_fwd.h"
#include "media/gif_control.h"

namespace media {

// The program's windows call this for element 0 of their GIF control arrays (loaded elements
// copy it) and for single GIF controls, before they load anything.
void attachGifControl(app::Client& c, ucAniGIF& gif);

}  // namespace media
