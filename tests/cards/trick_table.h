// A table in the middle of a hand, for the trick play command: the table reset as at a full
// deal, the own seat (flag 1) and the three others (2 left, 4 across, 8 right) holding 25 cards
// each, and command-6 frames built from a row of fields in card notation.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "card_table.h"
#include "cards/commands.h"
#include "cards/table_plays.h"
#include "protocol/rings.h"

namespace cardtest {

inline constexpr int kLeft = 2, kAcross = 4, kRight = 8, kOwn = 1;

// A command-6 frame. The cards are plain (face, suit) pairs unless raw groups are given; a
// failed throw adds the forced play and the returned cards.
struct Play {
    int seat = kLeft;
    int next = kAcross;
    int flag = 0;
    int optcheck = 0;
    int capture = 0;
    int points = 0;
    int type = 1;
    int suit = 4;
    int trumps = 0;
    int kind = 0;
    int seconds = 20;
    std::string cards;                 // card notation
    int count = -1;                    // byte 17; by default the number of cards
    std::vector<std::uint8_t> groups;  // the card list as groups, from byte 22
    std::vector<int> indexes;          // server indexes from byte 226
    std::string forced;                // a failed throw's forced play
    int forcedType = 1, forcedSuit = 4, forcedTrumps = 0;
    std::vector<rules::CardValue> returned;  // sent most significant byte first

    cards::Frame frame() const {
        cards::Frame f{};
        f[3] = 6;
        f[6] = static_cast<std::uint8_t>(seat);
        f[7] = static_cast<std::uint8_t>(optcheck);
        f[8] = static_cast<std::uint8_t>(capture);
        f[10] = static_cast<std::uint8_t>(points);
        f[11] = static_cast<std::uint8_t>(next);
        f[15] = static_cast<std::uint8_t>(flag);
        const auto list = hand(cards);
        f[17] = static_cast<std::uint8_t>(count >= 0 ? count : static_cast<int>(list.size()));
        f[18] = static_cast<std::uint8_t>(type);
        f[19] = static_cast<std::uint8_t>(suit);
        f[20] = static_cast<std::uint8_t>(trumps);
        f[21] = static_cast<std::uint8_t>(kind);
        f[215] = static_cast<std::uint8_t>(seconds);
        if (!groups.empty()) {
            std::copy(groups.begin(), groups.end(), f.begin() + 22);
        } else {
            for (std::size_t i = 0; i < list.size(); ++i) {
                f[22 + 2 * i] = static_cast<std::uint8_t>(rules::pm(list[i]));
                f[23 + 2 * i] = static_cast<std::uint8_t>(rules::hs(list[i]));
            }
        }
        for (std::size_t i = 0; i < indexes.size(); ++i)
            f[226 + i] = static_cast<std::uint8_t>(indexes[i]);
        if (!forced.empty()) {
            const auto kept = hand(forced);
            f[144] = static_cast<std::uint8_t>(kept.size());
            f[145] = static_cast<std::uint8_t>(forcedType);
            f[146] = static_cast<std::uint8_t>(forcedSuit);
            f[147] = static_cast<std::uint8_t>(forcedTrumps);
            for (std::size_t i = 0; i < kept.size(); ++i) {
                f[148 + 2 * i] = static_cast<std::uint8_t>(rules::pm(kept[i]));
                f[149 + 2 * i] = static_cast<std::uint8_t>(rules::hs(kept[i]));
            }
            std::size_t at = 149 + 2 * kept.size();
            for (rules::CardValue v : returned)
                for (int shift = 24; shift >= 0; shift -= 8)
                    f[at++] = static_cast<std::uint8_t>(v >> shift);
        }
        return f;
    }
};

struct TrickTable : CardTable {
    // Frames sent by the own seat, as the link queued them (with the check byte).
    std::vector<cards::Frame> queued;

    explicit TrickTable(double scale = 1.0) : CardTable(scale) {
        for (int n = 898; n <= 909; ++n) resources.add("GIF", n, gif(29, 26));
        for (int n = 602; n <= 604; ++n) resources.add("GIF", n, gif(250, 108));
        for (int n = 914; n <= 925; ++n) resources.add("GIF", n, gif(18, 48));
        auto& f = client.MainForm();
        f.setWindowState(ui::WindowState::Normal);
        table::ResetTable(client);
        st().custom[0].seat = kOwn;
        const char* names[4] = {"我", "左家", "对家", "右家"};
        for (int s = 0; s < 4; ++s) client.foundations.Detail[s].username = names[s];
        for (int s = 1; s <= 3; ++s) {
            auto& seat = st().custom[s];
            seat.seat = static_cast<std::uint8_t>(1 << s);
            seat.sum = 25;
            for (int i = 0; i < 25; ++i) seat.card[i].ind = static_cast<std::int16_t>(i);
        }
        client.table.g_bPlaying = true;
        client.table.g_bLastTrickReady = true;
        client.protocol.link.g_bInRoom = true;
        client.protocol.login.g_MinTurnSeconds = 15;
        // The own plays go through the link's sender, which writes the check byte.
        st().hooks.SendCommand = [this](cards::Frame& frame) {
            protocol::SendCommand(client, frame);
            queued.push_back(frame);
        };
    }

    void receive(const Play& p) { cards::DecodeTrickPlay(client, p.frame()); }
    table::MainForm& f() { return client.MainForm(); }
    cards::Countdowns& countdown() { return client.cards.countdown; }
    ui::Image& seatImage(int seat, int index) { return f().cardImage(seat)[index]; }
    // Raises the cards of the own hand given in notation (the first of each not yet raised).
    void raiseCards(const std::string& text) {
        for (auto v : hand(text))
            for (int i = 0; i < st().custom[0].sum; ++i)
                if (rules::sameCard(st().custom[0].card[i].value, v) && !raised(i)) {
                    raise(i);
                    break;
                }
    }
    // The server index of the first card of the own hand that is this card.
    int indexOf(const std::string& cardText) {
        auto v = card(cardText);
        for (int i = 0; i < st().custom[0].sum; ++i)
            if (rules::sameCard(st().custom[0].card[i].value, v))
                return rules::serverIndex(st().custom[0].card[i].value);
        return -1;
    }
    // Images of the seat's array that are shown.
    std::vector<int> shownImages(int seat) {
        std::vector<int> out;
        f().cardImage(seat).forEach([&](int i, ui::Image& img) {
            if (img.Visible)
                out.push_back(i);
        });
        return out;
    }
    // Whether control a lies in front of control b on the table.
    bool inFront(const ui::Control& a, const ui::Control& b) {
        const auto& kids = f().Pic1.children();
        auto ia = std::find(kids.begin(), kids.end(), &a);
        auto ib = std::find(kids.begin(), kids.end(), &b);
        return ia != kids.end() && ib != kids.end() && ia > ib;
    }
};

}  // namespace cardtest
