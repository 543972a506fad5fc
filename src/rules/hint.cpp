/*
 * Picks which hand slots to raise as a play hint. ChuPaiTishi proposes a lead from the last cards
 * of the hand, and YaPaiTishi builds a Proposal whose follow() collects the cards S that follow
 * the lead, chooses among them by the lead's type and make-up, and then tops up the count. Counted
 * raises go through raiseIfDown, which raises only Down slots and adds them to k_, and full() ends
 * each pass once want_ cards are counted. The analysis a_ is made over S's values alone, so its
 * face positions index S and sSlot maps them back to hand slots.
 */
#include "rules/hint.h"

#include <algorithm>

#include "rules/analysis.h"

namespace rules {

namespace {

// The follow proposal under construction: the follow cards S of the hand and the cards raised
// so far.
class Proposal {
  public:
    // Slots beyond the list given start Down, and entries of the list past the hand's end are
    // ignored.
    Proposal(const Trump& trump, const Lead& lead, std::span<const CardValue> hand,
             std::span<const Slot> slots)
        : t_(trump), l_(lead), hand_(hand), sum_(static_cast<int>(hand.size())) {
        state_.assign(hand.size(), Slot::Down);
        std::copy_n(slots.begin(), std::min(slots.size(), hand.size()), state_.begin());
    }

    std::vector<int> follow() {
        // want_ is the count to reach. When the hand holds exactly that many cards, every Down
        // slot is raised with no choosing.
        want_ = l_.formerNum;
        if (sum_ == want_) {
            for (int i = 0; i < sum_; ++i) raiseIfDown(i);
            return raised_;
        }
        for (int i = 0; i < sum_; ++i) {
            CardValue v = hand_[i];
            // Off a trump lead, a card of the led suit still does not follow when its face is the
            // trump rank.
            bool follows =
                l_.formerZhu ? isTrump(t_, v) : hs(v) == l_.formerHS && pm(v) != t_.g_ZhuPaiMian;
            if (follows) {
                s_.push_back(i);
                values_.push_back(v);
            }
        }
        int c = static_cast<int>(s_.size());
        switch (l_.formerType) {
            case kSingle:
                // A single goes through raise, not raiseIfDown. The first card of S, or the last
                // hand slot when nothing follows, is proposed even if it is already up, and
                // complete() is skipped.
                raise(c == 0 ? sum_ - 1 : s_[0]);
                return raised_;
            case kPair:
                followPair(c);
                break;
            case kThrow:
                followThrow(c);
                break;
            case kTractor:
                followTractor(c);
                break;
            // Any other lead type proposes nothing.
            default:
                return raised_;
        }
        // The passes can stop short of want_ when pairs are blocked or slots are not Down, so the
        // rest is filled here.
        complete();
        return raised_;
    }

  private:
    bool isUp(int slot) const { return slot >= 0 && slot < sum_ && state_[slot] == Slot::Up; }
    // Raises a slot whatever it stands at, without counting it.
    void raise(int slot) {
        if (slot < 0 || slot >= sum_)
            return;
        raised_.push_back(slot);
        // A Fixed slot stays Fixed but is still reported in raised_.
        if (state_[slot] == Slot::Down)
            state_[slot] = Slot::Up;
    }
    bool raiseIfDown(int slot) {
        // An out-of-range, Up or Fixed slot is neither raised nor counted. The -1 that sSlot
        // returns for a bad position is refused here.
        if (slot < 0 || slot >= sum_ || state_[slot] != Slot::Down)
            return false;
        raise(slot);
        ++k_;
        return true;
    }
    // Card at position p of S, by its hand slot.
    int sSlot(int p) const { return p >= 0 && p < static_cast<int>(s_.size()) ? s_[p] : -1; }
    const FaceDetail& face(int f) const { return a_.PaiMianDetail[f]; }
    bool full() const { return k_ >= want_; }

    void raiseAllOfS() {
        for (int slot : s_) raiseIfDown(slot);
    }
    void fillFromRight() {
        for (int i = sum_ - 1; i >= 0 && !full(); --i) raiseIfDown(i);
    }
    // Raises the pair of face f when neither card is up and it still fits.
    bool raisePair(int f) {
        // The k_ + 2 check keeps a pair whole: with one card of room left, the pair is skipped
        // rather than split.
        if (face(f).count != 2 || k_ + 2 > want_)
            return false;
        int a = sSlot(face(f).first), b = sSlot(face(f).second);
        if (a < 0 || b < 0 || isUp(a) || isUp(b))
            return false;
        raiseIfDown(a);
        raiseIfDown(b);
        return true;
    }
    bool raiseSingle(int f) {
        if (face(f).count != 1 || full())
            return false;
        return raiseIfDown(sSlot(face(f).first));
    }
    void analyseS() {
        // Analysing values_ rather than the hand makes each face's first and second positions
        // indexes into S.
        a_ = newchupaidetail(t_, values_, static_cast<int>(values_.size()), l_.formerHS);
    }

    // The first formerNum / 2 pairs of the lowest run at least as long as the lead.
    bool raiseTractorOfLead() {
        int start = 0;
        // Faces are walked from 2, so start 0 means that no pair begins a run of at least want_
        // cards.
        for (int f = 2; f <= 20 && !start; ++f)
            if (face(f).count == 2 && face(f).runLength >= want_)
                start = f;
        if (!start)
            return false;
        int len = face(start).runLength;
        // Only pairs whose run has exactly that length are raised, lowest face first, until full.
        // For example, a 4-card lead against a 6-card run raises its two lowest pairs.
        for (int f = start; f <= 20 && !full(); ++f)
            if (face(f).runLength == len)
                raisePair(f);
        return true;
    }

    void followPair(int c) {
        if (c == 0) {
            fillFromRight();
        } else if (c == 1) {
            // With one following card, that card goes with the rightmost other slot. For example,
            // with 10 cards and S at slot 9, slots 9 and 8 are raised.
            raiseIfDown(s_[0]);
            raiseIfDown(s_[0] == sum_ - 1 ? sum_ - 2 : sum_ - 1);
        } else if (c == 2) {
            raiseAllOfS();
        } else {
            analyseS();
            // With three or more following cards, the lowest face holding a pair is taken. It
            // returns even when raisePair refuses, leaving complete() to fill, and takes the first
            // two cards of S only when no face is a pair.
            for (int f = 2; f <= 20; ++f)
                if (face(f).count == 2) {
                    raisePair(f);
                    return;
                }
            raiseIfDown(s_[0]);
            raiseIfDown(s_[1]);
        }
    }

    void followTractor(int c) {
        // With fewer than four following cards, or no more than were led, all of S must be played
        // and the rest comes from the right end.
        if (c < 4 || c <= want_) {
            raiseAllOfS();
            fillFromRight();
            return;
        }
        analyseS();
        // A hand holding a tractor as long as the lead must play one.
        if (a_.m_LDlength >= want_ && raiseTractorOfLead())
            return;
        // Otherwise pairs are taken lowest face first, then singles.
        for (int f = 2; f <= 20 && !full(); ++f) raisePair(f);
        for (int f = 2; f <= 20 && !full(); ++f) raiseSingle(f);
    }

    void followThrow(int c) {
        if (c <= want_) {
            raiseAllOfS();
            fillFromRight();
            return;
        }
        if (l_.formerKind == 1) {
            // Make-up 1 takes the first want_ cards of S in hand order.
            for (int p = 0; p < want_; ++p) raiseIfDown(sSlot(p));
            return;
        }
        analyseS();
        auto pairsWhere = [&](auto pred) {
            for (int f = 2; f <= 20 && !full(); ++f)
                if (pred(face(f)))
                    raisePair(f);
        };
        auto singles = [&] {
            for (int f = 2; f <= 20 && !full(); ++f) raiseSingle(f);
        };
        auto fillOne = [&](int lastFace) {
            for (int f = 2; f <= lastFace && !full(); ++f)
                if (face(f).count >= 1)
                    raiseIfDown(sSlot(face(f).first));
        };
        auto fillTwo = [&](int lastFace) {
            for (int f = 2; f <= lastFace && !full(); ++f)
                if (face(f).count >= 2)
                    raiseIfDown(sSlot(face(f).second));
        };
        switch (l_.formerKind) {
            case 2:
                pairsWhere([](const FaceDetail&) { return true; });
                singles();
                break;
            case 3: {
                // Room for pairs is the cards led less the lead's singles. For example, 5 cards
                // led with 1 single leaves 4 cards, or two pairs.
                int pairCards = want_ - l_.LeadSingles;
                for (int f = 2; f <= 20 && k_ < pairCards; ++f)
                    if (face(f).count == 2 && k_ + 2 <= pairCards)
                        raisePair(f);
                singles();
                // fillOne and then fillTwo take the first and then the second card of faces up to
                // 16, so pairs that did not fit whole still supply cards.
                fillOne(16);
                fillTwo(16);
                break;
            }
            case 4:
            case 6:
                // Tractors only: a hand holding one as long as the lead must play it.
                if (l_.formerKind == 4 && a_.m_LDlength >= want_ && raiseTractorOfLead())
                    break;
                // Pairs in runs of four or more cards come before lone pairs (runLength 2).
                pairsWhere([](const FaceDetail& d) { return d.runLength >= 4; });
                pairsWhere([](const FaceDetail& d) { return d.runLength == 2; });
                singles();
                break;
            case 5:
            case 7:
                // One pass runs for each tractor of the lead, at most 13, each asked for its card
                // count (twice its pairs).
                for (int t = 0; t < l_.LeadTractors && t < 13 && !full(); ++t)
                    tractorPass(2 * l_.LeadTractorLen[t]);
                pairsWhere([](const FaceDetail& d) { return d.runLength == 2; });
                singles();
                fillOne(20);
                fillTwo(20);
                break;
            default:
                break;
        }
    }

    // One pass for a tractor of the lead with len cards: pairs of runs at least as long first,
    // shorter tractors only when there is none.
    void tractorPass(int len) {
        bool found = false;
        for (int f = 2; f <= 20; ++f) {
            const FaceDetail& d = face(f);
            if (d.count != 2 || d.runLength < len || isUp(sSlot(d.first)) || isUp(sSlot(d.second)))
                continue;
            // found is set by any eligible pair even when no room is left, and that alone
            // suppresses the shorter-tractor pass.
            found = true;
            if (k_ + 2 > want_)
                break;
            raisePair(f);
        }
        if (found)
            return;
        for (int f = 2; f <= 20; ++f) {
            const FaceDetail& d = face(f);
            // The fallback takes runs of at least four cards but shorter than len.
            if (d.count != 2 || d.runLength >= len || d.runLength < 4 || isUp(sSlot(d.first)) ||
                isUp(sSlot(d.second)))
                continue;
            if (k_ + 2 > want_)
                break;
            raisePair(f);
        }
    }

    // Whatever the passes left short: the other cards of S, then the hand from the right end.
    void complete() {
        for (int slot : s_) {
            if (full())
                break;
            raiseIfDown(slot);
        }
        fillFromRight();
    }

    const Trump& t_;
    const Lead& l_;
    std::span<const CardValue> hand_;
    int sum_ = 0;
    int want_ = 0;
    // k_ counts the raises made through raiseIfDown. want_ is the lead's card count, and sum_ is
    // the hand size.
    int k_ = 0;
    std::vector<Slot> state_;
    std::vector<int> s_;  // hand slots of the cards that follow the lead, in hand order
    std::vector<CardValue> values_;
    // a_ is filled only by analyseS, and every pass that reads face() runs after that call.
    Analysis a_;
    // The order in which slots were raised, including the uncounted ones added by raise().
    std::vector<int> raised_;
};

}  // namespace

std::vector<int> ChuPaiTishi(std::span<const CardValue> hand) {
    int sum = static_cast<int>(hand.size());
    if (sum < 1)
        return {};
    // A hand of one or two cards proposes slot 0 alone, even when the two cards form a pair.
    if (sum <= 2)
        return {0};
    if (sameCard(hand[sum - 2], hand[sum - 1]))
        return {sum - 2, sum - 1};
    return {sum - 1};
}

std::vector<int> YaPaiTishi(const Trump& trump, const Lead& lead, std::span<const CardValue> hand,
                            std::span<const Slot> slots) {
    // The Proposal holds references to trump and lead, so it lives only for this call.
    return Proposal(trump, lead, hand, slots).follow();
}

}  // namespace rules
