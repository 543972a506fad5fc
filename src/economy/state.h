// The economy subsystem's own globals, held by the Client.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "economy/props.h"
#include "economy/props_state.h"
#include "economy/records.h"
#include "matches/state.h"
#include "platform/props_plugin.h"
#include "platform/services.h"
#include "ui/picture.h"

namespace economy {

struct State {
    // The props plug-in: 0 not loaded, -1 off or being created, 1 loaded, 2 with chests.
    std::int16_t g_PropState = 0;
    // The plug-in object; it stays after the state goes to -1, and only a failed
    // initialisation releases it.
    std::shared_ptr<platform::PropsPlugin> g_PropObj;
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
    std::int64_t g_JadeReadyTime = 0;  // the millisecond clock when g_bJadeReady was set
    bool g_bPoolAni = false;
    // Written by the match commands: the jade amount won and the wealth odds, as sent, and the
    // room's base coins kept back from purchases (0 until the server names them).
    std::string g_JadeAmount;
    std::string g_WealthOdds;
    double roombase = 0;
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
    // Goods catalogue: the picture folder, the catalogue file of the site, the pictures'
    // download address, and the items and qualities from element 1.
    std::string g_GoodsResDir;
    std::string g_ItemInfoPath;
    std::string g_GoodsResUrl;
    std::vector<GoodsRec> Goods = std::vector<GoodsRec>(1);
    std::int16_t GoodsNum = 0;
    std::vector<QualityRec> GoodsQuality = std::vector<QualityRec>(1);
    // The goods pictures still to download, from element 1, and the one being downloaded.
    std::vector<GoodsPicJob> GoodsPicJobs = std::vector<GoodsPicJob>(1);
    int GoodsPicJobCount = 0;
    GoodsPicJob CurGoodsPicJob;
    // The download pump's mark: 0 idle, -1 a download is running, 1 a picture has just been
    // stored (the job in g_GoodsPicStored).
    std::int32_t g_GoodsPicArrived = 0;
    GoodsPicJob g_GoodsPicStored;
    // Each download's size cap and time limit.
    platform::HttpLimits g_GoodsPicLimits{std::size_t{4} << 20, 30'000};
    // The bag's tile slots, from element 1.
    std::vector<matches::ItemRec> MyGoodsShow = std::vector<matches::ItemRec>(1);

    // The prize pool's roll and the own prize's roll.
    double g_PrizePool = 0;
    std::int64_t g_PoolAniTime = 0;
    std::int16_t g_PoolAniState = 0;
    std::int16_t g_PoolAniDigit = 0;
    double g_MyPrize = 0;
    std::int64_t g_MyPrizeAniTime = 0;
    std::int16_t g_MyPrizeAniState = 0;
    // The room's maximum stake per hand; 0 until it is worked out for the table.
    std::int32_t g_RoomMaxChip = 0;
    // The winners list: its drawing constants, its two flags and its two tables (slots 1..9
    // and 1..3).
    std::array<int, 6> PrizeColWidth{120, 130, 105, 140, 120, 90};
    int g_PrizeColLeft = 60;
    int g_PrizeRowTop = 60;
    int g_PrizeRowHeight = 20;
    bool g_bPrizeListStale = false;
    bool g_bPrizeListFirst = true;
    std::array<PrizeWinnerRec, 10> PrizeWinners{};
    std::array<PrizeWinnerRec, 4> BigPrizes{};
    std::int16_t g_BigPrizeCount = 0;

    // The jade reward's state and the jade levels and tasks, from element 1.
    std::int64_t g_JadeAniTime = 0;
    bool g_bJadePrize = false;
    bool g_bJadeShowing = false;
    std::vector<JadeRankRec> JadeRank = std::vector<JadeRankRec>(1);
    std::vector<JadeTaskRec> JadeTask = std::vector<JadeTaskRec>(1);

    // The plug-in's chest tables and its displays on the table.
    PropsState props;

    Hooks hooks;
};

}  // namespace economy
