/*
 * Keeps the card core's per-hand state in client.cards. ResetHandState rebuilds the deal geometry
 * from the foundations' scale factors and clears the flags, counts, kitty and the four seats'
 * trick records. BeginDeal and SetDealTrump change only the few flags that a deal start and its
 * trump touch.
 */
#include "cards/hand_state.h"

#include <cmath>

#include "app/client.h"

namespace cards {

namespace {

// Rounds to nearest under the current rounding mode, then narrows to 16 bits; e.g. 535 * 1.25 =
// 668.75 gives 669.
std::int16_t rounded(double v) {
    return static_cast<std::int16_t>(std::nearbyint(v));
}

}  // namespace

void ResetHandState(app::Client& client) {
    State& c = client.cards;
    const double sx = client.foundations.g_ScaleX;
    const double sy = client.foundations.g_ScaleY;

    c.g_bKittyView = false;
    // The base numbers are for scale 1: with g_ScaleY = 0.8 the resting Top is 428.
    c.g_CardTop = rounded(535 * sy);
    c.g_DealLeft = rounded(220 * sx);
    c.g_DealCount = 0;
    // Each relative seat's played row base position as (left, top) at scale 1.
    static const int rows[4][2] = {{500, 380}, {170, 300}, {300, 165}, {550, 300}};
    for (int s = 0; s < 4; ++s) {
        c.custom[s].rowLeft = rounded(rows[s][0] * sx);
        c.custom[s].rowTop = rounded(rows[s][1] * sy);
        c.custom[s].sum = 0;
    }
    c.PlayedCards.fill(0);  // seats 1..3

    c.g_bClickJiaoZhu = true;
    c.g_bFanFlag = false;
    c.g_zhuhuase = c.g_JokerPairCount = c.g_DeclareCards = c.g_DeclareState = 0;
    c.g_DeclareSeat = c.g_BankerSeat = c.g_ZhuPaiMian = c.g_PointCardCount = c.g_TrickTurn = 0;
    c.g_bKittyCover = false;
    c.g_bPlayOK = false;
    c.g_bCanPlay = false;

    // Trick records; an own play still in flight is not put back into the next hand.
    c.g_TrickCount = 0;
    c.OwnPlayedCount = 0;
    // PlayedSlot uses -1 for an empty entry because 0 is a valid image index.
    for (int s = 0; s < 4; ++s)
        for (int k = 0; k < 28; ++k) {
            c.TrickPm[s][k] = 0;
            c.TrickHs[s][k] = 0;
            c.PlayedSlot[s][k] = -1;
            c.TrickSlot1[s][k] = 0;
            c.TrickSlot0[s][k] = 0;
            c.TrickSlot2[s][k] = 0;
        }

    c.g_PointTotal = 0;
    c.g_bKittyPhase = false;
    c.g_bDealAbort = false;
    c.g_bDeclareClosed = false;
    c.RecvDiPai.fill(0);
    c.g_bDeclared = false;
    c.g_bLastCards = false;
    c.g_DeclareCount = 0;
    c.g_KittyMode = 0;
    c.g_bKittyTaken = false;
}

void BeginDeal(app::Client& client) {
    State& c = client.cards;
    c.g_bDealing = true;
    c.g_bKittyGiven = false;
    c.g_bMyTurnCanPlay = false;
}

void SetDealTrump(app::Client& client, int trumpRank, int banker) {
    State& c = client.cards;
    c.g_ZhuPaiMian = trumpRank;
    // Only the low four bits are kept; e.g. 0x12 keeps seat flag 2.
    c.g_BankerSeat = banker & 15;
    c.g_bClickJiaoZhu = true;
    c.g_DeclareCount = 0;
    c.g_bMyTurnCanPlay = false;
}

}  // namespace cards
