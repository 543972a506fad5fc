// The kitty: burying the banker's eight cards and viewing the kitty.
#pragma once

#include "app/client_fwd.h"

namespace cards {

// The bury button: the raised cards go back as the kitty.
void ImageGaiPai_Click(app::Client& c);

}  // namespace cards
