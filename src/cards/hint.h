// The hint button: raises the rules' proposal (rules/hint.h) in the own hand, as clicks would,
// for a lead or a follow.
#pragma once

#include "app/client_fwd.h"

namespace cards {

void ChuPaiTishi(app::Client& client);
void YaPaiTishi(app::Client& client);

}  // namespace cards
