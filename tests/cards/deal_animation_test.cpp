// The dealt hand and its animation on the virtual clock: the cards stored at once, laid one by
// one from 550 ms after the deal, re-sorted after every third, stopped by a clear.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "cards/dealt_hand.h"
#include "declare_table.h"
#include "rules/sort.h"

namespace {

using cards::CardValue;
using cardtest::DeclareTable;
using cardtest::hand;

// 25 different cards, none of the trump rank 7, out of order.
const char* kDealt = "D3 S5 H9 C4 SA DK H2 C8 S3 HT DJ CQ S9 H4 D8 CA ST H5 DQ C2 SK HJ D6 C9 S2";

cards::Frame dealFrame(const std::vector<CardValue>& cards, int count = -1) {
    cards::Frame f{};
    f[3] = 1;
    f[8] = static_cast<std::uint8_t>(count < 0 ? static_cast<int>(cards.size()) : count);
    for (std::size_t i = 0; i < cards.size() && 16 + 4 * i + 3 < f.size(); ++i)
        for (std::size_t b = 0; b < 4; ++b)
            f[16 + 4 * i + b] = static_cast<std::uint8_t>(cards[i] >> (8 * b));
    return f;
}

struct DealTable : DeclareTable {
    std::int64_t t0 = 0;
    DealTable() {
        trump(7, 0);
        st().g_bDealing = true;
    }
    void deal(const std::vector<CardValue>& cards, int count = -1) {
        t0 = rt.nowMs();
        cards::JiePai(client, dealFrame(cards, count));
    }
    // Runs fn when the virtual clock reaches t0 + ms, during the animation's waits.
    void at(std::int64_t ms, std::function<void()> fn) { rt.at(t0 + ms, std::move(fn)); }
    int shown() {
        int n = 0;
        for (int i = 0; i <= 32; ++i)
            if (image(i).Visible)
                ++n;
        return n;
    }
    std::vector<CardValue> firstValues(int n) {
        std::vector<CardValue> out;
        for (int i = 0; i < n; ++i) out.push_back(st().custom[0].card[i].value);
        return out;
    }
};

TEST(JiePai, StoresTheHandAtOnceAndArmsTheTimer) {
    DealTable t;
    const auto dealt = hand(kDealt, 100);
    t.deal(dealt);
    auto& own = t.st().custom[0];
    EXPECT_EQ(own.sum, 25);
    EXPECT_EQ(t.values(), dealt);
    for (int s = 0; s <= 3; ++s) {
        EXPECT_EQ(t.st().custom[s].card[24].ind, 24) << s;
        EXPECT_EQ(t.st().custom[s].sum, 25) << s;
    }
    EXPECT_EQ(t.shown(), 0);
    EXPECT_TRUE(t.client.MainForm().tmrJiePai.Enabled());
    EXPECT_EQ(t.client.MainForm().tmrJiePai.Interval(), 350);
}

TEST(JiePai, MoreCardsThanAHandHoldsStoresNothing) {
    DealTable t;
    t.deal(hand(kDealt), 34);
    EXPECT_EQ(t.st().custom[0].sum, 0);
    EXPECT_FALSE(t.client.MainForm().tmrJiePai.Enabled());
}

TEST(DealAnimation, CardsComeEvery200msAndAreSortedAfterEveryThird) {
    DealTable t;
    const auto dealt = hand(kDealt);
    t.deal(dealt);
    std::vector<int> shownAt;
    t.at(545, [&] { shownAt.push_back(t.shown()); });
    t.at(555, [&] { shownAt.push_back(t.shown()); });
    // Midway between cards m and m + 1: m cards shown; the first m are sorted by suit when m is
    // a multiple of 3, the cards after the last multiple of 3 still in dealt order.
    for (int m = 1; m <= 24; ++m) {
        t.at(350 + 200 * m + 100, [&t, &dealt, m] {
            EXPECT_EQ(t.shown(), m) << m;
            const int s = m / 3 * 3;
            std::vector<CardValue> expected =
                rules::sortbyhs(rules::Trump{7, 0}, std::span(dealt).first(s));
            expected.insert(expected.end(), dealt.begin() + s, dealt.begin() + m);
            EXPECT_EQ(t.firstValues(m), expected) << m;
            EXPECT_TRUE(t.st().g_bDealing) << m;
        });
    }
    t.rt.advance(6000);
    EXPECT_EQ(shownAt, (std::vector<int>{0, 1}));
    EXPECT_EQ(t.shown(), 25);
    EXPECT_EQ(t.values(), rules::sortbyhs(rules::Trump{7, 0}, dealt));
    EXPECT_FALSE(t.st().g_bDealing);
    EXPECT_TRUE(t.client.cards.countdown.g_bDeclareCountdown);
    EXPECT_EQ(t.st().g_DealCount, 25);
    for (int i = 0; i < 25; ++i) EXPECT_TRUE(t.image(i).Enabled) << i;
    // The cards stand in the dealt row, 0.22 of a card apart from the deal's left.
    EXPECT_DOUBLE_EQ(t.image(0).Left, 220);
    EXPECT_DOUBLE_EQ(t.image(24).Left, 220 + 24 * 0.22 * 90);
    EXPECT_DOUBLE_EQ(t.image(24).Top, 535);
    EXPECT_FALSE(t.client.MainForm().tmrJiePai.Enabled());
}

TEST(DealAnimation, OffersDeclarationsAsTheCardsAppear) {
    DealTable t;
    auto dealt = hand(kDealt);
    dealt[0] = cardtest::card("H7");
    dealt[4] = cardtest::card("H7", 1);
    t.deal(dealt);
    t.at(100, [&] { EXPECT_EQ(t.offered(), ""); });
    t.at(600, [&] {
        EXPECT_EQ(t.offered(), "1:1");
        for (int i = 0; i <= 4; ++i) EXPECT_TRUE(t.button(i).Visible) << i;
    });
    t.at(350 + 5 * 200 + 100, [&] { EXPECT_EQ(t.offered(), "1:2"); });
    t.rt.advance(6000);
    EXPECT_EQ(t.offered(), "1:2");
}

TEST(DealAnimation, AClearStopsItAtTheNextCard) {
    DealTable t;
    t.deal(hand(kDealt));
    t.at(1000, [&] { cards::ClearCards(t.client); });
    t.rt.advance(1200);
    EXPECT_EQ(t.rt.nowMs() - t.t0, 1200);  // the animation ended inside the 1200 ms
    EXPECT_EQ(t.shown(), 3);
    EXPECT_EQ(t.st().g_DealCount, 3);
    EXPECT_FALSE(t.st().g_bDealing);
    EXPECT_EQ(t.st().custom[0].sum, 0);
    for (int i = 0; i <= 4; ++i) {
        EXPECT_TRUE(t.button(i).Visible) << i;
        EXPECT_FALSE(t.button(i).Enabled) << i;
        EXPECT_EQ(t.button(i).pictureNumber(), 908 - 2 * i) << i;
    }
}

TEST(DealAnimation, AShortDealLaysOnlyItsCards) {
    DealTable t;
    const auto dealt = hand("S5 H9 C4 SA DK H2 C8 S3 HT DJ");
    t.deal(dealt);
    t.rt.advance(350 + 10 * 200 + 10);
    EXPECT_FALSE(t.st().g_bDealing);
    EXPECT_EQ(t.shown(), 10);
    EXPECT_EQ(t.values(), rules::sortbyhs(rules::Trump{7, 0}, dealt));
    for (int s = 1; s <= 3; ++s) EXPECT_EQ(t.st().custom[s].sum, 10) << s;
}

TEST(DealAnimation, TheKittyInTheMiddleIsSortedInAtTheEnd) {
    DealTable t;
    const auto dealt = hand(kDealt);
    const auto kitty = hand("H7 S7 BJ LJ HA H3 D5 C5", 60);
    t.deal(dealt);
    t.at(2000, [&] {
        auto& own = t.st().custom[0];
        for (int k = 0; k < 8; ++k) {
            own.card[25 + k].value = kitty[static_cast<std::size_t>(k)];
            own.card[25 + k].ind = static_cast<std::int16_t>(25 + k);
        }
        own.sum = 33;
        t.st().g_zhuhuase = 4;
        t.st().g_bKittyPhase = true;
    });
    t.rt.advance(6000);
    EXPECT_EQ(t.st().g_DealCount, 25);  // the animation lays the dealt 25 only
    std::vector<CardValue> all = dealt;
    all.insert(all.end(), kitty.begin(), kitty.end());
    const rules::Trump trump{7, 4};
    EXPECT_EQ(t.values(), rules::sortbyval(trump, rules::sortbyhs(trump, all)));
    EXPECT_EQ(t.shown(), 33);
    // Laid out as one row: the first card left of where the deal began.
    EXPECT_LT(t.slotImage(0).Left, 220);
}

}  // namespace
