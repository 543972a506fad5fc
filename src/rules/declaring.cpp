#include "rules/declaring.h"

namespace rules {

namespace {

// Counts jokers as they come; a second one of a kind makes a pair.
struct JokerCount {
    int small = 0;
    int big = 0;
    // Counts a joker; true once either kind reaches exactly two.
    bool add(int face) {
        if (face == 15)
            ++small;
        if (face == 16)
            ++big;
        return small == 2 || big == 2;
    }
};

}  // namespace

std::array<int, 6> declareOffers(const Declaring& state, std::span<const CardValue> cards) {
    std::array<int, 6> offer{};
    std::array<int, 4> rankCards{};
    JokerCount jokers;
    const bool nobody = state.g_zhuhuase == 0;
    const bool ownHolds = !nobody && state.g_DeclareState == 0;
    for (CardValue v : cards) {
        const int f = pm(v);
        const int s = hs(v);
        const int x = suitIndex(s);
        const int b = 3 - x;
        const bool rank = f == state.g_ZhuPaiMian;
        if (nobody) {
            if (rank) {
                ++rankCards[x];
                if (rankCards[x] <= 2)
                    offer[b] = rankCards[x];
            } else if (f >= 15 && jokers.add(f)) {
                offer[kNoTrumpButton] = 2;
            }
        } else if (ownHolds) {
            // The declarer may only reinforce a single card with its pair.
            if (state.g_DeclareCards == 1 && rank && s == state.g_zhuhuase && ++rankCards[x] == 2)
                offer[b] = 2;
        } else if (state.g_DeclareCards == 1) {
            // Any pair overturns a single card, the declared suit's included.
            if (rank) {
                if (++rankCards[x] == 2)
                    offer[b] = 2;
            } else if (f >= 15 && jokers.add(f)) {
                offer[kNoTrumpButton] = 2;
            }
        } else if (state.g_DeclareCards == 2) {
            // A pair is overturned only by a pair of a higher suit, or by jokers.
            if (f >= 15) {
                if (jokers.add(f) && state.g_zhuhuase != 10)
                    offer[kNoTrumpButton] = 2;
            } else if (s > state.g_zhuhuase && rank && ++rankCards[x] == 2) {
                offer[b] = 2;
            }
        }
    }
    return offer;
}

Frame declareFrame(DeclareKind kind, const DeclareInput& in) {
    foundations::FrameBuilder b;
    b.byte(3, 10).byte(6, in.ownSeat);
    const auto u8 = [](int v) { return static_cast<std::uint8_t>(v); };
    // Byte 13 names the banker, or the own seat while none is known; pairs and no trump in the
    // first hand since joining always name the own seat.
    const std::uint8_t banker = in.g_BankerSeat != 0 ? u8(in.g_BankerSeat) : in.ownSeat;
    const std::uint8_t pairBanker = in.g_HandCount == 1 ? in.ownSeat : banker;
    switch (kind) {
        case DeclareKind::OneCard:
            b.byte(8, 1).byte(9, u8(in.g_ZhuPaiMian)).byte(10, 1);
            b.byte(12, u8(buttonSuit(in.button))).byte(13, banker).byte(14, in.ownSeat);
            break;
        case DeclareKind::PairCounter:
            b.byte(8, 2).byte(9, u8(in.g_ZhuPaiMian)).byte(10, 2);
            b.byte(12, u8(buttonSuit(in.button))).byte(13, pairBanker).byte(14, in.ownSeat);
            break;
        case DeclareKind::PairOther:
            b.byte(8, in.jiaoZhuUsed == 0 ? 1 : 2).byte(9, u8(in.g_ZhuPaiMian)).byte(10, 1);
            b.byte(12, u8(buttonSuit(in.button))).byte(13, pairBanker).byte(14, in.ownSeat);
            break;
        case DeclareKind::NoTrump: {
            const int suit = in.jokerPair == 1 ? 9 : in.jokerPair == 2 ? 10 : 0;
            b.byte(8, 2).byte(9, 16).byte(10, 2);
            b.byte(12, u8(suit)).byte(13, pairBanker).byte(14, in.ownSeat);
            break;
        }
        case DeclareKind::Pass:
            b.byte(11, in.g_zhuhuase != 0 ? u8(in.g_DeclareSeat) : 0);
            b.byte(13, u8(in.g_BankerSeat)).byte(14, u8(in.g_DeclareSeat));
            break;
    }
    return b.frame();
}

std::optional<int> declaredCardCode(int suit, int face) {
    int code = 0;
    if (suit == 9) {
        code = 16;
    } else if (suit == 10) {
        code = 17;
    } else if (suit < 9) {
        code = 16 * suitIndex(suit) + (face == 2 ? 15 : face);
    } else {
        return std::nullopt;
    }
    if (!isValidPictureCode(code))
        return std::nullopt;
    return code;
}

std::string faceText(int face) {
    switch (face) {
        case 11:
            return "J";
        case 12:
            return "Q";
        case 13:
            return "K";
        case 14:
            return "A";
        default:
            return std::to_string(face);
    }
}

}  // namespace rules
