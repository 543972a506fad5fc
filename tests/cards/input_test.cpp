// Card selection and play input on the control model.
#include <gtest/gtest.h>

#include <cmath>

#include "card_table.h"
#include "cards/hand_layout.h"
#include "cards/play_check.h"
#include "cards/trick_lead.h"

namespace {

using cardtest::CardTable;

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Presses at point (5, 5) inside the image through its own MouseDown, so the image's handler
// decides whether to raise, lower or play.
void click(CardTable& t, int index, int button) {
    auto& img = t.image(index);
    img.MouseDown(button, 0, 5, 5);
}

// A trick led by another seat with a single heart.
void heartLed(CardTable& t) {
    // Only bytes 17 to 19 are set, to 1, 1 and 4; every other byte of the recorded lead stays
    // zero.
    cards::Frame m{};
    m[17] = 1;
    m[18] = 1;
    m[19] = 4;
    cards::recordLead(t.st(), m);
}

TEST(CardClick, LeftClickRaisesByAFifthAndLowersBack) {
    CardTable t;
    t.deal("HA HK HQ");
    click(t, 1, ui::kLeftButton);
    // A raise lifts the image by a fifth of the 120-unit card height, so 535 − 24 = 511.
    EXPECT_DOUBLE_EQ(t.image(1).Top, 535 - 120 / 5.0);
    ASSERT_EQ(t.sounds().size(), 1u);
    EXPECT_TRUE(endsWith(t.sounds()[0], "common/pk/sys020.wav"));
    EXPECT_EQ(t.client.media.g_SoundFile, t.sounds()[0]);
    // Each event sound is played at volume 3000.
    EXPECT_EQ(t.volumes(), std::vector<int>{3000});
    click(t, 1, ui::kLeftButton);
    EXPECT_DOUBLE_EQ(t.image(1).Top, 535);
    ASSERT_EQ(t.sounds().size(), 2u);
    EXPECT_TRUE(endsWith(t.sounds()[1], "common/pk/sys030.wav"));
    // Any time, also outside the own turn; no sound without event sounds.
    t.client.media.g_bSoundEffect = false;
    click(t, 1, ui::kLeftButton);
    EXPECT_TRUE(t.raised(1));
    EXPECT_EQ(t.sounds().size(), 2u);
}

TEST(CardClick, ReducedScaleRaisesByAFifthOfTheScaledHeight) {
    // At scale 0.78125 the card height is 93.75, so the lift is 18.75 below g_CardTop.
    CardTable t(0.78125);
    t.deal("HA");
    click(t, 0, ui::kLeftButton);
    EXPECT_DOUBLE_EQ(t.image(0).Top, t.st().g_CardTop - 120 * 0.78125 / 5);
}

TEST(CardClick, ImagesOutsideTheHandIgnoreClicks) {
    CardTable t;
    t.deal("HA");
    // Image 5 lies beyond the single dealt card, so standing on the hand row does not make it
    // clickable.
    t.image(5).Top = 535;
    click(t, 5, ui::kLeftButton);
    EXPECT_EQ(t.image(5).Top, 535);
    EXPECT_TRUE(t.sounds().empty());
}

TEST(CardClick, RightClickPlaysOnlyInTurn) {
    CardTable t;
    t.trump(5, 8);
    t.deal("HA HK C3");
    heartLed(t);
    // Card 0 is HA, a heart that follows the heart lead, so it would pass once the turn opens.
    t.raise(0);
    t.client.protocol.link.g_bInRoom = true;
    t.client.table.g_TimeoutCount = 2;
    click(t, 0, ui::kRightButton);  // not the own turn
    EXPECT_TRUE(t.sent.empty());
    // Outside the turn the press leaves the run-out count alone.
    EXPECT_EQ(t.client.table.g_TimeoutCount, 2);

    t.openTurn(false);
    t.st().g_bPlayed = true;  // already played this turn: only the run-out count is cleared
    t.client.table.g_TimeoutCount = 2;
    t.client.table.F1_flag = true;
    click(t, 0, ui::kRightButton);
    EXPECT_TRUE(t.sent.empty());
    EXPECT_EQ(t.client.table.g_TimeoutCount, 0);
    // F1_flag survives a refused press and is cleared only when a play is actually sent, as the
    // last press shows.
    EXPECT_TRUE(t.client.table.F1_flag);

    t.st().g_bPlayed = false;
    click(t, 0, ui::kRightButton);
    ASSERT_EQ(t.sent.size(), 1u);
    EXPECT_FALSE(t.client.table.F1_flag);
}

TEST(TableClick, RightClickPlaysAndBuries) {
    CardTable t;
    t.trump(5, 8);
    t.deal("HA HK C3");
    heartLed(t);
    t.raise(1);
    t.openTurn(false);
    // The banker has still to bury; the press finds no eight cards raised and says so.
    t.st().g_bKittyCover = true;
    t.watchBuryNotice();
    t.client.MainForm().ImageGaiPai.Visible = true;
    t.client.MainForm().Pic1.MouseDown(ui::kRightButton, 0, 10, 10);
    // The single sent frame is the play of the raised card, and the bury step is still called
    // once.
    EXPECT_EQ(t.sent.size(), 1u);
    EXPECT_EQ(t.buryCalls(), 1);

    CardTable out;
    out.deal("HA");
    out.raise(0);
    out.openTurn(false);
    out.client.protocol.link.g_bInRoom = false;
    out.st().g_bKittyCover = true;
    out.watchBuryNotice();
    out.client.MainForm().ImageGaiPai.Visible = true;
    out.client.MainForm().Pic1.MouseDown(ui::kRightButton, 0, 10, 10);
    // Even after 2000 ms the press outside the room has sent nothing and called no bury.
    out.rt.advance(2000);
    EXPECT_TRUE(out.sent.empty());
    EXPECT_EQ(out.buryCalls(), 0);
}

TEST(TableClick, AnyClickPutsTheChatScoreAndHeroWindowsAway) {
    // Each button gets a fresh table, so nothing carries over between presses.
    for (int button : {ui::kLeftButton, ui::kRightButton, ui::kMiddleButton}) {
        CardTable t;
        t.deal("HA");
        auto& c = t.client;
        // Two shown, two never loaded yet.
        c.Talk().Show();
        c.Score().Show();
        // huifu and Hero are not loaded before the press; non-null pointers after it show that the
        // press loads them and leaves them hidden.
        ASSERT_FALSE(c.huifu.loaded());
        ASSERT_FALSE(c.Hero.loaded());
        c.MainForm().Pic1.MouseDown(button, 0, 10, 10);
        for (ui::Form* w : std::initializer_list<ui::Form*>{
                 c.huifu.ifLoaded(), c.Talk.ifLoaded(), c.Score.ifLoaded(), c.Hero.ifLoaded()}) {
            ASSERT_NE(w, nullptr) << button;
            EXPECT_FALSE(w->Visible) << button;
        }
    }
}

TEST(TableClick, Pic2PlaysOnlyWhileInTheRoom) {
    CardTable t;
    t.trump(5, 8);
    t.deal("HA HK C3");
    heartLed(t);
    t.raise(0);
    t.openTurn(false);
    // The same press on Pic2 is made first outside and then inside the room, with the raised heart
    // unchanged in between.
    t.client.protocol.link.g_bInRoom = false;
    t.client.MainForm().Pic2.MouseDown(ui::kRightButton, 0, 1, 1);
    EXPECT_TRUE(t.sent.empty());
    t.client.protocol.link.g_bInRoom = true;
    t.client.MainForm().Pic2.MouseDown(ui::kRightButton, 0, 1, 1);
    EXPECT_EQ(t.sent.size(), 1u);
}

TEST(HintButton, LowersRaisedCardsThenRaisesTheProposal) {
    CardTable t;
    t.trump(5, 8);
    t.deal("SA HA HT H4 C3");
    heartLed(t);
    t.openTurn(false);
    t.raise(0);
    // SA and C3 are raised so that the hint must lower them before raising its own proposal.
    t.raise(4);
    t.client.MainForm().Operation.Click(1);
    EXPECT_EQ(t.raisedCards(), "HA");
    // Slot 1 holds HA; its lift of 0.2 × 120 = 24 is the same as a click's.
    EXPECT_DOUBLE_EQ(t.slotImage(1).Top, 535 - 0.2 * 120);
    ASSERT_EQ(t.sounds().size(), 1u);
    EXPECT_TRUE(endsWith(t.sounds()[0], "common/pk/sys110.wav"));
    // Pressing again proposes the same cards.
    t.client.MainForm().Operation.Click(1);
    EXPECT_EQ(t.raisedCards(), "HA");
}

TEST(PlayButton, RefusedPlayKeepsTheSelectionAndSendsNothing) {
    CardTable t;
    t.trump(5, 8);
    t.deal("SA HA HT H4 C3");
    heartLed(t);
    t.openTurn(false);
    // C3 is not a heart although the hand holds hearts, so the check refuses it.
    t.raise(4);
    t.client.MainForm().Operation.Click(0);
    EXPECT_TRUE(t.sent.empty());
    auto& tishi = t.client.MainForm().lblTishi[1];
    EXPECT_TRUE(tishi.Visible);
    EXPECT_EQ(tishi.Caption, "出牌不符合规则！");
    EXPECT_EQ(t.raisedCards(), "C3");
    EXPECT_FALSE(t.st().g_bPlayed);
    EXPECT_EQ(t.st().custom[0].sum, 5);
    // The next press hides the refusal first.
    t.client.MainForm().Operation.Click(4);
    EXPECT_FALSE(tishi.Visible);
}

TEST(PlayButton, AcceptedPlayMovesTheCardsToTheOwnRow) {
    CardTable t;
    t.trump(5, 8);
    t.deal("SA HA HK HT H4 C3");
    t.openTurn(true);
    t.raise(1);
    t.raise(2);
    t.client.MainForm().Operation.Click(0);
    ASSERT_EQ(t.sent.size(), 1u);
    const cards::Frame& f = t.sent[0];
    // The frame carries 7 in byte 3, 1 in byte 6, and 2, the number of raised cards, in byte 15.
    EXPECT_EQ(f[3], 7);
    EXPECT_EQ(f[6], 1);
    EXPECT_EQ(f[15], 2);
    auto& form = t.client.MainForm();
    // Images 1 and 2 wait, hidden, in the own row.
    for (int i = 0; i < 2; ++i) {
        auto& img = t.image(1 + i);
        EXPECT_FALSE(img.Visible);
        EXPECT_EQ(img.Top, 380);
        // The own row starts at 500 and steps by 0.22 of the 90-unit card width, 19.8 per card.
        EXPECT_DOUBLE_EQ(img.Left, 500 + i * 0.22 * 90);
        EXPECT_EQ(t.st().OwnPlayed[i].ind, 1 + i);
        EXPECT_EQ(t.st().PlayedSlot[0][i], 1 + i);
    }
    EXPECT_EQ(t.st().OwnPlayedCount, 2);
    EXPECT_EQ(t.st().PlayedSlot[0][27], 2);
    EXPECT_EQ(t.handText(), "SA HT H4 C3");
    // The rest of the hand is laid out again and shown.
    auto& own = t.st().custom[0];
    // Slot 1 now points at image 3, because images 1 and 2 moved to the own row.
    EXPECT_EQ(own.card[1].ind, 3);
    for (int i = 0; i < own.sum; ++i) EXPECT_TRUE(t.slotImage(i).Visible);
    // (4 + 3) × 19.8 = 138.6 rounds to 139, so the row starts at (1024 − 139) / 2 = 442.5 and slot
    // 3 at 442.5 + 59.4.
    double W = std::nearbyint((4 + 3) * 90 * 0.22);
    EXPECT_DOUBLE_EQ(t.slotImage(0).Left, (1024 - W) / 2);
    EXPECT_DOUBLE_EQ(t.slotImage(3).Left, (1024 - W) / 2 + 3 * 19.8);
    // The turn is closed.
    EXPECT_TRUE(t.st().g_bPlayed);
    EXPECT_FALSE(t.st().g_bPlayOK);
    EXPECT_FALSE(t.client.cards.g_bMyTurn);
    EXPECT_FALSE(form.Operation[0].Visible);
    EXPECT_FALSE(form.Operation[1].Enabled);
    EXPECT_FALSE(form.Time_Img.Visible);
    // A second press in the same turn sends nothing.
    t.raise(0);
    // g_bPlayed is already set, so this press is refused before anything is sent.
    form.Operation.Click(0);
    EXPECT_EQ(t.sent.size(), 1u);
}

TEST(PlayButton, EmptySelectionDoesNothing) {
    CardTable t;
    t.deal("SA HA");
    t.openTurn(true);
    t.client.MainForm().Operation.Click(0);
    EXPECT_TRUE(t.sent.empty());
    EXPECT_FALSE(t.client.MainForm().lblTishi[1].Visible);
    EXPECT_FALSE(t.st().g_bPlayed);
}

TEST(PlayButton, HighServerIndexIsSentAsIs) {
    CardTable t;
    t.trump(5, 8);
    t.deal("SA HA");
    // Server index 200 is far above the dealt range but still fits in one byte, so it reaches byte
    // 22 unchanged.
    t.st().custom[0].card[1].value = rules::makeCard(14, 4, 200);
    t.openTurn(true);
    t.raise(1);
    t.client.MainForm().Operation.Click(0);
    ASSERT_EQ(t.sent.size(), 1u);
    EXPECT_EQ(t.sent[0][22], 200);
}

TEST(Buttons, NothingOutsideTheRoom) {
    CardTable t;
    t.deal("SA HA");
    t.openTurn(true);
    t.client.protocol.link.g_bInRoom = false;
    t.raise(0);
    // Outside the room neither the play button (0) nor lower-all (4) acts, and the raised card
    // stays up.
    t.client.MainForm().Operation.Click(0);
    t.client.MainForm().Operation.Click(4);
    EXPECT_TRUE(t.sent.empty());
    EXPECT_TRUE(t.raised(0));
}

TEST(Buttons, LowerAllOnlyDuringAHand) {
    CardTable t;
    t.deal("SA HA HK");
    t.client.protocol.link.g_bInRoom = true;
    t.raise(0);
    t.raise(2);
    // Before g_bPlaying is set, lower-all leaves both cards raised; once it is set, one press
    // lowers every card with no sound.
    t.client.MainForm().Operation.Click(4);
    EXPECT_EQ(t.raisedCards(), "SA HK");
    t.client.table.g_bPlaying = true;
    t.client.MainForm().Operation.Click(4);
    EXPECT_EQ(t.raisedCards(), "");
    EXPECT_TRUE(t.sounds().empty());
}

}  // namespace
