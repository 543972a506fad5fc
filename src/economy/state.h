// The economy subsystem's own globals, held by the Client.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "economy/props.h"
#include "ui/picture.h"

namespace economy {

struct State {
    // The props plug-in: 0 not loaded, -1 off or being created, 1 loaded, 2 with chests.
    std::int16_t g_PropState = 0;
    // The plug-in object exists (it stays after its state goes to -1). The object itself comes
    // with the plug-in.
    bool g_PropObj = false;
    bool g_bPropReady = false;
    std::int16_t g_PropResultState = 0;
    bool g_bPropExitPending = false;
    bool g_bPropClicked = false;
    // A cigarette purchase ordered during a hand, sent with the hand result.
    bool g_bSmokeOrder = false;
    std::int32_t g_buy_smoke_num = 0;
    // A change of cigarettes applied the stake again: the ready countdown skips it once.
    bool g_bStakeApplied = false;
    // Refreshers the main timer runs while their flag is set.
    bool g_bMyPrizeAni = false;
    bool g_bJadeAni = false;
    bool g_bJadeTimer = false;
    std::int64_t g_JadeTaskTime = 0;  // the millisecond clock when g_bJadeTimer was set
    bool g_bJadeReady = false;
    bool g_bPoolAni = false;
    // The treasure-chest countdown.
    bool g_bBaoCountdown = false;
    std::int32_t g_BaoTicks = 0;
    std::int16_t g_BaoSeconds = 0;
    // Launch fields 14 and 15: the plug-in may be created; the value handed to it.
    std::int16_t g_PropEnabled = 0;
    std::int16_t g_PropParam = 0;
    // One output of the props plug-in, as its output pump fetches it.
    struct PropOut {
        ui::Picture g_PropOutPic;
        std::string g_PropOutText;
        std::vector<std::uint8_t> g_PropOutFrame;
        std::int16_t g_PropOutKind = 0;
        std::vector<std::int32_t> g_PropOutRect;
        std::vector<std::int32_t> g_PropOutParams;
    } propOut;
    // The plug-in's score data of a hand, by relative seat: the lines of the seat's score sheet
    // ("|"-separated parts, each ending in an eight-digit colour), its cigarette score and
    // two texts.
    std::array<std::string, 4> PropScoreText{};
    std::array<double, 4> PropChipScore{};
    std::array<std::array<std::string, 2>, 4> PropScoreInfo{};
    // Goods catalogue: the picture folder and the catalogue file of the site.
    std::string g_GoodsPicDir;
    std::string g_ItemInfoPath;

    Hooks hooks;
};

}  // namespace economy
