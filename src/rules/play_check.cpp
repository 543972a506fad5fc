/*
 * Checks a raised selection as a lead or a follow and, when it stands, writes the command-7 frame
 * for it. checkPlay builds a Checker whose run() types the selection with GetChuPaiType and then
 * applies the lead or follow rules. Each accepting path writes bytes 17..21 through header(), then
 * the cards from byte 22, either as bare server indexes or as groups through FormatSend, and
 * leaves the end position in end_. The Analysis a_ of the selection is shared by the rule checks
 * and the group writer, so analyse() must run before groups() or sendOneSuit().
 */
#include "rules/play_check.h"

#include <algorithm>
#include <vector>

namespace rules {

namespace {

// A hand holds 25 cards while tricks are played; no play is longer.
inline constexpr std::size_t kMaxPlay = 25;

class Checker {
  public:
    Checker(const Trump& trump, const Lead& lead, bool isLead, std::uint8_t seat,
            std::span<const CardValue> hand, std::span<const CardValue> sel)
        : t_(trump),
          l_(lead),
          isLead_(isLead),
          hand_(hand),
          sel_(sel),
          n_(static_cast<int>(sel.size())) {
        // These bytes are written before any check, so every returned frame carries them, even a
        // rejected one.
        out_.byte(3, 7).byte(6, seat).byte(15, isLead ? 2 : 1);
        end_ = 16;
    }

    PlayVerdict run() {
        PlayVerdict v;
        // An empty or over-25 selection is refused before typing, and frameEnd is then 16, just
        // past the constructor's bytes.
        if (n_ == 0 || sel_.size() > kMaxPlay) {
            v.frame = out_.frame();
            v.frameEnd = end_;
            return v;
        }
        int t = GetChuPaiType(t_, n_, sel_);
        v.accepted = isLead_ ? leadRules(t) : followRules();
        v.frame = out_.frame();
        // A rejection keeps whatever bytes were already written but reports frameEnd 0.
        v.frameEnd = v.accepted ? end_ : 0;
        return v;
    }

  private:
    int zhu(int s) const { return s == t_.g_zhuhuase ? 1 : 0; }
    int trump(CardValue c) const { return isTrump(t_, c) ? 1 : 0; }
    bool ofLedSuit(CardValue c) const {
        if (l_.formerZhu)
            return isTrump(t_, c);
        return hs(c) == l_.formerHS && pm(c) != t_.g_ZhuPaiMian;
    }
    std::vector<CardValue> ledCards(std::span<const CardValue> cards) const {
        std::vector<CardValue> out;
        for (CardValue c : cards)
            if (ofLedSuit(c))
                out.push_back(c);
        return out;
    }
    int countLed(std::span<const CardValue> cards) const {
        return static_cast<int>(
            std::count_if(cards.begin(), cards.end(), [&](CardValue c) { return ofLedSuit(c); }));
    }
    void analyse(std::span<const CardValue> cards, int s) {
        a_ = newchupaidetail(t_, cards, static_cast<int>(cards.size()), s);
    }

    // Writes byte after byte from `pos` on; the end is where the last one went.
    void put(int& pos, int b) {
        out_.byte(static_cast<std::size_t>(pos++), static_cast<std::uint8_t>(b));
    }

    void header(int type, int suit, int trumps, int kind) {
        // Bytes 17..21 hold the card count, play type, suit, trump flag and make-up, and end_ then
        // moves to 22.
        int pos = 17;
        for (int b : {n_, type, suit, trumps, kind}) put(pos, b);
        end_ = pos;
    }
    void indexes() {
        int pos = 22;
        // Each card takes one byte, so n cards end at 22 + n.
        for (CardValue c : sel_) put(pos, serverIndex(c));
        end_ = pos;
    }
    // The groups of the selection, whose analysis a_ holds.
    void groups(int s) { end_ = FormatSend(t_, a_, out_, sel_, s == t_.g_zhuhuase ? 20 : 14, 22); }
    // A play of one suit sent as one tractor (a pair of trumps when n is 2) or as groups.
    bool sendOneSuit(int s) {
        // A selection that is one run of all its cards goes out as a pair or tractor with plain
        // indexes. Anything else goes out as a throw in groups.
        if (a_.m_LDlength == n_) {
            header(n_ == 2 ? kPair : kTractor, s, zhu(s), a_.ChuPaiKind);
            indexes();
        } else {
            header(kThrow, s, zhu(s), a_.ChuPaiKind);
            groups(s);
        }
        return true;
    }

    bool leadRules(int t) {
        switch (t) {
            case kSingle:
                header(1, GetSameHS(t_, sel_, 1), trump(sel_[0]), 0);
                indexes();
                return true;
            case kPair:
                header(2, GetSameHS(t_, sel_, 2), trump(sel_[0]), 0);
                indexes();
                return true;
            case kTractor: {
                int s = GetSameHS(t_, sel_, n_);
                // A tractor needs one suit and must be a single run of all n cards.
                if (s >= kMixedSuit)
                    return false;
                analyse(sel_, s);
                if (a_.m_LDlength != n_)
                    return false;
                header(kTractor, s, zhu(s), a_.ChuPaiKind);
                indexes();
                return true;
            }
            default: {
                // Any set of one suit is sent as a throw; the server decides whether it stands.
                int s = GetSameHS(t_, sel_, n_);
                // A lead of several cards of one suit is sent as a throw; only mixed suits are
                // refused.
                if (s == kMixedSuit)
                    return false;
                analyse(sel_, s);
                header(kThrow, s, zhu(s), a_.ChuPaiKind);
                groups(s);
                return true;
            }
        }
    }

    bool followRules() {
        // A follow must hold exactly as many cards as were led.
        if (n_ != l_.formerNum)
            return false;
        switch (l_.formerType) {
            case kSingle:
                return followSingle();
            case kPair:
                return followPair();
            case kThrow:
            case kTractor:
                return followLong();
            default:
                return false;
        }
    }

    bool followSingle() {
        // An off-suit single is refused only while the hand still holds a card of the led suit.
        if (!ofLedSuit(sel_[0]) && countLed(hand_) > 0)
            return false;
        header(1, hs(sel_[0]), trump(sel_[0]), 0);
        indexes();
        return true;
    }

    bool followPair() {
        if (IsPair(sel_, 2, 0)) {
            if (GetSameHS(t_, sel_, 2) != l_.formerHS && countLed(hand_) > 0)
                return false;
            header(2, hs(sel_[0]), trump(sel_[0]), 0);
            indexes();
            return true;
        }
        // A non-pair follow is refused while the hand's led-suit cards hold any pair.
        if (countAdjacentPairs(ledCards(hand_)) > 0)
            return false;
        bool both = ofLedSuit(sel_[0]) && ofLedSuit(sel_[1]);
        // When not both cards follow, two or more led cards in the hand force both. A single led
        // card must itself be in the selection.
        if (!both) {
            int c = countLed(hand_);
            if (c >= 2)
                return false;
            if (c == 1 && !ofLedSuit(sel_[0]) && !ofLedSuit(sel_[1]))
                return false;
        }
        int s = GetSameHS(t_, sel_, 2);
        // Type 3 with make-up 1. The trump flag is 1 only when both cards are trump.
        header(3, s, trump(sel_[0]) && trump(sel_[1]) ? 1 : 0, 1);
        if (s == kMixedSuit) {
            indexes();
        } else {
            // Two singles: kind 1, the index, a closing 0 each.
            int pos = 22;
            // For example, bytes 22..27 read 1, i0, 0, 1, i1, 0, and end_ becomes 28.
            for (CardValue c : sel_) {
                put(pos, 1);
                put(pos, serverIndex(c));
                put(pos, 0);
            }
            end_ = pos;
        }
        return true;
    }

    bool followLong() {
        int s = GetSameHS(t_, sel_, n_);
        if (s == kMixedSuit) {
            // A mixed play must hold every card of the led suit that the hand holds.
            int c = countLed(hand_), k = countLed(sel_);
            // Refused when the hand could fill the whole play from the led suit or the selection
            // leaves one of its led cards out. For example, with n 4 and two led cards in the
            // hand, a selection holding both stands.
            if (c >= n_ || k < c)
                return false;
            header(3, kMixedSuit, 0, 0);
            indexes();
            return true;
        }
        // A single other suit is allowed only when the hand is out of the led suit, and it is then
        // sent in that suit's own shape.
        if (s != l_.formerHS) {
            if (countLed(hand_) > 0)
                return false;
            analyse(sel_, s);
            return sendOneSuit(s);
        }
        analyse(sel_, s);
        if (a_.m_LDlength == n_)
            return sendOneSuit(s);
        int selLongest = a_.m_LDlength;
        int q = countAdjacentPairs(sel_);
        std::vector<CardValue> h = ledCards(hand_);
        // The hand's led cards are analysed on their own, so their best shape can be set against
        // the selection's.
        Analysis handAnalysis = newchupaidetail(t_, h, static_cast<int>(h.size()), s);
        int handKind = handAnalysis.ChuPaiKind, handLongest = handAnalysis.m_LDlength;
        bool ok = l_.formerType == kTractor ? tractorFollowOk(h, handLongest, q)
                                            : throwFollowOk(handKind, handLongest, selLongest, q);
        if (!ok)
            return false;
        header(kThrow, s, zhu(s), a_.ChuPaiKind);
        groups(s);
        return true;
    }

    bool tractorFollowOk(const std::vector<CardValue>& h, int handLongest, int q) const {
        // A hand holding a run as long as the lead must play it, and a selection that is not one
        // run is then refused.
        if (handLongest >= n_)
            return false;
        int p = countAdjacentPairs(h);
        int half = l_.formerNum / 2;
        // For example, with a 6-card tractor led (half 3), a hand with 2 pairs must play both, and
        // a hand with 4 pairs must play exactly 3.
        return p >= half ? q == half : q == p;
    }

    bool throwFollowOk(int handKind, int handLongest, int selLongest, int q) const {
        // Make-ups 2 and 3 need a pair in the selection once the hand's led cards are of kind 2 or
        // more. Make-up 4 refuses a hand holding a run of n, and make-ups 5 to 7 need a run longer
        // than a pair when the hand has one.
        switch (l_.formerKind) {
            case 1:
                return true;
            case 2:
            case 3:
                return handKind < 2 || q >= 1;
            case 4:
                return handLongest < n_;
            case 5:
            case 6:
            case 7:
                return handLongest <= 2 || selLongest > 2;
            default:
                return true;
        }
    }

    const Trump& t_;
    const Lead& l_;
    bool isLead_;
    std::span<const CardValue> hand_;
    std::span<const CardValue> sel_;
    int n_;
    Analysis a_;  // the analysis of the selection, once made
    foundations::FrameBuilder out_;
    int end_ = 0;
};

}  // namespace

int FormatSend(const Trump& trump, const Analysis& analysis, foundations::FrameBuilder& frame,
               std::span<const CardValue> cards, int top, int start) {
    const auto& d = analysis.PaiMianDetail;
    int pos = start;
    // put advances even while pos is negative, so a negative start counts its leading bytes
    // without writing them.
    auto put = [&](int b) {
        if (pos >= 0)
            frame.byte(static_cast<std::size_t>(pos), static_cast<std::uint8_t>(b));
        ++pos;
    };
    top = std::min(top, 20);
    auto index = [&](int p) -> int {
        // An out-of-range position writes 0 instead of reading past cards.
        return p >= 0 && static_cast<std::size_t>(p) < cards.size() ? serverIndex(cards[p]) : 0;
    };
    auto smallGroup = [&](int f) {
        // A pair group is 2, two indexes, 0 (4 bytes), and a single is 1, index, 0 (3 bytes).
        if (d[f].count == 2) {
            put(2);
            put(index(d[f].first));
            put(index(d[f].second));
            put(0);
        } else if (d[f].count == 1) {
            put(1);
            put(index(d[f].first));
            put(0);
        }
    };
    for (int f = 2; f <= top;) {
        // A pair opening a run of four or more cards starts a tractor group: 4, its pair count,
        // the pairs' indexes, then 0.
        if (d[f].runLength >= 4 && d[f].count == 2) {
            int len = d[f].runLength;
            put(4);
            put(len / 2);
            // Faces inside the run's span that are not its pairs follow the run as groups.
            std::array<int, 21> noted{};
            int notedCount = 0;
            int pairs = 0, last = f;
            for (int g = f; g <= top && pairs < len / 2; ++g) {
                if (g == trump.g_ZhuPaiMian)
                    continue;
                last = g;
                if (d[g].runLength == len && d[g].count == 2) {
                    put(index(d[g].first));
                    put(index(d[g].second));
                    ++pairs;
                } else if (d[g].count == 1 || (d[g].count == 2 && d[g].runLength == 2)) {
                    // Singles and lone pairs met inside the span are kept and written after the
                    // tractor group.
                    noted[static_cast<std::size_t>(notedCount++)] = g;
                }
            }
            put(0);
            for (int i = 0; i < notedCount; ++i) smallGroup(noted[static_cast<std::size_t>(i)]);
            // The walk resumes after the last face the tractor covered. For example, a run of 4 at
            // faces 5 and 6 writes 4, 2, four indexes, 0, and then resumes at face 7.
            f = last + 1;
        } else {
            smallGroup(f);
            ++f;
        }
    }
    return pos;
}

PlayVerdict checkPlay(const Trump& trump, const Lead& lead, bool isLead, std::uint8_t seatFlag,
                      std::span<const CardValue> hand, std::span<const CardValue> selection) {
    return Checker(trump, lead, isLead, seatFlag, hand, selection).run();
}

}  // namespace rules
