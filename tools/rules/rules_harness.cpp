#include "tools/rules/rules_harness.h"

#include <cstdio>
#include <map>
#include <sstream>

#include "app/client.h"
#include "cards/card.h"
#include "cards/hint.h"
#include "cards/play_check.h"
#include "cards/trick_lead.h"
#include "platform/virtual_runtime.h"
#include "table/main_window.h"

namespace rules {

namespace {

const char* kFaces = "23456789TJQKA";

struct NoBox : platform::MessageBox {
    void show(const std::string&, const std::string&) override {}
};
struct FixedScreen : platform::Screen {
    platform::ScreenSize size() const override { return {1024, 768}; }
};
struct Stride : platform::Random {
    double v = 0;
    double next() override { return v = v + 0.25 >= 1 ? 0 : v + 0.25; }
};
struct NoSocket : platform::Socket {
    void Connect() override {}
    platform::SocketState State() const override { return platform::SocketState::Closed; }
    void SendData(const std::uint8_t*, std::size_t) override {}
    void Close() override {}
};
struct NoLobby : platform::LobbyLink {
    bool bindWindow(const std::string&) override { return false; }
    bool windowExists(const std::string&) override { return false; }
    bool post(const std::string&, int, long, long) override { return false; }
};
struct FreeLock : platform::InstanceLock {
    bool acquire() override { return true; }
};

// A client of its own for one evaluation, with the own hand dealt in the given order.
struct Table {
    platform::VirtualRuntime rt;
    NoBox box;
    FixedScreen screen;
    Stride random;
    NoSocket socket;
    NoLobby lobby;
    FreeLock lock;
    ui::ResourceStore resources;
    app::Client client{app::Services{rt, box, screen, random, socket, lobby, lock, resources}};
    std::vector<cards::Frame> sent;

    Table(const Case& c) {
        auto& st = client.cards;
        st.g_ZhuPaiMian = c.rank;
        st.g_zhuhuase = c.trump;
        st.g_CardTop = 535;
        client.MainForm().Width = 1024;
        table::LayoutSeatControls(client);
        table::LayoutPlayControls(client);
        auto& own = st.custom[0];
        own.seat = 1;
        own.rowLeft = 500;
        own.rowTop = 380;
        own.sum = static_cast<std::int16_t>(c.hand.size());
        for (std::size_t i = 0; i < c.hand.size(); ++i) {
            own.card[i].value =
                cards::makeCard(c.hand[i].face, c.hand[i].suit, static_cast<int>(i));
            own.card[i].ind = static_cast<std::int16_t>(i);
            ui::Image& img = client.MainForm().cardImage0[static_cast<int>(i)];
            img.Top = st.g_CardTop;
            img.Visible = true;
        }
        st.neighbours.SendCommand = [this](cards::Frame& f) { sent.push_back(f); };
    }

    ui::Image& image(int slot) {
        return client.MainForm().cardImage0[client.cards.custom[0].card[slot].ind];
    }
    bool raised(int slot) { return image(slot).Top < client.cards.g_CardTop; }
};

// The command 6 that the server broadcasts for a play whose command 7 is `sent`: the same
// header, and the cards as (face, suit) pairs, grouped as the sender grouped them.
cards::Frame trickPlayFrom(const cards::Frame& sent, const std::vector<cards::CardValue>& byIndex) {
    cards::Frame out{};
    out[3] = 6;
    for (int b = 17; b <= 21; ++b) out[b] = sent[b];
    auto card = [&](int index) {
        return index < static_cast<int>(byIndex.size()) ? byIndex[index] : 0u;
    };
    int n = sent[17], in = 22, o = 22;
    if (sent[18] == 3 && sent[19] != 9) {
        int taken = 0;
        while (taken < n && in < 200) {
            int kind = sent[in];
            int count = kind == 4 ? 2 * sent[in + 1] : kind;
            out[o++] = static_cast<std::uint8_t>(kind);
            if (kind == 4)
                out[o++] = sent[in + 1];
            in += kind == 4 ? 2 : 1;
            for (int k = 0; k < count; ++k) {
                cards::CardValue v = card(sent[in++]);
                out[o++] = static_cast<std::uint8_t>(cards::pm(v));
                out[o++] = static_cast<std::uint8_t>(cards::hs(v));
            }
            ++in;  // the group's closing 0
            ++o;   // the spare byte
            taken += count;
        }
    } else {
        for (int k = 0; k < n; ++k) {
            cards::CardValue v = card(sent[22 + k]);
            out[o++] = static_cast<std::uint8_t>(cards::pm(v));
            out[o++] = static_cast<std::uint8_t>(cards::hs(v));
        }
    }
    return out;
}

}  // namespace

std::optional<CardSpec> parseCard(std::string_view t) {
    if (t == "SJ")
        return CardSpec{15, 0};
    if (t == "BJ")
        return CardSpec{16, 0};
    if (t.size() != 2)
        return std::nullopt;
    static const std::map<char, int> suits{{'S', 8}, {'H', 4}, {'C', 2}, {'D', 1}};
    auto s = suits.find(t[0]);
    const char* f = std::char_traits<char>::find(kFaces, 13, t[1]);
    if (s == suits.end() || !f)
        return std::nullopt;
    return CardSpec{static_cast<int>(f - kFaces) + 2, s->second};
}

std::string cardText(CardSpec c) {
    if (c.face == 15)
        return "SJ";
    if (c.face == 16)
        return "BJ";
    char suit = c.suit == 8 ? 'S' : c.suit == 4 ? 'H' : c.suit == 2 ? 'C' : c.suit == 1 ? 'D' : '?';
    char face = c.face >= 2 && c.face <= 14 ? kFaces[c.face - 2] : '?';
    return {suit, face};
}

std::optional<std::vector<CardSpec>> parseCards(std::string_view text, std::string* bad) {
    std::vector<CardSpec> out;
    std::istringstream in{std::string(text)};
    std::string word;
    while (in >> word) {
        auto c = parseCard(word);
        if (!c) {
            if (bad)
                *bad = word;
            return std::nullopt;
        }
        out.push_back(*c);
    }
    return out;
}

std::optional<Case> parseArgs(const std::vector<std::string>& args, std::string& error) {
    Case c;
    bool haveRank = false, haveTrump = false, haveHand = false;
    auto cardsOf = [&](const std::string& opt,
                       const std::string& v) -> std::optional<std::vector<CardSpec>> {
        std::string bad;
        auto list = parseCards(v, &bad);
        if (!list)
            error = opt + ": bad card '" + bad + "'";
        return list;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& opt = args[i];
        if (opt != "--rank" && opt != "--trump" && opt != "--hand" && opt != "--select" &&
            opt != "--lead") {
            error = "unknown option '" + opt + "'";
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            error = opt + ": missing value";
            return std::nullopt;
        }
        const std::string& v = args[++i];
        if (opt == "--rank") {
            const char* f =
                v.size() == 1 ? std::char_traits<char>::find(kFaces, 13, v[0]) : nullptr;
            if (!f) {
                error = "--rank: expected one of 2-9, T, J, Q, K, A";
                return std::nullopt;
            }
            c.rank = static_cast<int>(f - kFaces) + 2;
            haveRank = true;
        } else if (opt == "--trump") {
            static const std::map<std::string, int> suits{
                {"S", 8}, {"H", 4}, {"C", 2}, {"D", 1}, {"N", 0}};
            auto s = suits.find(v);
            if (s == suits.end()) {
                error = "--trump: expected S, H, C, D or N";
                return std::nullopt;
            }
            c.trump = s->second;
            haveTrump = true;
        } else {
            auto list = cardsOf(opt, v);
            if (!list)
                return std::nullopt;
            if (opt == "--hand") {
                c.hand = *list;
                haveHand = true;
            } else if (opt == "--select") {
                c.select = *list;
            } else {
                c.lead = *list;
            }
        }
    }
    if (!haveRank || !haveTrump || !haveHand) {
        error = "--rank, --trump and --hand are required";
        return std::nullopt;
    }
    if (c.hand.empty() || c.hand.size() > 33) {
        error = "--hand: 1 to 33 cards";
        return std::nullopt;
    }
    if (c.lead && (c.lead->empty() || c.lead->size() > 25)) {
        error = "--lead: 1 to 25 cards";
        return std::nullopt;
    }
    // Two packs: no card more than twice between the hand and the lead.
    std::map<std::pair<int, int>, int> copies;
    for (const auto& list : {c.hand, c.lead.value_or(std::vector<CardSpec>{})})
        for (CardSpec s : list)
            if (++copies[{s.face, s.suit}] > 2) {
                error = "card " + cardText(s) + " appears more than twice";
                return std::nullopt;
            }
    return c;
}

std::optional<Outcome> evaluate(const Case& c, std::string& error) {
    Outcome out;

    // The lead, as the leading client would have sent it and this client would record it.
    std::optional<cards::Frame> leadFrame;
    if (c.lead) {
        Case leader = c;
        leader.hand = *c.lead;
        Table lt(leader);
        std::vector<cards::CardValue> byIndex;
        for (int i = 0; i < lt.client.cards.custom[0].sum; ++i)
            byIndex.push_back(lt.client.cards.custom[0].card[i].value);
        auto v = cards::checkPlay(lt.client.cards, true, 1, byIndex, byIndex);
        if (!v.accepted) {
            error = "--lead: not a play a client would lead";
            return std::nullopt;
        }
        leadFrame = trickPlayFrom(v.frame, byIndex);
    }
    auto prepare = [&](Table& t) {
        t.client.protocol.g_bILead = !c.lead;
        if (leadFrame)
            cards::recordLead(t.client.cards, *leadFrame);
    };

    // The hint.
    {
        Table t(c);
        prepare(t);
        if (c.lead)
            cards::YaPaiTishi(t.client);
        else
            cards::ChuPaiTishi(t.client);
        for (std::size_t i = 0; i < c.hand.size(); ++i)
            if (t.raised(static_cast<int>(i)))
                out.hint.push_back(c.hand[i]);
    }

    // The verdict, through the play check itself.
    Table t(c);
    prepare(t);
    std::vector<bool> used(c.hand.size(), false);
    std::vector<cards::CardValue> hand, sel;
    for (std::size_t i = 0; i < c.hand.size(); ++i)
        hand.push_back(t.client.cards.custom[0].card[i].value);
    for (CardSpec s : c.select) {
        std::size_t i = 0;
        while (i < c.hand.size() && (used[i] || !(c.hand[i] == s))) ++i;
        if (i == c.hand.size()) {
            error = "--select: " + cardText(s) + " is not in the hand";
            return std::nullopt;
        }
        used[i] = true;
    }
    for (std::size_t i = 0; i < c.hand.size(); ++i)
        if (used[i]) {
            sel.push_back(hand[i]);
            ui::Image& img = t.image(static_cast<int>(i));
            img.Top = t.client.cards.g_CardTop - img.Height / 5;
        }
    cards::State probe = t.client.cards;
    auto expected = cards::checkPlay(probe, !c.lead, 1, hand, sel);
    cards::judgechupai(t.client);
    out.accepted = !t.sent.empty();
    if (out.accepted) {
        const cards::Frame& f = t.sent.back();
        for (int b = 15; b < expected.frameEnd && b < 272; ++b) out.frame.push_back(f[b]);
    }
    return out;
}

std::string formatOutcome(const Outcome& o) {
    std::string s = o.accepted ? "verdict: accepted\n" : "verdict: refused\n";
    if (o.accepted) {
        s += "frame:";
        char buf[4];
        for (std::uint8_t b : o.frame) {
            std::snprintf(buf, sizeof buf, " %02x", b);
            s += buf;
        }
        s += "\n";
    }
    s += "hint:";
    for (CardSpec c : o.hint) {
        s += ' ';
        s += cardText(c);
    }
    s += "\n";
    return s;
}

}  // namespace rules
