// Beta keeps alpha's count and flags, and shows its own board.
#include "app/client.h"

namespace beta {

void Show(app::Client& client) {
    client.alpha.count += client.beta.score;
    auto& board = client.Board();
    board.Show();
}

void Reset(app::Client* cp) {
    cp->alpha.flags = {};
    cp->MainForm->lblBeta.Visible = false;
}

}  // namespace beta
