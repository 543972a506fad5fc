#include "cards/play_check.h"

#include <algorithm>
#include <vector>

#include "app/client.h"
#include "cards/analysis.h"
#include "cards/card.h"
#include "cards/hand_layout.h"

namespace cards {

namespace {

inline constexpr const char* kRefusal = "出牌不符合规则！";
// A hand holds 25 cards while tricks are played; no play is longer.
inline constexpr std::size_t kMaxPlay = 25;

// Writes bytes of the frame in order and remembers where it got to.
struct FrameWriter {
    Frame& f;
    int pos;
    void put(int v) {
        if (pos >= 0 && pos < static_cast<int>(f.size()))
            f[pos] = static_cast<std::uint8_t>(v);
        ++pos;
    }
};

class Checker {
  public:
    Checker(State& st, bool lead, std::uint8_t seat, std::span<const CardValue> hand,
            std::span<const CardValue> sel)
        : st_(st), lead_(lead), hand_(hand), sel_(sel), n_(static_cast<int>(sel.size())) {
        v_.frame[3] = 7;
        v_.frame[6] = seat;
        v_.frame[15] = lead ? 2 : 1;
        v_.frameEnd = 16;
    }

    PlayVerdict run() {
        if (n_ == 0 || sel_.size() > kMaxPlay)
            return v_;
        int t = GetChuPaiType(st_, n_, sel_);
        v_.accepted = lead_ ? leadRules(t) : followRules();
        if (!v_.accepted)
            v_.frameEnd = 0;
        return v_;
    }

  private:
    int zhu(int s) const { return s == st_.g_zhuhuase ? 1 : 0; }
    int trump(CardValue c) const { return isTrump(st_, c) ? 1 : 0; }
    bool ofLedSuit(CardValue c) const {
        if (st_.formerZhu)
            return isTrump(st_, c);
        return hs(c) == st_.formerHS && pm(c) != st_.g_ZhuPaiMian;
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

    void header(int type, int suit, int trumps, int kind) {
        FrameWriter w{v_.frame, 17};
        for (int b : {n_, type, suit, trumps, kind}) w.put(b);
        v_.frameEnd = w.pos;
    }
    void indexes() {
        FrameWriter w{v_.frame, 22};
        for (CardValue c : sel_) w.put(serverIndex(c));
        v_.frameEnd = w.pos;
    }
    void groups(int s) {
        // The State holds the analysis of the selection here.
        v_.frameEnd = FormatSend(st_, v_.frame, sel_, s == st_.g_zhuhuase ? 20 : 14, 22);
    }
    // A play of one suit sent as one tractor (a pair of trumps when n is 2) or as groups.
    bool sendOneSuit(int s) {
        if (st_.m_LDlength == n_) {
            header(n_ == 2 ? kPair : kTractor, s, zhu(s), st_.ChuPaiKind);
            indexes();
        } else {
            header(kThrow, s, zhu(s), st_.ChuPaiKind);
            groups(s);
        }
        return true;
    }

    bool leadRules(int t) {
        switch (t) {
            case kSingle:
                header(1, GetSameHS(st_, sel_, 1), trump(sel_[0]), 0);
                indexes();
                return true;
            case kPair:
                header(2, GetSameHS(st_, sel_, 2), trump(sel_[0]), 0);
                indexes();
                return true;
            case kTractor: {
                int s = GetSameHS(st_, sel_, n_);
                if (s >= kMixedSuit)
                    return false;
                newchupaidetail(st_, sel_, n_, s);
                if (st_.m_LDlength != n_)
                    return false;
                header(kTractor, s, zhu(s), st_.ChuPaiKind);
                indexes();
                return true;
            }
            default: {
                // Any set of one suit is sent as a throw; the server decides whether it stands.
                int s = GetSameHS(st_, sel_, n_);
                if (s == kMixedSuit)
                    return false;
                newchupaidetail(st_, sel_, n_, s);
                header(kThrow, s, zhu(s), st_.ChuPaiKind);
                groups(s);
                return true;
            }
        }
    }

    bool followRules() {
        if (n_ != st_.formerNum)
            return false;
        switch (st_.formerType) {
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
        if (!ofLedSuit(sel_[0]) && countLed(hand_) > 0)
            return false;
        header(1, hs(sel_[0]), trump(sel_[0]), 0);
        indexes();
        return true;
    }

    bool followPair() {
        if (IsPair(sel_, 2, 0)) {
            if (GetSameHS(st_, sel_, 2) != st_.formerHS && countLed(hand_) > 0)
                return false;
            header(2, hs(sel_[0]), trump(sel_[0]), 0);
            indexes();
            return true;
        }
        if (countAdjacentPairs(ledCards(hand_)) > 0)
            return false;
        bool both = ofLedSuit(sel_[0]) && ofLedSuit(sel_[1]);
        if (!both) {
            int c = countLed(hand_);
            if (c >= 2)
                return false;
            if (c == 1 && !ofLedSuit(sel_[0]) && !ofLedSuit(sel_[1]))
                return false;
        }
        int s = GetSameHS(st_, sel_, 2);
        header(3, s, trump(sel_[0]) && trump(sel_[1]) ? 1 : 0, 1);
        if (s == kMixedSuit) {
            indexes();
        } else {
            FrameWriter w{v_.frame, 22};
            for (CardValue c : sel_) {
                w.put(1);
                w.put(serverIndex(c));
                w.put(0);
            }
            v_.frameEnd = w.pos;
        }
        return true;
    }

    bool followLong() {
        int s = GetSameHS(st_, sel_, n_);
        if (s == kMixedSuit) {
            // A mixed play must hold every card of the led suit that the hand holds.
            int c = countLed(hand_), k = countLed(sel_);
            if (c >= n_ || k < c)
                return false;
            header(3, kMixedSuit, 0, 0);
            indexes();
            return true;
        }
        if (s != st_.formerHS) {
            if (countLed(hand_) > 0)
                return false;
            newchupaidetail(st_, sel_, n_, s);
            return sendOneSuit(s);
        }
        newchupaidetail(st_, sel_, n_, s);
        if (st_.m_LDlength == n_)
            return sendOneSuit(s);
        int selLongest = st_.m_LDlength;
        int q = countAdjacentPairs(sel_);
        std::vector<CardValue> h = ledCards(hand_);
        newchupaidetail(st_, h, static_cast<int>(h.size()), s);
        int handKind = st_.ChuPaiKind, handLongest = st_.m_LDlength;
        bool ok = st_.formerType == kTractor ? tractorFollowOk(h, handLongest, q)
                                             : throwFollowOk(handKind, handLongest, selLongest, q);
        if (!ok)
            return false;
        newchupaidetail(st_, sel_, n_, s);
        header(kThrow, s, zhu(s), st_.ChuPaiKind);
        groups(s);
        return true;
    }

    bool tractorFollowOk(const std::vector<CardValue>& h, int handLongest, int q) const {
        if (handLongest >= n_)
            return false;
        int p = countAdjacentPairs(h);
        int half = st_.formerNum / 2;
        return p >= half ? q == half : q == p;
    }

    bool throwFollowOk(int handKind, int handLongest, int selLongest, int q) const {
        switch (st_.formerKind) {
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

    State& st_;
    bool lead_;
    std::span<const CardValue> hand_;
    std::span<const CardValue> sel_;
    int n_;
    PlayVerdict v_;
};

}  // namespace

int FormatSend(const State& st, Frame& frame, std::span<const CardValue> cards, int top,
               int start) {
    FrameWriter w{frame, start};
    const auto& d = st.PaiMianDetail;
    top = std::min(top, 20);
    auto index = [&](int pos) -> int {
        return pos >= 0 && static_cast<std::size_t>(pos) < cards.size() ? serverIndex(cards[pos])
                                                                        : 0;
    };
    auto smallGroup = [&](int f) {
        if (d[f].count == 2) {
            w.put(2);
            w.put(index(d[f].first));
            w.put(index(d[f].second));
            w.put(0);
        } else if (d[f].count == 1) {
            w.put(1);
            w.put(index(d[f].first));
            w.put(0);
        }
    };
    for (int f = 2; f <= top;) {
        if (d[f].runLength >= 4 && d[f].count == 2) {
            int len = d[f].runLength;
            w.put(4);
            w.put(len / 2);
            std::vector<int> noted;
            int pairs = 0, last = f;
            for (int g = f; g <= top && pairs < len / 2; ++g) {
                if (g == st.g_ZhuPaiMian)
                    continue;
                last = g;
                if (d[g].runLength == len && d[g].count == 2) {
                    w.put(index(d[g].first));
                    w.put(index(d[g].second));
                    ++pairs;
                } else if (d[g].count == 1 || (d[g].count == 2 && d[g].runLength == 2)) {
                    noted.push_back(g);
                }
            }
            w.put(0);
            for (int g : noted) smallGroup(g);
            f = last + 1;
        } else {
            smallGroup(f);
            ++f;
        }
    }
    return w.pos;
}

PlayVerdict checkPlay(State& st, bool lead, std::uint8_t seatFlag, std::span<const CardValue> hand,
                      std::span<const CardValue> selection) {
    return Checker(st, lead, seatFlag, hand, selection).run();
}

void judgechupai(app::Client& client) {
    State& st = client.cards;
    CustomRec& own = st.custom[0];
    auto& form = client.MainForm();
    st.g_bPlayOK = false;

    int sum = std::clamp<int>(own.sum, 0, 33);
    std::vector<CardValue> hand, sel;
    std::vector<int> selSlots;
    for (int i = 0; i < sum; ++i) {
        hand.push_back(own.card[i].value);
        const ui::Image* img = form.cardImage0.get(own.card[i].ind);
        if (img && img->Top < st.g_CardTop) {
            sel.push_back(own.card[i].value);
            selSlots.push_back(i);
        }
    }
    if (sel.empty())
        return;
    for (std::size_t i = 0; i < selSlots.size() && i < st.PlaySlots.size(); ++i)
        st.PlaySlots[i] = own.card[selSlots[i]].ind;

    ui::Label& tishi = form.lblTishi[1];
    tishi.Visible = false;
    PlayVerdict v = checkPlay(st, client.protocol.g_bILead, own.seat, hand, sel);
    if (!v.accepted) {
        tishi.Caption = kRefusal;
        tishi.ZOrder(0);
        tishi.Visible = true;
        return;
    }
    st.g_bPlayOK = true;

    // Queue the frame, close the turn.
    st.g_bPlayOK = false;
    if (st.neighbours.SendCommand)
        st.neighbours.SendCommand(v.frame);
    client.protocol.g_bMyTurn = false;
    form.Time_Img.Visible = false;
    form.Number.Visible = false;
    for (int b : {0, 1}) {
        form.Operation[b].Enabled = false;
        form.Operation[b].Visible = false;
    }
    st.g_bPlayed = true;

    // The played cards go, hidden, to the own row; the server's broadcast shows them.
    int n = static_cast<int>(sel.size());
    st.OwnPlayedCount = 0;
    for (int i = 0; i < n; ++i) {
        const CardSlot& slot = own.card[selSlots[i]];
        if (ui::Image* img = form.cardImage0.get(slot.ind)) {
            img->Visible = false;
            img->Top = own.rowTop;
            img->Left = own.rowLeft + i * 0.22 * img->Width * client.table.g_ScaleX;
        }
        st.OwnPlayed[i] = slot;
        ++st.OwnPlayedCount;
        st.PlayedSlot[0][i] = slot.ind;
    }
    st.PlayedSlot[0][27] = static_cast<std::int16_t>(n);

    // Take the played cards out of the hand, keeping the order of the others.
    int j = 0;
    for (int i = 0, k = 0; i < sum; ++i) {
        if (k < n && selSlots[k] == i) {
            ++k;
            continue;
        }
        own.card[j++] = own.card[i];
    }
    own.sum = static_cast<std::int16_t>(j);

    auto forHand = [&](bool on) {
        for (int i = 0; i < own.sum; ++i)
            if (ui::Image* img = form.cardImage0.get(own.card[i].ind)) {
                img->Visible = on;
                img->Enabled = on;
            }
    };
    forHand(false);
    ArrangeOwnCards(client, own.sum);
    forHand(true);
}

}  // namespace cards
