// The speech bubbles: their shape from the picture, where they stand per seat and scale, and
// their fade on the virtual clock.
#include <gtest/gtest.h>

#include "chat_fixture.h"

namespace {

using namespace chattest;
using chat::SpeakBox;

// Adds helpers over ChatTest. make shows a seat's bubble and returns the box found for that seat.
// scale chooses between 1.0 and the factors for 800x600 over 1024x768. tick moves the virtual
// clock in 16 ms steps, one fade-timer interval each.
class Bubble : public ChatTest {
  protected:
    SpeakBox& make(int seat) {
        chat::ShowSpeakBox(c, seat);
        SpeakBox* box = chat::FindSpeakBox(c, seat);
        EXPECT_NE(box, nullptr);
        return *box;
    }
    void scale(double s) {
        // Any value other than 1.0 selects 800/1024 = 0.78125 and 600/768 = 0.78125, so the rows'
        // 0.78 only marks the scaled case.
        c.foundations.g_ScaleX = s == 1.0 ? 1.0 : 800.0 / 1024;
        c.foundations.g_ScaleY = s == 1.0 ? 1.0 : 600.0 / 768;
    }
    void tick(int n) { tc.rt.advance(16 * n); }
};

TEST_F(Bubble, RegionRuns) {
    constexpr std::uint32_t T = 0xE0E0E0, B = 0xFFFFFF, E = 0x000000;
    struct Row {
        const char* name;
        int w, h;
        std::vector<std::uint32_t> px;
        std::uint32_t trans;
        std::vector<ui::Rect> region;
    };
    const Row rows[] = {
        {"runs of each row",
         5,
         2,
         {T, B, B, T, T, B, T, B, T, T},
         0,
         {{1, 0, 2, 1}, {0, 1, 1, 1}, {2, 1, 1, 1}}},
        {"the last column never belongs", 4, 1, {T, B, B, B}, 0, {{1, 0, 2, 1}}},
        {"a run of the last column alone is empty", 3, 1, {T, T, B}, 0, {}},
        {"the top-left colour is clear everywhere",
         4,
         2,
         {B, E, B, E, E, B, E, E},
         0,
         {{1, 0, 1, 1}, {0, 1, 1, 1}, {2, 1, 1, 1}}},
        {"a colour given is the clear one", 4, 1, {T, B, E, E}, B, {{0, 0, 1, 1}, {2, 0, 1, 1}}},
        {"pixels that do not fill the size give nothing", 3, 2, {T, B}, 0, {}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(chat::RegionFromPixels(row.w, row.h, row.px, row.trans), row.region) << row.name;
}

TEST_F(Bubble, AWindowPerSeatShapedByItsPicture) {
    // Each seat's region has one run per row except two rows at the top and bottom. For seat 0 at
    // 174x92 that is 88 runs, the first {2,2,170,1}.
    const int sizes[4][2] = {{174, 92}, {198, 92}, {208, 104}, {208, 104}};
    for (int seat = 0; seat < 4; ++seat) {
        SpeakBox& box = make(seat);
        EXPECT_EQ(box.Tag, std::to_string(seat) + "speak");
        EXPECT_EQ(box.Caption, "speakbox");
        EXPECT_EQ(box.Width, sizes[seat][0]);
        EXPECT_EQ(box.Height, sizes[seat][1]);
        EXPECT_EQ(box.picture().width, sizes[seat][0]);
        EXPECT_TRUE(box.Visible);
        EXPECT_TRUE(box.TopMost);
        EXPECT_EQ(box.labPhrase.Caption, "  ");
        // The body of the test bubble lies two pixels in from every edge.
        const auto& region = box.Region.get();
        ASSERT_EQ(region.size(), static_cast<std::size_t>(sizes[seat][1] - 4));
        EXPECT_EQ(region[0], (ui::Rect{2, 2, static_cast<double>(sizes[seat][0] - 4), 1}));
    }
    // Showing seat 2 again reuses its existing box, so the count stays 4.
    chat::ShowSpeakBox(c, 2);
    EXPECT_EQ(c.chat.speakBoxes.size(), 4u) << "a seat never gets a second bubble";
}

TEST_F(Bubble, AnUnreadablePictureLeavesTheWindowUnshaped) {
    // A bare GIF header gives the size but no pixels, so the region is empty, as in the
    // short-pixel case of RegionRuns.
    tc.resources.add("GIF", chat::kSpeakBoxPicture + 1, fakes::gifHeader(198, 92));
    SpeakBox& box = make(1);
    EXPECT_EQ(box.Width, 198);
    EXPECT_TRUE(box.Region->empty());
}

// Seats 0 and 1 park left of the screen by their own width, and seats 2 and 3 park above it by
// their height. Parked offsets are not scaled. Shown offsets from the main window are scaled: seat
// 1 at 0.78 stands at 100 + 70 × 0.78125 = 154.6875.
TEST_F(Bubble, ParkedAtCreationAndShownBesideTheSeat) {
    struct Row {
        double scale;
        int seat;
        double parkLeft, parkTop;  // the main window stands at (100, 50)
        double shownLeft, shownTop;
        double labelLeft, labelTop;
    };
    const double s = 800.0 / 1024, v = 600.0 / 768;
    const Row rows[] = {
        {1.0, 0, -174, 50 + 570, 100 + 100, 50 + 570, 260 / 15.0, 12},
        {1.0, 1, -198, 50 + 200, 100 + 70, 50 + 200, 38, 350 / 15.0},
        {1.0, 2, 100 + 410, -104, 100 + 410, 50 + 70, 30, 620 / 15.0},
        {1.0, 3, 100 + 760, -104, 100 + 760, 50 + 200, 18, 470 / 15.0},
        {0.78, 0, -174, 50 + 570, 100 + 100 * s, 50 + 570 * v, 260 / 15.0 * s, 12 * v},
        {0.78, 1, -198, 50 + 200, 100 + 70 * s, 50 + 200 * v, 620 / 15.0 * s, 355 / 15.0 * v},
        {0.78, 2, 100 + 410, -104, 100 + 410 * s, 50 + 70 * v, 30 * s, 645 / 15.0 * v},
        {0.78, 3, 100 + 760, -104, 100 + 760 * s, 50 + 200 * v, 18 * s, 485 / 15.0 * v},
    };
    for (const Row& row : rows) {
        // Each row unloads first so make builds a fresh box under the row's scale, since a seat
        // keeps its existing bubble.
        chat::UnloadSpeechBubbles(c);
        scale(row.scale);
        SpeakBox& box = make(row.seat);
        const std::string name = std::to_string(row.scale) + " seat " + std::to_string(row.seat);
        EXPECT_DOUBLE_EQ(box.Left, row.parkLeft) << name;
        EXPECT_DOUBLE_EQ(box.Top, row.parkTop) << name;
        EXPECT_DOUBLE_EQ(box.labPhrase.Left, row.labelLeft) << name;
        EXPECT_DOUBLE_EQ(box.labPhrase.Top, row.labelTop) << name;
        EXPECT_DOUBLE_EQ(box.labPhrase.Width, 140) << name;
        chat::showMe(c, box, row.seat, "你好", 210, 8, 4, 2000);
        EXPECT_DOUBLE_EQ(box.Left, row.shownLeft) << name;
        EXPECT_DOUBLE_EQ(box.Top, row.shownTop) << name;
        EXPECT_EQ(box.labPhrase.Caption, "你好") << name;
    }
}

TEST_F(Bubble, ASeatOutsideTheTableLeavesTheWindowWhereItStands) {
    SpeakBox& box = make(1);
    box.Move(5, 6);
    chat::showMe(c, box, 7, "x", 210, 8, 4, 2000);
    EXPECT_EQ(box.Left, 5);
    EXPECT_EQ(box.Top, 6);
    EXPECT_EQ(box.labPhrase.Caption, "x");
}

// The traced fade runs as follows. Tick 1 gives 8, rising by 8 to 208 at tick 26, where another
// step would pass 210. It holds through tick 276, then falls by 4 from 210: 206 at tick 277 and 2
// at tick 328. At tick 329 the next value would be negative, so opacity stays 2, the box goes to
// -2 × Width, the caption clears and the timer stops.
TEST_F(Bubble, FadesInHoldsAndFadesOutOnSixteenMillisecondTicks) {
    SpeakBox& box = make(2);
    const int parked = static_cast<int>(box.Left);
    chat::showMe(c, box, 2, "走吧", 210, 8, 4, 2000);
    const double shownLeft = box.Left;
    EXPECT_EQ(box.tmrFadeIn.Interval(), 16);
    tick(1);
    EXPECT_EQ(box.Alpha, 8);
    tick(25);
    EXPECT_EQ(box.Alpha, 208);
    tick(250);
    EXPECT_EQ(box.Alpha, 208) << "ticks 27 to 276 hold";
    tick(1);
    EXPECT_EQ(box.Alpha, 206);
    tick(51);
    EXPECT_EQ(box.Alpha, 2);
    EXPECT_EQ(box.Left, shownLeft);
    EXPECT_EQ(box.labPhrase.Caption, "走吧");
    tick(1);
    EXPECT_EQ(box.Alpha, 2) << "an opacity below 0 is not applied";
    EXPECT_EQ(box.Left, -2 * box.Width) << "moved off the screen at tick 329";
    EXPECT_EQ(box.labPhrase.Caption, "");
    EXPECT_FALSE(box.tmrFadeIn.Enabled());
    EXPECT_NE(parked, box.Left);
}

TEST_F(Bubble, APhraseDuringAFadeStartsItAgain) {
    SpeakBox& box = make(1);
    chat::showMe(c, box, 1, "一", 210, 8, 4, 2000);
    tick(300);
    // Tick 300 is the 24th fade-out step from 210, giving 114.
    EXPECT_EQ(box.Alpha, 210 - 4 * 24);
    // A new phrase mid-fade restarts at the first fade-in step.
    chat::showMe(c, box, 1, "二", 210, 8, 4, 2000);
    tick(1);
    EXPECT_EQ(box.Alpha, 8);
    EXPECT_EQ(box.labPhrase.Caption, "二");
}

TEST_F(Bubble, HiddenWithTheMainWindowAndResetWhenItComesBack) {
    SpeakBox& a = make(0);
    SpeakBox& b = make(3);
    chat::showMe(c, a, 0, "x", 210, 8, 4, 2000);
    tick(30);
    // Hiding leaves the timer running. The later reset stops it, zeroes opacity and keeps the box
    // hidden and topmost.
    chat::HideSpeakBoxes(c);
    EXPECT_FALSE(a.Visible);
    EXPECT_FALSE(b.Visible);
    EXPECT_TRUE(a.tmrFadeIn.Enabled()) << "minimised, the fade goes on unseen";
    chat::ResetSpeakBoxes(c);
    EXPECT_FALSE(a.tmrFadeIn.Enabled());
    EXPECT_EQ(a.Alpha, 0);
    EXPECT_FALSE(a.Visible);
    EXPECT_TRUE(a.TopMost);
}

TEST_F(Bubble, LeavingTheTableUnloadsThem) {
    make(0);
    make(1);
    const std::size_t forms = c.desktop.forms().size();
    chat::UnloadSpeechBubbles(c);
    EXPECT_TRUE(c.chat.speakBoxes.empty());
    // Both bubble windows leave the desktop's form list.
    EXPECT_EQ(c.desktop.forms().size(), forms - 2);
    make(1);
    EXPECT_EQ(c.chat.speakBoxes.size(), 1u) << "the next phrase makes it again";
}

TEST_F(Bubble, SetTranslucentTakesOnlyOpacities) {
    SpeakBox& box = make(0);
    // Opacities outside 0 to 255 still return true and apply 255.
    for (int a : {-1, 256, 300}) {
        EXPECT_TRUE(chat::SetTranslucent(box, a));
        EXPECT_EQ(box.Alpha, 255) << a;
    }
    chat::SetTranslucent(box, 0);
    EXPECT_EQ(box.Alpha, 0);
    chat::SetTopmost(box, false);
    EXPECT_FALSE(box.TopMost);
}

}  // namespace
