/*
 * Turns the tool's options into a rule case and runs it through the rules library's play check and
 * hint. parseArgs builds a Case and enforces the option rules and the two-pack limit. evaluate
 * then, when there is a lead, has leadFrame play those cards as the own seat and rebuild the
 * broadcast command 6. It records that frame as a received lead, computes the hint and judges the
 * selection against the hand. formatOutcome renders the result. parseCard, cardText and the --rank
 * parser share kFaces, so the text form of a face round-trips.
 */
#include "tools/rules/rules_harness.h"

#include <cstdio>
#include <map>
#include <sstream>

#include "rules/hint.h"
#include "rules/play_check.h"
#include "rules/trick_lead.h"

namespace rulestool {

namespace {

// A face's value is its position plus 2: 'T' sits at position 8, giving 10, and 'A' at 12, giving
// 14.
const char* kFaces = "23456789TJQKA";

// The own seat's flag in every case.
inline constexpr std::uint8_t kSeat = 1;

// The cards as values, each with its position as the server's index.
std::vector<rules::CardValue> valuesOf(const std::vector<CardSpec>& cards) {
    std::vector<rules::CardValue> out;
    // Passing the position as the index lets frame bytes that name card indices be looked up in
    // this same vector.
    for (std::size_t i = 0; i < cards.size(); ++i)
        out.push_back(rules::makeCard(cards[i].face, cards[i].suit, static_cast<int>(i)));
    return out;
}

// The command 6 that the server broadcasts for a play whose command 7 is `sent`: the same
// header, and the cards as (face, suit) pairs, grouped as the sender grouped them.
rules::Frame trickPlayFrom(const rules::Frame& sent, const std::vector<rules::CardValue>& byIndex) {
    rules::Frame out{};
    out[3] = 6;
    for (int b = 17; b <= 21; ++b) out[b] = sent[b];
    auto card = [&](int index) {
        // An index past the end yields card value 0 instead of reading outside the vector.
        return index < static_cast<int>(byIndex.size()) ? byIndex[index] : 0u;
    };
    int n = sent[17], in = 22, o = 22;
    if (sent[18] == 3 && sent[19] != 9) {
        int taken = 0;
        // The `in < 200` check bounds the read even when the group counts in the sent frame never
        // add up to n.
        while (taken < n && in < 200) {
            int kind = sent[in];
            // Kind 4 carries a second byte of pairs: with that byte at 3 the group holds 6 cards.
            // Any other kind is itself the card count, so kind 2 holds 2 cards.
            int count = kind == 4 ? 2 * sent[in + 1] : kind;
            out[o++] = static_cast<std::uint8_t>(kind);
            if (kind == 4)
                out[o++] = sent[in + 1];
            in += kind == 4 ? 2 : 1;
            for (int k = 0; k < count; ++k) {
                rules::CardValue v = card(sent[in++]);
                out[o++] = static_cast<std::uint8_t>(rules::pm(v));
                out[o++] = static_cast<std::uint8_t>(rules::hs(v));
            }
            ++in;  // the group's closing 0
            // The output leaves a zero byte where the sent group had its closing 0, so a kind-2
            // group takes 1 + 4 + 1 = 6 output bytes.
            ++o;   // the spare byte
            taken += count;
        }
    } else {
        for (int k = 0; k < n; ++k) {
            rules::CardValue v = card(sent[22 + k]);
            out[o++] = static_cast<std::uint8_t>(rules::pm(v));
            out[o++] = static_cast<std::uint8_t>(rules::hs(v));
        }
    }
    return out;
}

}  // namespace

// Jokers are matched as whole tokens; any other token must be exactly a suit letter followed by a
// face letter. For example, "HT" gives suit 4 and face 10, while "TH" or "H10" gives nullopt.
std::optional<CardSpec> parseCard(std::string_view t) {
    if (t == "LJ")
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

// Inverse of parseCard, writing suit then face; a suit or face outside the known values prints as
// '?'.
std::string cardText(CardSpec c) {
    if (c.face == 15)
        return "LJ";
    if (c.face == 16)
        return "BJ";
    char suit = c.suit == 8 ? 'S' : c.suit == 4 ? 'H' : c.suit == 2 ? 'C' : c.suit == 1 ? 'D' : '?';
    char face = c.face >= 2 && c.face <= 14 ? kFaces[c.face - 2] : '?';
    return {suit, face};
}

// Splits on whitespace, so blank text gives an empty list rather than nullopt. Parsing stops at
// the first bad token, and that token goes into `bad` when it is non-null.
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

// Every option takes a value, and repeating an option overwrites its earlier value. The rank face
// maps to 2..14 as in parseCard, and trump "N" maps to 0.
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
        std::string v = args[++i];
        // A list of cards may also come as separate arguments, up to the next option.
        if (opt == "--hand" || opt == "--select" || opt == "--lead")
            while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) v += " " + args[++i];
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
    // --select may be omitted, leaving an empty selection, and --lead may be omitted, meaning the
    // own seat leads.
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
    // The hand and the lead are counted together. The selection is left out because evaluate
    // requires it to come from the hand.
    for (const auto& list : {c.hand, c.lead.value_or(std::vector<CardSpec>{})})
        for (CardSpec s : list)
            if (++copies[{s.face, s.suit}] > 2) {
                error = "card " + cardText(s) + " appears more than twice";
                return std::nullopt;
            }
    return c;
}

// The lead is checked as a play by the own seat that leads the trick, with the lead cards as both
// the whole hand and the selection. A refused play gives nullopt.
std::optional<rules::Frame> leadFrame(const Case& c) {
    if (!c.lead)
        return std::nullopt;
    std::vector<rules::CardValue> byIndex = valuesOf(*c.lead);
    auto v = rules::checkPlay({c.rank, c.trump}, rules::Lead{}, true, kSeat, byIndex, byIndex);
    if (!v.accepted)
        return std::nullopt;
    return trickPlayFrom(v.frame, byIndex);
}

std::optional<Outcome> evaluate(const Case& c, std::string& error) {
    Outcome out;
    rules::Trump trump{c.rank, c.trump};

    // The lead, as this client would record it.
    rules::Lead lead;
    if (c.lead) {
        auto frame = leadFrame(c);
        if (!frame) {
            error = "--lead: not a play a client would lead";
            return std::nullopt;
        }
        // Recording the lead can clear the trump suit; when it does, the flag is zeroed for both
        // the hint and the check.
        rules::RecordedLead recorded = rules::recordLead(*frame);
        lead = recorded.lead;
        if (recorded.clearsTrumpSuit)
            trump.g_zhuhuase = 0;
    }
    std::vector<rules::CardValue> hand = valuesOf(c.hand);

    // The hint, from a hand with every card down.
    std::vector<int> hinted =
        c.lead ? rules::YaPaiTishi(trump, lead, hand) : rules::ChuPaiTishi(hand);
    // The hint's slots are hand positions; marking them lists the raised cards in hand order, once
    // each, whatever order the slots come in.
    std::vector<bool> up(c.hand.size(), false);
    for (int slot : hinted) up[static_cast<std::size_t>(slot)] = true;
    for (std::size_t i = 0; i < c.hand.size(); ++i)
        if (up[i])
            out.hint.push_back(c.hand[i]);

    // The verdict on the selection, taken from the hand in hand order.
    std::vector<bool> used(c.hand.size(), false);
    // Each selected card takes the first unused equal card in the hand, so selecting a card twice
    // needs two copies in the hand.
    for (CardSpec s : c.select) {
        std::size_t i = 0;
        while (i < c.hand.size() && (used[i] || !(c.hand[i] == s))) ++i;
        if (i == c.hand.size()) {
            error = "--select: " + cardText(s) + " is not in the hand";
            return std::nullopt;
        }
        used[i] = true;
    }
    std::vector<rules::CardValue> sel;
    for (std::size_t i = 0; i < c.hand.size(); ++i)
        if (used[i])
            sel.push_back(hand[i]);
    // The leading flag is true exactly when the case has no lead.
    auto v = rules::checkPlay(trump, lead, !c.lead, kSeat, hand, sel);
    out.accepted = v.accepted;
    if (out.accepted)
        for (int b = 15; b < v.frameEnd && b < 272; ++b) out.frame.push_back(v.frame[b]);
    return out;
}

// The frame line appears only for an accepted play; the hint line always appears, even with no
// cards. The four-byte buffer holds a space, two hex digits and the terminator.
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

}  // namespace rulestool
