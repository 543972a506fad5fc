// Generated cases: for random hands and leads, the follow hint has as many cards as the lead
// and the play check accepts it (the automatic play of a run-out turn relies on both).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "rules/rule_rows.h"
#include "rules/sort.h"

namespace {

using cardtest::twoPacks;
using rulestool::CardSpec;

// The cards in the order the client holds them after the deal's two sorts.
std::vector<CardSpec> sorted(const std::vector<CardSpec>& cards, int rank, int trump) {
    rules::Trump t{rank, trump};
    std::vector<rules::CardValue> values;
    for (auto c : cards) values.push_back(rules::makeCard(c.face, c.suit, 0));
    std::vector<CardSpec> out;
    for (auto v : rules::sortbyval(t, rules::sortbyhs(t, values)))
        out.push_back({rules::pm(v), rules::hs(v)});
    return out;
}

// The sorts only reorder: the same cards come out as went in.
bool sameCards(std::vector<CardSpec> a, std::vector<CardSpec> b) {
    auto key = [](CardSpec c) { return c.face * 16 + c.suit; };
    auto less = [&](CardSpec x, CardSpec y) { return key(x) < key(y); };
    std::sort(a.begin(), a.end(), less);
    std::sort(b.begin(), b.end(), less);
    return a == b;
}

std::string describe(const rulestool::Case& c) {
    auto list = cardtest::cardsText;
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

bool isTrumpSpec(CardSpec c, int rank, int trump) {
    return c.face >= 15 || c.face == rank || c.suit == trump;
}

TEST(GeneratedCases, FollowHintIsAcceptedAndHasTheLeadsCount) {
    std::mt19937 rng(20261213);
    std::vector<CardSpec> deck = twoPacks();
    const int trumps[] = {0, 1, 2, 4, 8};
    int follows = 0;
    for (int round = 0; round < 800; ++round) {
        int rank = std::uniform_int_distribution<int>(2, 14)(rng);
        int trump = trumps[std::uniform_int_distribution<int>(0, 4)(rng)];
        std::shuffle(deck.begin(), deck.end(), rng);
        int m = std::uniform_int_distribution<int>(1, 25)(rng);
        // A deal skewed towards few suits gives long suits, pairs and tractors more often.
        std::vector<CardSpec> pool(deck.begin(), deck.end());
        if (round % 2 == 0) {
            int keep = trumps[1 + round / 2 % 4];
            std::stable_partition(pool.begin(), pool.end(), [&](CardSpec c) {
                return c.suit == keep || c.face >= 15 || c.face == rank;
            });
        }
        std::vector<CardSpec> leaderCards(pool.begin(), pool.begin() + m);
        std::vector<CardSpec> ownCards(pool.begin() + m, pool.begin() + 2 * m);
        auto leader = sorted(leaderCards, rank, trump);
        auto own = sorted(ownCards, rank, trump);
        ASSERT_TRUE(sameCards(leader, leaderCards));
        ASSERT_TRUE(sameCards(own, ownCards));

        // The lead: cards of one group (a suit, or the trumps) of the leader's hand.
        CardSpec pick = leader[std::uniform_int_distribution<int>(0, m - 1)(rng)];
        bool trumpLead = isTrumpSpec(pick, rank, trump);
        std::vector<CardSpec> group;
        for (auto c : leader)
            if (trumpLead ? isTrumpSpec(c, rank, trump)
                          : (!isTrumpSpec(c, rank, trump) && c.suit == pick.suit))
                group.push_back(c);
        std::vector<CardSpec> lead;
        int style = std::uniform_int_distribution<int>(0, 2)(rng);
        for (std::size_t i = 0; i < group.size(); ++i) {
            bool take =
                style == 0 ? true : std::bernoulli_distribution(style == 1 ? 0.7 : 0.3)(rng);
            if (take)
                lead.push_back(group[i]);
        }
        if (lead.empty())
            lead.push_back(group[0]);

        rulestool::Case c;
        c.rank = rank;
        c.trump = trump;
        c.hand = own;
        c.lead = lead;
        std::string error;
        auto hinted = rulestool::evaluate(c, error);
        ASSERT_TRUE(hinted) << error << "\n" << describe(c);
        ASSERT_EQ(hinted->hint.size(), lead.size()) << describe(c);
        c.select = hinted->hint;
        auto played = rulestool::evaluate(c, error);
        ASSERT_TRUE(played) << error << "\n" << describe(c);
        ASSERT_TRUE(played->accepted) << describe(c);
        ++follows;

        // The lead hint of the same hand is a play too.
        rulestool::Case leadCase = c;
        leadCase.lead.reset();
        leadCase.select.clear();
        auto leadHint = rulestool::evaluate(leadCase, error);
        ASSERT_TRUE(leadHint) << error;
        leadCase.select = leadHint->hint;
        auto leadPlay = rulestool::evaluate(leadCase, error);
        ASSERT_TRUE(leadPlay && leadPlay->accepted) << describe(leadCase);
    }
    EXPECT_EQ(follows, 800);
}

}  // namespace
