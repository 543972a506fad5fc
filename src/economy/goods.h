// The goods catalogue of the lobby's site.
#pragma once

#include "app/client_fwd.h"

namespace economy {

// Sets the goods picture folder (<base>/res, created when missing) and the catalogue path
// (<base>/site<N>/iteminfo.xml); a folder that cannot be created is an error.
void InitGoodsPicPaths(app::Client& client);
// True when the catalogue exists and reads as an XML document with a root element.
bool GetAllGoods(app::Client& client);

}  // namespace economy
