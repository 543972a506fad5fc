// The economy subsystem's own globals, held by the Client.
#pragma once

#include <cstdint>
#include <string>

namespace economy {

struct State {
    bool g_bSmokeOrder = false;
    int g_buy_smoke_num = 0;

    // Props plug-in.
    std::int16_t g_PropEnabled = 0;
    std::int16_t g_PropParam = 0;
    int g_PropState = 0;
    bool g_bPropExitPending = false;
    int g_PropResultState = 0;

    // Goods catalogue: the picture folder and the catalogue file of the site.
    std::string g_GoodsPicDir;
    std::string g_ItemInfoPath;
};

}  // namespace economy
