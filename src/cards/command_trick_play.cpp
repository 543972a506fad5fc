// The server's trick play (command 6), sent for every play at the table; a frame without cards
// only passes the turn. It closes what the declaring and kitty phases left on the table, moves
// the turn indicator to the next player, keeps the cycle of the trick records, shows the play,
// and opens the own turn with its countdown when the own seat is next.
#include <optional>
#include <string>

#include "app/client.h"
#include "cards/commands.h"
#include "cards/declaration_display.h"
#include "cards/table_plays.h"
#include "foundations/helpers.h"
#include "foundations/pictures.h"
#include "protocol/link_queries.h"
#include "protocol/link_updates.h"
#include "rules/analysis.h"
#include "rules/declaring.h"

namespace cards {

namespace {

// The card list starts at byte 22; a failed throw's forced play at 144; the server indexes of
// the cards at 226; the echo bytes at 260 end what a frame may carry.
constexpr std::size_t kCardsAt = 22;
constexpr std::size_t kForcedAt = 144;
constexpr std::size_t kIndexesAt = 226;
constexpr std::size_t kEchoAt = 260;
constexpr int kOwnLeadPauseMs = 1000;

enum GroupKind { kSingleGroup = 1, kPairGroup = 2, kTractorGroup = 4 };

// Reads `count` cards from `at`, all within [at, end): as (face, suit) pairs, or as groups
// (kind, cards, a spare byte) until `count` cards are taken. False when they do not fit, a
// group is of a kind the senders never produce, or the groups hold more cards than `count`.
bool readCards(foundations::FrameReader& r, std::size_t at, std::size_t end, int count, bool groups,
               std::array<PlayCard, kMaxPlayCards>& out) {
    auto card = [&](std::size_t pos) { return PlayCard{r.byte(pos), r.byte(pos + 1)}; };
    if (!groups) {
        if (at + 2 * static_cast<std::size_t>(count) > end)
            return false;
        for (int i = 0; i < count; ++i) out[static_cast<std::size_t>(i)] = card(at + 2 * i);
        return true;
    }
    int taken = 0;
    std::size_t pos = at;
    while (taken < count) {
        if (pos >= end)
            return false;
        const int kind = r.byte(pos);
        int cards = 0;
        std::size_t first = pos + 1, size = 0;
        if (kind == kSingleGroup) {
            cards = 1;
            size = 4;
        } else if (kind == kPairGroup) {
            cards = 2;
            size = 6;
        } else if (kind == kTractorGroup) {
            const int pairs = r.byte(pos + 1);
            cards = 2 * pairs;
            first = pos + 2;
            size = 4 * static_cast<std::size_t>(pairs) + 3;
        } else {
            return false;
        }
        if (cards == 0 || taken + cards > count || pos + size > end)
            return false;
        for (int i = 0; i < cards; ++i)
            out[static_cast<std::size_t>(taken + i)] = card(first + 2 * i);
        taken += cards;
        pos += size;
    }
    return true;
}

// The frame as a plain play, or nothing when it cannot be one: more cards than a hand holds, a
// card list that does not fit before what follows it, a failed throw whose forced play is
// empty or larger than the attempt, or whose returned cards run past the frame.
std::optional<TrickPlay> readTrickPlay(const foundations::Frame& message) {
    foundations::FrameReader r(message);
    TrickPlay p;
    p.seat = r.byte(6);
    p.optcheck = r.byte(7);
    p.capture = r.byte(8);
    p.points = r.byte(10);
    p.next = r.byte(11);
    p.flag = r.byte(15);
    p.count = r.byte(17);
    p.type = r.byte(18);
    p.suit = r.byte(19);
    p.seconds = r.byte(215);
    if (!r.ok() || p.count > kMaxPlayCards)
        return std::nullopt;
    if (p.count == 0)
        return p;

    const bool groups = p.type == rules::kThrow && (p.failedThrow() || p.suit != rules::kMixedSuit);
    const std::size_t listEnd = p.failedThrow() ? kForcedAt : kIndexesAt;
    if (!readCards(r, kCardsAt, listEnd, p.count, groups, p.cards))
        return std::nullopt;
    for (int i = 0; i < p.count; ++i)
        p.indexes[static_cast<std::size_t>(i)] = r.byte(kIndexesAt + i);
    p.lead = rules::recordLead(message);

    if (p.failedThrow()) {
        ForcedPlay& f = p.forced;
        f.count = r.byte(kForcedAt);
        f.type = r.byte(kForcedAt + 1);
        f.suit = r.byte(kForcedAt + 2);
        f.trumps = r.byte(kForcedAt + 3) == 1;
        if (f.count < 1 || f.count > p.count)
            return std::nullopt;
        if (!readCards(r, kForcedAt + 4, kEchoAt, f.count, false, f.cards))
            return std::nullopt;
        // The returned cards: four bytes each, the most significant (the server index) first.
        f.returnedCount = p.count - f.count;
        const std::size_t returnedAt = kForcedAt + 5 + 2 * static_cast<std::size_t>(f.count);
        if (returnedAt + 4 * static_cast<std::size_t>(f.returnedCount) > kEchoAt)
            return std::nullopt;
        for (int k = 0; k < f.returnedCount; ++k)
            f.returned[static_cast<std::size_t>(k)] = r.be32(returnedAt + 4 * k);
    }
    if (!r.ok())
        return std::nullopt;
    return p;
}

// Whether the play fits what the table holds for seat s: its trick records, its row of card
// images and, for the own failed throw, the play in flight and the hand's 33 slots.
bool fitsTable(const State& st, const TrickPlay& p, int s) {
    if (p.count == 0)
        return true;
    const int recorded = st.TrickPm[s][27];
    if (recorded < 0 || recorded + p.count > kTrickEntries)
        return false;
    if (s != 0) {
        const int played = st.PlayedCards[s - 1];
        return played >= 0 && played + p.count <= kTrickEntries - 1;
    }
    if (p.failedThrow())
        return st.OwnPlayedCount == p.count && st.custom[0].sum + p.forced.returnedCount <= 33;
    return true;
}

// What the declaring and kitty phases left on the table goes.
void closeEarlierPhases(app::Client& client) {
    State& st = client.cards;
    auto& f = client.MainForm();
    f.Img_fan.Visible = false;
    for (int i = 0; i <= 5; ++i) {
        st.JiaoZhuState[static_cast<std::size_t>(i)] = 0;
        st.JiaoZhuUsed[static_cast<std::size_t>(i)] = 0;
        ui::Image* button = f.jiaozhu.get(i);
        if (!button)
            continue;
        button->Enabled = false;
        button->Visible = false;
        foundations::LoadResGif(client, rules::buttonOffPicture(i), "GIF", *button);
    }
    for (int i = 0; i <= 7; ++i)
        if (ui::Image* kitty = f.imgDiPai.get(i))
            kitty->Visible = false;
    f.Number.Visible = false;
    f.Time_Img.Visible = false;
}

}  // namespace

void DecodeTrickPlay(app::Client& client, const foundations::Frame& message) {
    const std::optional<TrickPlay> read = readTrickPlay(message);
    if (!read)
        return;
    const TrickPlay& play = *read;
    State& st = client.cards;
    if (!fitsTable(st, play, rules::relativeSeat(play.seat, st.custom[0].seat)))
        return;

    auto& f = client.MainForm();
    auto& cd = client.cards.countdown;
    for (int i = 0; i <= 1; ++i)
        if (ui::Label* notice = f.lblTishi.get(i)) {
            notice->Caption = "";
            notice->Visible = false;
        }
    if (st.g_zhuhuase >= 9)
        st.g_zhuhuase = 0;
    closeEarlierPhases(client);

    cd.g_bDeclareWaitCountdown = false;
    cd.g_bFanCountdown = false;
    st.g_bMyTurnCanPlay = false;
    st.g_bMyTurn = false;
    st.g_bCanPlay = false;
    cd.g_bKittyCountdown = false;
    st.g_bPlayed = true;
    st.g_bILead = false;

    if (play.flag == kNextLeads) {
        st.g_bILead = true;
        st.g_TrickTurn = 0;
    }
    ++st.g_TrickTurn;

    const int next = rules::relativeSeat(play.next, st.custom[0].seat);
    placeCountdown(client, next);
    if (next == 0) {
        f.Pic1.bringToFront(f.Time_Img);
        f.Pic1.bringToFront(f.Number);
        st.g_bMyTurn = true;
        st.g_bMyTurnCanPlay = true;
    }

    // A last-trick view that is showing ends.
    hideRecordImages(client, st.TrickSlot2);
    hideRecordImages(client, st.TrickSlot1);

    if (st.g_TrickCount == 4)
        clearCompletedTrick(client);

    if (play.count > 0) {
        DaPai(client, play);
        ++st.g_TrickCount;
    }

    if ((play.next & 15) == st.custom[0].seat) {
        protocol::SetTurnCheck(client, play.optcheck);
        if (st.g_TrickCount == 4) {
            // The completed trick stays in view a moment before the own seat leads the next.
            const std::uint32_t leaves = protocol::LeaveCount(client);
            foundations::WaitMs(client, kOwnLeadPauseMs);
            if (protocol::LeaveCount(client) != leaves)
                return;
            clearCompletedTrick(client);
        }
        if (play.optcheck == 0) {
            // No turn is offered: a countdown of an earlier turn must not play for the player.
            cd.g_bTurnCountdown = false;
            cd.g_TurnTicks = 0;
            return;
        }
        if (play.flag < kNoTurnOffered) {
            for (int i = 0; i <= 1; ++i)
                if (ui::Image* button = f.Operation.get(i)) {
                    button->Visible = true;
                    button->Enabled = true;
                    button->ZOrder(0);
                }
            st.g_bCanPlay = true;
            st.g_bPlayed = false;
        }
    }

    if (client.table.g_bBossKey)
        cd.g_CountSeconds = 1;
    else
        cd.g_CountSeconds = play.seconds < 2 ? protocol::MinTurnSeconds(client) : play.seconds;
    cd.g_bTurnCountdown = true;
    cd.g_TurnTicks = 0;

    if (play.flag == kNoTurnOffered)
        return;
    showCountdownSeconds(client);
}

}  // namespace cards
