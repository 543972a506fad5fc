// The play hint: raises a proposal in the own hand, as clicks would, for a lead or a follow.
#pragma once

namespace app {
class Client;
}

namespace cards {

void ChuPaiTishi(app::Client& client);
void YaPaiTishi(app::Client& client);

}  // namespace cards
