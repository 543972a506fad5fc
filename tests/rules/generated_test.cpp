// Generated cases: for random hands and leads, the follow hint has as many cards as the lead
// and the play check accepts it (the automatic play of a run-out turn relies on both).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "card_table.h"
#include "cards/hand_layout.h"

namespace {

using cardtest::CardTable;

// The cards in the order the client holds them after the deal's two sorts.
std::vector<rules::CardSpec> sorted(const std::vector<rules::CardSpec>& cards, int rank,
                                    int trump) {
    CardTable t;
    t.trump(rank, trump);
    // Dealt as values: in the notation the jack of spades and the small joker both read "SJ".
    std::vector<cards::CardValue> values;
    for (auto c : cards) values.push_back(cards::makeCard(c.face, c.suit, 0));
    t.deal(values);
    cards::sortbyhs(t.client, 0, static_cast<int>(cards.size()));
    cards::sortbyval(t.client, 0, static_cast<int>(cards.size()));
    std::vector<rules::CardSpec> out;
    for (int i = 0; i < t.st().custom[0].sum; ++i) {
        auto v = t.st().custom[0].card[i].value;
        out.push_back({cards::pm(v), cards::hs(v)});
    }
    return out;
}

// The sorts only reorder: the same cards come out as went in.
bool sameCards(std::vector<rules::CardSpec> a, std::vector<rules::CardSpec> b) {
    auto key = [](rules::CardSpec c) { return c.face * 16 + c.suit; };
    auto less = [&](rules::CardSpec x, rules::CardSpec y) { return key(x) < key(y); };
    std::sort(a.begin(), a.end(), less);
    std::sort(b.begin(), b.end(), less);
    return a == b;
}

std::string describe(const rules::Case& c) {
    auto list = [](const std::vector<rules::CardSpec>& v) {
        std::string s;
        for (auto x : v) cardtest::addWord(s, rules::cardText(x));
        return s;
    };
    std::string out = "rank ";
    out += std::to_string(c.rank);
    out += " trump ";
    out += std::to_string(c.trump);
    out += "\nhand: ";
    out += list(c.hand);
    out += "\nlead: ";
    out += c.lead ? list(*c.lead) : "-";
    out += "\nselect: ";
    out += list(c.select);
    return out;
}

bool isTrumpSpec(rules::CardSpec c, int rank, int trump) {
    return c.face >= 15 || c.face == rank || c.suit == trump;
}

TEST(GeneratedCases, FollowHintIsAcceptedAndHasTheLeadsCount) {
    std::mt19937 rng(20261213);
    std::vector<rules::CardSpec> deck;
    for (int copy = 0; copy < 2; ++copy) {
        for (int suit : {1, 2, 4, 8})
            for (int face = 2; face <= 14; ++face) deck.push_back({face, suit});
        deck.push_back({15, 0});
        deck.push_back({16, 0});
    }
    const int trumps[] = {0, 1, 2, 4, 8};
    int follows = 0;
    for (int round = 0; round < 800; ++round) {
        int rank = std::uniform_int_distribution<int>(2, 14)(rng);
        int trump = trumps[std::uniform_int_distribution<int>(0, 4)(rng)];
        std::shuffle(deck.begin(), deck.end(), rng);
        int m = std::uniform_int_distribution<int>(1, 25)(rng);
        // A deal skewed towards few suits gives long suits, pairs and tractors more often.
        std::vector<rules::CardSpec> pool(deck.begin(), deck.end());
        if (round % 2 == 0) {
            int keep = trumps[1 + round / 2 % 4];
            std::stable_partition(pool.begin(), pool.end(), [&](rules::CardSpec c) {
                return c.suit == keep || c.face >= 15 || c.face == rank;
            });
        }
        std::vector<rules::CardSpec> leaderCards(pool.begin(), pool.begin() + m);
        std::vector<rules::CardSpec> ownCards(pool.begin() + m, pool.begin() + 2 * m);
        auto leader = sorted(leaderCards, rank, trump);
        auto own = sorted(ownCards, rank, trump);
        ASSERT_TRUE(sameCards(leader, leaderCards));
        ASSERT_TRUE(sameCards(own, ownCards));

        // The lead: cards of one group (a suit, or the trumps) of the leader's hand.
        rules::CardSpec pick = leader[std::uniform_int_distribution<int>(0, m - 1)(rng)];
        bool trumpLead = isTrumpSpec(pick, rank, trump);
        std::vector<rules::CardSpec> group;
        for (auto c : leader)
            if (trumpLead ? isTrumpSpec(c, rank, trump)
                          : (!isTrumpSpec(c, rank, trump) && c.suit == pick.suit))
                group.push_back(c);
        std::vector<rules::CardSpec> lead;
        int style = std::uniform_int_distribution<int>(0, 2)(rng);
        for (std::size_t i = 0; i < group.size(); ++i) {
            bool take =
                style == 0 ? true : std::bernoulli_distribution(style == 1 ? 0.7 : 0.3)(rng);
            if (take)
                lead.push_back(group[i]);
        }
        if (lead.empty())
            lead.push_back(group[0]);

        rules::Case c;
        c.rank = rank;
        c.trump = trump;
        c.hand = own;
        c.lead = lead;
        std::string error;
        auto hinted = rules::evaluate(c, error);
        ASSERT_TRUE(hinted) << error << "\n" << describe(c);
        ASSERT_EQ(hinted->hint.size(), lead.size()) << describe(c);
        c.select = hinted->hint;
        auto played = rules::evaluate(c, error);
        ASSERT_TRUE(played) << error << "\n" << describe(c);
        ASSERT_TRUE(played->accepted) << describe(c);
        ++follows;

        // The lead hint of the same hand is a play too.
        rules::Case leadCase = c;
        leadCase.lead.reset();
        leadCase.select.clear();
        auto leadHint = rules::evaluate(leadCase, error);
        ASSERT_TRUE(leadHint) << error;
        leadCase.select = leadHint->hint;
        auto leadPlay = rules::evaluate(leadCase, error);
        ASSERT_TRUE(leadPlay && leadPlay->accepted) << describe(leadCase);
    }
    EXPECT_EQ(follows, 800);
}

}  // namespace
