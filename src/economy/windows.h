// The goods catalogue and the prize exchange as the table loads and puts them away.
#pragma once

#include "app/client_fwd.h"

namespace economy {

// The catalogue loaded (hidden), so that its controls exist before the link opens.
void LoadGoodsWindow(app::Client& c);
// The exchange hidden, loaded (hidden) the first time.
void HideExchangeWindow(app::Client& c);

}  // namespace economy
