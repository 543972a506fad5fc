// A rule case from the shell or a test table: trump rank and suit, an optional lead (recorded
// as a received lead), the own hand and a selection; evaluated with the rules' play check and
// hint.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/card.h"

namespace rulestool {

struct CardSpec {
    int face = 0;  // 2..14, 15 small joker, 16 big joker
    int suit = 0;  // 1 diamonds, 2 clubs, 4 hearts, 8 spades, 0 jokers
    bool operator==(const CardSpec&) const = default;
};

// Suit S, H, C, D then face 2-9, T, J, Q, K, A ("S5", "HT", "SJ" the jack of spades); "LJ" the
// small joker, "BJ" the big joker.
std::optional<CardSpec> parseCard(std::string_view text);
std::string cardText(CardSpec c);
// Blank-separated cards; nullopt naming the first bad one in `bad`.
std::optional<std::vector<CardSpec>> parseCards(std::string_view text, std::string* bad = nullptr);

struct Case {
    int rank = 0;
    int trump = 0;  // suit flag, 0 for no trump suit
    std::vector<CardSpec> hand;
    std::vector<CardSpec> select;
    std::optional<std::vector<CardSpec>> lead;
};

// Parses the tool's options; on failure returns nullopt with a one-line message.
std::optional<Case> parseArgs(const std::vector<std::string>& args, std::string& error);

struct Outcome {
    bool accepted = false;
    std::vector<std::uint8_t> frame;  // bytes 15 .. last written byte of command 7
    std::vector<CardSpec> hint;       // the cards the hint raises, in hand order
};

// The command 6 that a follower receives for the case's lead, as the leading client would have
// sent it; nullopt without a lead or for a lead that no client would send.
std::optional<rules::Frame> leadFrame(const Case& c);

// Evaluates the case; nullopt with a message when it cannot be evaluated (a lead that no client
// would send, a selection not in the hand).
std::optional<Outcome> evaluate(const Case& c, std::string& error);

// The tool's output lines.
std::string formatOutcome(const Outcome& o);

}  // namespace rulestool
