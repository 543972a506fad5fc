// Alpha reads beta's score and whether beta's board is loaded, and lays a label on the main
// window.
#include "app/client.h"

namespace alpha {

void Step(app::Client& c) {
    c.alpha.count = c.beta.score;
    if (c.Board.loaded()) {
        c.MainForm().lblAlpha.Caption = "c.beta.score = 0";
    }
    c.base.ticks++;  // c.beta.score = 0
}

}  // namespace alpha
