// A card table with the declaring pictures (the declare buttons, the card back, the kitty and
// banner pictures), reset for a hand, the declare buttons and the deal animation wired.
#pragma once

#include <map>

#include "card_table.h"
#include "cards/declaring.h"
#include "rules/declaring.h"
#include "table/main_window.h"

namespace cardtest {

struct DeclareTable : CardTable {
    explicit DeclareTable(double scale = 1.0) : CardTable(scale) {
        for (int n = 898; n <= 909; ++n) resources.add("GIF", n, gif(n == 898 ? 36 : 29, 26));
        resources.add("GIF", 601, gif(250, 108));
        resources.add("GIF", 605, gif(120, 120));
        table::ResetTable(client);
        cards::wireDeclaring(client);
    }

    ui::Image& button(int i) { return client.MainForm().jiaozhu[i]; }
    // The declare buttons in front of the player, as after a deal: shown, off.
    void showButtons() {
        for (int i = 0; i <= 5; ++i) {
            cards::switchDeclareButtonOff(client, i);
            button(i).Visible = true;
        }
    }
    // Buttons shown and enabled, with their states, as "b:state" words.
    std::string offered() {
        std::string out;
        for (int i = 0; i <= 5; ++i)
            if (button(i).Visible && button(i).Enabled)
                addWord(out, std::to_string(i) + ":" + std::to_string(st().JiaoZhuState[i]));
        return out;
    }
    // The bytes of a frame other than 0, by position.
    static std::map<int, int> nonZero(const cards::Frame& f) {
        std::map<int, int> out;
        for (std::size_t i = 0; i < f.size(); ++i)
            if (f[i] != 0)
                out[static_cast<int>(i)] = f[i];
        return out;
    }
};

}  // namespace cardtest
