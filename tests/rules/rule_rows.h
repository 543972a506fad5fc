// Shared by the rules and the card tests: cards in the tool's notation, and rule cases given as
// the tool's arguments, evaluated with the rules harness.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "rules/card.h"
#include "tools/rules/rules_harness.h"

namespace cardtest {

inline rules::CardValue card(const std::string& text, int index = 0) {
    auto c = rulestool::parseCard(text);
    if (!c)
        throw std::invalid_argument(std::string("bad card ").append(text));
    return rules::makeCard(c->face, c->suit, index);
}

// Cards in notation, server indexes from `firstIndex` on.
inline std::vector<rules::CardValue> hand(const std::string& text, int firstIndex = 0) {
    auto list = rulestool::parseCards(text);
    if (!list)
        throw std::invalid_argument(std::string("bad cards ").append(text));
    std::vector<rules::CardValue> out;
    for (auto c : *list) out.push_back(rules::makeCard(c.face, c.suit, firstIndex++));
    return out;
}

inline std::string text(rules::CardValue v) {
    return rulestool::cardText({rules::pm(v), rules::hs(v)});
}

// Appends a word to a blank-separated list.
inline void addWord(std::string& list, const std::string& word) {
    if (!list.empty())
        list += ' ';
    list += word;
}

inline std::string cardsText(const std::vector<rulestool::CardSpec>& cards) {
    std::string s;
    for (auto c : cards) addWord(s, rulestool::cardText(c));
    return s;
}

// Bytes in hex, blank-separated.
// The two packs of the game: every card twice, the jokers among them.
inline std::vector<rulestool::CardSpec> twoPacks() {
    std::vector<rulestool::CardSpec> deck;
    for (int copy = 0; copy < 2; ++copy) {
        for (int suit : {1, 2, 4, 8})
            for (int face = 2; face <= 14; ++face) deck.push_back({face, suit});
        deck.push_back({15, 0});
        deck.push_back({16, 0});
    }
    return deck;
}

inline std::string hex(const std::vector<std::uint8_t>& bytes) {
    std::string s;
    char buf[4];
    for (auto b : bytes) {
        std::snprintf(buf, sizeof buf, "%s%02x", s.empty() ? "" : " ", b);
        s += buf;
    }
    return s;
}

// A case as the tool's options: rank and trump as the tool reads them ("5", "S"), the cards in
// notation; no lead (nullptr) when the player leads.
inline rulestool::Case ruleCase(const char* rank, const char* trump, const char* handText,
                                const char* select, const char* lead) {
    std::vector<std::string> args{"--rank", rank, "--trump", trump, "--hand", handText};
    if (select)
        args.insert(args.end(), {"--select", select});
    if (lead)
        args.insert(args.end(), {"--lead", lead});
    std::string error;
    auto c = rulestool::parseArgs(args, error);
    EXPECT_TRUE(c) << error;
    return c.value_or(rulestool::Case{});
}

inline rulestool::Outcome evaluate(const rulestool::Case& c) {
    std::string error;
    auto o = rulestool::evaluate(c, error);
    EXPECT_TRUE(o) << error;
    return o.value_or(rulestool::Outcome{});
}

// A test name from a row's description: anything but letters and digits becomes '_'.
struct RowName {
    template <typename Info>
    std::string operator()(const Info& info) const {
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    }
};

}  // namespace cardtest
