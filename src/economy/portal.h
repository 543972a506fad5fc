// The portal's web pages, opened in the player's browser.
#pragma once

#include <string>

#include "app/client_fwd.h"

namespace economy {

// Opens the page at `path` ("/duihuan", ...) of the portal's web server in the browser.
void OpenPortalPage(app::Client& c, const std::string& path);

}  // namespace economy
