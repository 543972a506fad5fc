// A rule case from the shell or a test table: trump rank and suit, an optional lead (recorded
// as a received lead), the own hand and a selection; evaluated through the client's own play
// check and hint.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rules {

struct CardSpec {
    int face = 0;  // 2..14, 15 small joker, 16 big joker
    int suit = 0;  // 1 diamonds, 2 clubs, 4 hearts, 8 spades, 0 jokers
    bool operator==(const CardSpec&) const = default;
};

// "S5", "HT", "DA", "SJ" (small joker), "BJ" (big joker).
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

// Evaluates the case; nullopt with a message when it cannot be evaluated (a lead that no client
// would send, a selection not in the hand).
std::optional<Outcome> evaluate(const Case& c, std::string& error);

// The tool's output lines.
std::string formatOutcome(const Outcome& o);

}  // namespace rules
