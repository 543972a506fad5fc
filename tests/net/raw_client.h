// A raw client for the stand-in server's tables: it keeps its cards, the trump and the
// trick's lead from the table's frames as the client does, and answers with the frames the
// client's rules make. Its answers wait in `outbox` until a test hands them over.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "deck.h"
#include "rules/hint.h"
#include "rules/kitty.h"
#include "rules/play_check.h"
#include "rules/sort.h"
#include "rules/trick_lead.h"
#include "table_frames.h"

namespace nettest {

using peer::CardValue;
using peer::TableFrame;

// Reads four bytes little-endian: bytes 01 02 03 04 give 0x04030201. Deal frames are read this
// way, but the cards that trick() returns to the hand are read big-endian.
inline std::uint32_t le32(const TableFrame& f, std::size_t at) {
    return std::uint32_t{f[at]} | std::uint32_t{f[at + 1]} << 8 | std::uint32_t{f[at + 2]} << 16 |
           std::uint32_t{f[at + 3]} << 24;
}

// A raw client: it keeps its cards, the trump and the trick's lead from the table's frames as
// the client does, passes when a stand-in declares, buries the last eight cards of its sorted
// hand, plays its hint at each turn (or the cards its plan names for that turn) and gets ready
// after the result. Its answers wait in `outbox` until the test hands them over.

struct RawClient {
    int seat = 1;
    // Bytes 260 and 261 of the last frame received; every answer carries them.
    peer::Echo echo{0, 0};
    rules::Trump trump;
    std::vector<CardValue> hand;
    std::vector<CardValue> buried;
    std::vector<CardValue> ownPlayed;
    rules::Lead lead;
    bool leading = false;
    // Counts trick frames since the last one with f[15]==1, which counts as 1; the next frame is
    // turn 2, where the lead is recorded.
    int trickTurn = 0;
    // Own plays so far; play() looks up `plan` with it before increasing it, so the first play
    // uses key 0.
    int turns = 0;
    std::map<int, std::vector<CardValue>> plan;  // own turn (from 0) -> the cards to play
    std::vector<CardValue> buryPlan;             // the cards to bury instead of the last eight
    std::vector<TableFrame> outbox;

    std::vector<CardValue> sorted() const {
        return rules::sortbyval(trump, rules::sortbyhs(trump, hand));
    }
    // Every answer starts with the command at byte 3, the seat at byte 6 and the echo at bytes 260
    // and 261.
    TableFrame blank(int command) const {
        TableFrame f{};
        f[3] = static_cast<std::uint8_t>(command);
        f[6] = static_cast<std::uint8_t>(seat);
        f[260] = echo[0];
        f[261] = echo[1];
        return f;
    }
    // Removes the first card with that server index. A missing index fails the test, but ASSERT
    // only returns from remove, so the caller carries on.
    void remove(std::uint8_t index) {
        auto it = std::find_if(hand.begin(), hand.end(),
                               [&](CardValue c) { return rules::serverIndex(c) == index; });
        ASSERT_NE(it, hand.end()) << "index " << int(index);
        hand.erase(it);
    }
    // The cards of `wanted` (faces and suits) taken from the hand in its order.
    std::vector<CardValue> take(const std::vector<CardValue>& wanted) const {
        std::vector<CardValue> from = sorted(), out;
        for (CardValue w : wanted) {
            auto it = std::find_if(from.begin(), from.end(),
                                   [&](CardValue c) { return rules::sameCard(c, w); });
            EXPECT_NE(it, from.end()) << peer::cardText(w);
            if (it == from.end())
                continue;
            out.push_back(*it);
            from.erase(it);
        }
        return out;
    }

    void receive(const TableFrame& f) {
        // The echo is taken before the switch, so answers built below carry this frame's echo.
        echo = {f[260], f[261]};
        switch (f[3]) {
            case 1:
                hand.clear();
                // f[8] cards of four bytes each from byte 16: with f[8]=25 they fill bytes 16 to
                // 115.
                for (int i = 0; i < f[8]; ++i) hand.push_back(le32(f, 16 + 4 * std::size_t(i)));
                trump = {f[12], 0};
                break;
            case 10:
                if (f[8] == 1 || f[8] == 2 || f[8] == 9)
                    trump.g_zhuhuase = f[12];
                // Answers with a pass only when another seat declared, and not when byte 14 is 10;
                // bytes 13 and 14 are copied back, and byte 14 also goes to byte 11.
                if ((f[8] == 1 || f[8] == 2) && f[14] != seat && f[14] != 10) {
                    TableFrame pass = blank(10);
                    pass[11] = f[14];
                    pass[13] = f[13];
                    pass[14] = f[14];
                    outbox.push_back(pass);
                }
                break;
            case 3:
                // A trump suit above 8 is treated as 0 here and again in trick().
                if (trump.g_zhuhuase > 8)
                    trump.g_zhuhuase = 0;
                // At its own seat it adds the f[8] cards from the frame, then buries the last
                // eight of the sorted hand. With buryPlan it buries the hand's matching cards in
                // sorted order instead; the loop below reads eight of them.
                if (f[6] == seat) {
                    for (int i = 0; i < f[8]; ++i) hand.push_back(le32(f, 16 + 4 * std::size_t(i)));
                    const std::vector<CardValue> s = sorted();
                    buried.assign(s.end() - 8, s.end());
                    if (!buryPlan.empty()) {
                        buried.clear();
                        for (CardValue c : s)
                            if (std::find_if(buryPlan.begin(), buryPlan.end(), [&](CardValue w) {
                                    return rules::sameCard(c, w);
                                }) != buryPlan.end())
                                buried.push_back(c);
                    }
                    TableFrame bury = blank(4);
                    for (std::size_t k = 0; k < 8; ++k) {
                        bury[16 + k] = rules::serverIndex(buried[k]);
                        // Byte 12 sums the buried cards' points and wraps at 256 because it is a
                        // uint8.
                        bury[12] =
                            static_cast<std::uint8_t>(bury[12] + peer::cardPoints(buried[k]));
                        remove(rules::serverIndex(buried[k]));
                    }
                    outbox.push_back(bury);
                }
                break;
            case 4:
                if (f[6] == seat) {
                    // The table's bury frame decides: our own choice returns to the hand, and the
                    // eight indexes at bytes 16 to 23 are removed.
                    hand.insert(hand.end(), buried.begin(), buried.end());
                    for (std::size_t k = 0; k < 8; ++k) remove(f[16 + k]);
                }
                break;
            case 6:
                trick(f);
                break;
            case 9:
                outbox.push_back([&] {
                    // The ready answer is command 16 with byte 15 set to 1.
                    TableFrame ready = blank(16);
                    ready[15] = 1;
                    return ready;
                }());
                break;
            default:
                break;
        }
    }

    void trick(const TableFrame& f) {
        if (trump.g_zhuhuase > 8)
            trump.g_zhuhuase = 0;
        leading = f[15] == 1;
        if (leading)
            trickTurn = 0;
        ++trickTurn;
        // Only frames with a nonzero f[17] change the lead or the hand.
        if (f[17] > 0) {
            if (trickTurn == 2) {
                const rules::RecordedLead r = rules::recordLead(f);
                lead = r.lead;
                if (r.clearsTrumpSuit)
                    trump.g_zhuhuase = 0;
            }
            if (f[15] == 2) {
                lead.formerNum = f[144];
                lead.formerType = f[145];
                // Suit values 9 and above are stored as 0, as with the trump suit.
                lead.formerHS = f[146] >= 9 ? 0 : f[146];
                lead.formerZhu = f[147] == 1;
                lead.LeadSingles = lead.LeadTractors = 0;
                lead.LeadTractorLen = {};
                if (f[6] == seat) {
                    ownPlayed.clear();
                    // f[17]-f[144] cards go back to the hand, read big-endian in four bytes each
                    // from 149+2*f[144]; with f[144]=2 the first one starts at byte 153.
                    for (int k = 0; k < f[17] - f[144]; ++k) {
                        const std::size_t at = 149 + 2 * std::size_t(f[144]) + 4 * std::size_t(k);
                        hand.push_back(std::uint32_t{f[at]} << 24 | std::uint32_t{f[at + 1]} << 16 |
                                       std::uint32_t{f[at + 2]} << 8 | f[at + 3]);
                    }
                }
            } else if (f[6] == seat) {
                // The last play is put back, then the f[144]-count indexes the table lists from
                // byte 226 are removed, so the hand follows what the table says was played.
                hand.insert(hand.end(), ownPlayed.begin(), ownPlayed.end());
                ownPlayed.clear();
                for (int i = 0; i < lead.formerNum; ++i) remove(f[226 + std::size_t(i)]);
            }
        }
        // Plays only when byte 11 names this seat, byte 7 is nonzero and byte 15 is below 10; byte
        // 7 is copied into the answer.
        if (f[11] == seat && f[7] != 0 && f[15] < 10)
            play(f[7]);
    }

    void play(int optcheck) {
        const std::vector<CardValue> s = sorted();
        std::vector<CardValue> selection;
        auto planned = plan.find(turns++);
        if (planned != plan.end()) {
            selection = take(planned->second);
        } else {
            const std::vector<int> slots =
                leading ? rules::ChuPaiTishi(s) : rules::YaPaiTishi(trump, lead, s);
            for (int slot : slots) selection.push_back(s[std::size_t(slot)]);
        }
        std::vector<CardValue> inOrder;
        // Keeps the selection in sorted-hand order, which is the order checkPlay is given.
        for (CardValue c : s)
            if (std::find(selection.begin(), selection.end(), c) != selection.end())
                inOrder.push_back(c);
        const rules::PlayVerdict v =
            rules::checkPlay(trump, lead, leading, static_cast<std::uint8_t>(seat), s, inOrder);
        // A refused play stops play() here, so nothing is sent and the hand is left as it was.
        ASSERT_TRUE(v.accepted) << peer::cardsText(inOrder);
        TableFrame f = v.frame;
        f[7] = static_cast<std::uint8_t>(optcheck);
        f[260] = echo[0];
        f[261] = echo[1];
        outbox.push_back(f);
        for (CardValue c : inOrder) remove(rules::serverIndex(c));
        // Remembered so a later trick frame for this seat can put these cards back before applying
        // the table's own list.
        ownPlayed = inOrder;
    }
};

}  // namespace nettest
