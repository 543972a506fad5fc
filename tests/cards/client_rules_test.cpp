// The client's hint and play button apply the rules' answers: for seeded random hands and leads,
// the cards the hint raises and the frame the play button queues are the rules harness's.
#include <gtest/gtest.h>

#include <random>

#include "card_table.h"
#include "cards/hint.h"
#include "cards/play_check.h"
#include "cards/trick_lead.h"
#include "rules/hint.h"

namespace {

using cardtest::CardTable;
using cardtest::twoPacks;
using rulestool::CardSpec;

// A table dealt the case's hand, with the case's lead recorded when it has one.
void prepare(CardTable& t, const rulestool::Case& c) {
    t.trump(c.rank, c.trump);
    std::vector<cards::CardValue> values;
    for (std::size_t i = 0; i < c.hand.size(); ++i)
        values.push_back(rules::makeCard(c.hand[i].face, c.hand[i].suit, static_cast<int>(i)));
    t.deal(values);
    t.openTurn(!c.lead);
    if (auto frame = rulestool::leadFrame(c))
        cards::recordLead(t.st(), *frame);
}

TEST(ClientRules, HintAndPlayButtonApplyTheRules) {
    std::mt19937 rng(7310);
    std::vector<CardSpec> deck = twoPacks();
    const int trumps[] = {0, 1, 2, 4, 8};
    int checked = 0;
    for (int round = 0; round < 60; ++round) {
        std::shuffle(deck.begin(), deck.end(), rng);
        rulestool::Case c;
        c.rank = std::uniform_int_distribution<int>(2, 14)(rng);
        c.trump = trumps[std::uniform_int_distribution<int>(0, 4)(rng)];
        int m = std::uniform_int_distribution<int>(1, 12)(rng);
        c.hand.assign(deck.begin(), deck.begin() + m);
        if (round % 3 != 0) {
            // A lead of the next cards of the deck; one no client would send is passed over.
            int led = std::uniform_int_distribution<int>(1, m)(rng);
            c.lead = std::vector<CardSpec>(deck.begin() + m, deck.begin() + m + led);
            if (!rulestool::leadFrame(c))
                c.lead = std::vector<CardSpec>{deck[static_cast<std::size_t>(m)]};
        }
        // The hint's cards, then any cards of the same count.
        rulestool::Outcome hinted = cardtest::evaluate(c);
        std::vector<std::vector<CardSpec>> selections{hinted.hint, {}};
        for (const CardSpec& s : c.hand)
            if (selections[1].size() < hinted.hint.size() && std::bernoulli_distribution(0.5)(rng))
                selections[1].push_back(s);
        SCOPED_TRACE(testing::Message()
                     << "round " << round << ": hand " << cardtest::cardsText(c.hand) << ", lead "
                     << (c.lead ? cardtest::cardsText(*c.lead) : "-"));

        CardTable hint;
        prepare(hint, c);
        if (c.lead)
            cards::YaPaiTishi(hint.client);
        else
            cards::ChuPaiTishi(hint.client);
        EXPECT_EQ(hint.raisedCards(), cardtest::cardsText(hinted.hint));

        // With a card already up, the follow hint raises the rules' proposal around it.
        if (c.lead) {
            CardTable up;
            prepare(up, c);
            int first = std::uniform_int_distribution<int>(0, m - 1)(rng);
            up.raise(first);
            std::vector<rules::Slot> slots(c.hand.size(), rules::Slot::Down);
            slots[static_cast<std::size_t>(first)] = rules::Slot::Up;
            std::vector<bool> expected(c.hand.size(), false);
            expected[static_cast<std::size_t>(first)] = true;
            for (int slot : rules::YaPaiTishi(up.st().trump(), up.st().lead, up.values(), slots))
                expected[static_cast<std::size_t>(slot)] = true;
            std::string text;
            for (std::size_t i = 0; i < c.hand.size(); ++i)
                if (expected[i])
                    cardtest::addWord(text, rulestool::cardText(c.hand[i]));
            cards::YaPaiTishi(up.client);
            EXPECT_EQ(up.raisedCards(), text);
        }

        for (const auto& sel : selections) {
            c.select = sel;
            rulestool::Outcome expected = cardtest::evaluate(c);
            CardTable t;
            prepare(t, c);
            std::vector<bool> used(c.hand.size(), false);
            for (const CardSpec& s : sel)
                for (std::size_t i = 0; i < c.hand.size(); ++i)
                    if (!used[i] && c.hand[i] == s) {
                        used[i] = true;
                        t.raise(static_cast<int>(i));
                        break;
                    }
            t.client.MainForm().Operation.Click(0);
            ASSERT_EQ(t.sent.size(), expected.accepted ? 1u : 0u) << cardtest::cardsText(sel);
            if (expected.accepted) {
                std::vector<std::uint8_t> bytes(
                    t.sent[0].begin() + 15,
                    t.sent[0].begin() + 15 + static_cast<long>(expected.frame.size()));
                EXPECT_EQ(cardtest::hex(bytes), cardtest::hex(expected.frame));
            }
            ++checked;
        }
    }
    EXPECT_EQ(checked, 120);
}

}  // namespace
