/*
 * Tests picture header sniffing, how an image sizes itself to its picture, hit testing among
 * windowed and lightweight controls, control-array loading, lazy form slots, timers and canvas
 * painting. The timers run on platform::VirtualRuntime, whose advance, at and pump drive every
 * tick in a fixed order, so expectations can name exact millisecond times. Test pictures are built
 * from fakes::gifHeader bytes of a chosen size.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/virtual_runtime.h"
#include "support/pictures.h"
#include "ui/control_array.h"
#include "ui/form.h"
#include "ui/picture.h"
#include "ui/timer.h"

namespace {

// A shorter local name for the helper that builds GIF header bytes of a given width and height.
constexpr auto gifOfSize = fakes::gifHeader;

}  // namespace

// Each format's header gets just enough bytes to be read. A three-byte "GIF" is too short and
// yields no result.
TEST(Picture, ReadsSizesFromHeaders) {
    auto gif = ui::sniffPicture(gifOfSize(92, 122).data(), 13);
    ASSERT_TRUE(gif);
    EXPECT_EQ(gif->format, ui::PictureFormat::Gif);
    EXPECT_EQ(gif->width, 92);
    EXPECT_EQ(gif->height, 122);
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13,
                                     'I',  'H', 'D', 'R', 0,    0,    1,    0,    0, 0, 0, 64};
    auto p = ui::sniffPicture(png.data(), png.size());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->format, ui::PictureFormat::Png);
    EXPECT_EQ(p->width, 256);
    EXPECT_EQ(p->height, 64);
    std::vector<std::uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 4,  0, 0,  0xFF,
                                      0xC0, 0,    11,   8,    0, 30, 0, 40, 3};
    auto j = ui::sniffPicture(jpeg.data(), jpeg.size());
    ASSERT_TRUE(j);
    EXPECT_EQ(j->width, 40);
    EXPECT_EQ(j->height, 30);
    std::vector<std::uint8_t> bmp(26, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    bmp[18] = 7;
    bmp[22] = 0xFB;  // -5: a top-down bitmap
    bmp[23] = bmp[24] = bmp[25] = 0xFF;
    // The expected height 5 shows that a negative header height is reported by its magnitude.
    auto b = ui::sniffPicture(bmp.data(), bmp.size());
    ASSERT_TRUE(b);
    EXPECT_EQ(b->width, 7);
    EXPECT_EQ(b->height, 5);
    std::vector<std::uint8_t> junk = {'G', 'I', 'F'};
    EXPECT_FALSE(ui::sniffPicture(junk.data(), junk.size()));
}

// With Stretch the image keeps its own 10 x 10 and only records the number passed to
// pictureFromBytes. Without Stretch it takes the picture's 72 x 95.
TEST(Image, TakesThePictureSizeUnlessStretched) {
    ui::Image img;
    img.Width = 10;
    img.Height = 10;
    img.Stretch = true;
    img.setPicture(ui::pictureFromBytes(gifOfSize(92, 122), 3));
    EXPECT_EQ(img.Width, 10);
    EXPECT_EQ(img.pictureNumber(), 3);
    img.Stretch = false;
    img.setPicture(ui::pictureFromBytes(gifOfSize(72, 95), 303));
    EXPECT_EQ(img.Width, 72);
    EXPECT_EQ(img.Height, 95);
}

// A windowed control wins over lightweight ones at the same point even though it was added first,
// so it lies behind them. Among lightweight controls the frontmost wins. Hidden and disabled
// controls are skipped, and a point outside every control gives nullptr.
TEST(Container, HitTestPrefersWindowedThenFrontmost) {
    ui::Desktop desk;
    ui::Form form(desk, "F");
    ui::PictureBox box("box");
    ui::Image back("back"), front("front");
    ui::ListBox list("list");
    for (ui::Control* c : std::initializer_list<ui::Control*>{&box, &back, &front, &list}) {
        c->Move(0, 0, 100, 100);
    }
    form.add(list);  // windowed, added first
    form.add(back);
    form.add(front);
    EXPECT_EQ(form.hitTest(5, 5), &list);
    list.Visible = false;
    EXPECT_EQ(form.hitTest(5, 5), &front);
    // ZOrder(0) brings back in front of front, so back now wins the hit test.
    back.ZOrder(0);
    EXPECT_EQ(form.hitTest(5, 5), &back);
    back.Enabled = false;
    EXPECT_EQ(form.hitTest(5, 5), &front);
    EXPECT_EQ(form.hitTest(150, 5), nullptr);

    // Nested containers are searched in their own coordinates.
    form.add(box);
    box.Move(200, 200, 100, 100);
    ui::Image inner("inner");
    inner.Move(10, 10, 20, 20);
    box.add(inner);
    // Form point 215,215 is 15,15 in the box, inside inner at 10..30. Point 250,250 is 50,50 in
    // the box, outside inner, so the box itself is hit.
    EXPECT_EQ(form.hitTest(215, 215), &inner);
    EXPECT_EQ(form.hitTest(250, 250), &box);
}

// load(7) works without indices 1 to 6, and each loaded element adds one child to the form. The
// element's Click reaches the array's handler with its Index. After unload, operator[] throws
// std::out_of_range.
TEST(ControlArray, LoadCopiesElementZeroHiddenAndPassesTheIndex) {
    ui::Desktop desk;
    ui::Form form(desk, "F");
    ui::ControlArray<ui::Image> cards(form, "cards");
    cards[0].Move(5, 6, 90, 120);
    cards[0].Stretch = true;
    int clicked = -1;
    cards.Click = [&](int i) { clicked = i; };
    auto& c7 = cards.load(7);
    EXPECT_FALSE(c7.Visible);
    EXPECT_TRUE(c7.Stretch);
    EXPECT_EQ(c7.Width, 90);
    EXPECT_EQ(c7.Index, 7);
    c7.Click();
    EXPECT_EQ(clicked, 7);
    EXPECT_EQ(form.children().size(), 2u);
    cards.unload(7);
    EXPECT_FALSE(cards.exists(7));
    EXPECT_EQ(form.children().size(), 1u);
    EXPECT_THROW(cards[7], std::out_of_range);
}

// slot() builds the form through the factory on first use and runs onLoad. After unload, the next
// call builds a new form, so the earlier caption is gone and onLoad has run twice.
TEST(FormSlot, LoadsLazilyAndAfreshAfterUnload) {
    ui::Desktop desk;
    int loads = 0;
    ui::FormSlot<ui::Form> slot([&] { return std::make_unique<ui::Form>(desk, "W"); });
    slot.onLoad = [&](ui::Form&) { ++loads; };
    EXPECT_FALSE(slot.loaded());
    slot().Caption = "x";
    EXPECT_EQ(desk.forms().size(), 1u);
    slot.unload();
    EXPECT_TRUE(desk.forms().empty());
    EXPECT_EQ(slot().Caption, "");
    EXPECT_EQ(loads, 2);
}

TEST(Timer, NeverReentersItsOwnHandlerAndSurvivesDeletionInside) {
    platform::VirtualRuntime rt;
    // The third argument is the starting enabled state, so this timer stays idle until
    // setEnabled(true).
    auto timer = std::make_unique<ui::Timer>(rt, 50, false);
    int entered = 0, depth = 0, maxDepth = 0;
    timer->onTimer = [&] {
        ++entered;
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        // If a due tick were delivered into the running handler while it pumps, depth would reach
        // 2 and maxDepth would show it.
        for (int i = 0; i < 20; ++i) rt.pump();  // a wait inside the handler
        --depth;
    };
    timer->setEnabled(true);
    rt.advance(60);
    EXPECT_EQ(maxDepth, 1);
    EXPECT_GE(entered, 1);

    // The handler destroys its own timer. Reaching the check below at all shows the timer survives
    // being deleted inside its handler.
    timer->onTimer = [&] { timer.reset(); };
    rt.advance(100);
    EXPECT_EQ(timer, nullptr);
}

TEST(Timer, ZeroIntervalOrDisabledNeverTicks) {
    platform::VirtualRuntime rt;
    // An interval of 0 never ticks, even while enabled. After setInterval(100) there are two ticks
    // in 250 ms, and disabling stops any more.
    ui::Timer t(rt, 0, true);
    int ticks = 0;
    t.onTimer = [&] { ++ticks; };
    rt.advance(1000);
    EXPECT_EQ(ticks, 0);
    t.setInterval(100);
    rt.advance(250);
    EXPECT_EQ(ticks, 2);
    t.setEnabled(false);
    rt.advance(1000);
    EXPECT_EQ(ticks, 2);
}

// ---- Canvas ----

TEST(Canvas, KeepsPaintedPicturesInOrderUntilCleared) {
    ui::Desktop desk;
    ui::Form form{desk, "F"};
    ui::PictureBox box{"box"};
    ui::Picture skin = ui::pictureFromBytes(gifOfSize(46, 220));
    ui::Picture dot = ui::pictureFromBytes(gifOfSize(2, 3));
    form.PaintPicture(skin, 8, 0, 1024, 20, 8, 0, 8, 20);
    form.PaintPicture(dot, 0, 0, 4, 6);  // the whole picture, stretched
    box.PaintPicture(dot, 1, 1, 2, 3);
    // Each PaintPicture is kept as a CanvasOp of the picture, a destination rectangle and a source
    // rectangle. The five-argument form uses the whole picture as its source, as the second op's
    // source 0,0,2,3 shows.
    ASSERT_EQ(form.drawing().size(), 2u);
    EXPECT_EQ(form.drawing()[0], (ui::CanvasOp{skin, {8, 0, 1024, 20}, {8, 0, 8, 20}}));
    EXPECT_EQ(form.drawing()[1], (ui::CanvasOp{dot, {0, 0, 4, 6}, {0, 0, 2, 3}}));
    EXPECT_EQ(box.drawing().size(), 1u);
    form.Cls();
    EXPECT_TRUE(form.drawing().empty());
    EXPECT_EQ(box.drawing().size(), 1u);  // each surface has its own drawing
}

// A null picture, a zero width, a negative height and a zero-width source rectangle are each
// dropped.
TEST(Canvas, KeepsNothingForANullPictureOrAnEmptyRectangle) {
    ui::PictureBox box{"box"};
    ui::Picture dot = ui::pictureFromBytes(gifOfSize(2, 3));
    box.PaintPicture(ui::Picture{}, 0, 0, 10, 10);
    box.PaintPicture(dot, 0, 0, 0, 10);
    box.PaintPicture(dot, 0, 0, 10, -1);
    box.PaintPicture(dot, 0, 0, 10, 10, 0, 0, 0, 3);
    EXPECT_TRUE(box.drawing().empty());
}

// A timer that rests while its ticks would find nothing to do stops ticking, keeps Enabled, and
// ticks again on its old beat as soon as there is work, before the loop next sleeps.
TEST(Timer, RestsWhileIdleAndWakesOnItsBeat) {
    platform::VirtualRuntime rt(0);
    rt.setTimersRest(true);
    ui::Timer t(rt, 50, true);
    bool work = false;
    std::int64_t until = ui::Timer::kNever;
    std::vector<std::int64_t> ticks;
    t.onTimer = [&] { ticks.push_back(rt.nowMs()); };
    // The function returns 0 while there is work, and otherwise the time to rest until, which
    // starts as kNever.
    t.restUntil([&] { return work ? 0 : until; });

    // The tick at 50 finds no work and rests, so no other tick comes in the next 1000 ms.
    rt.advance(1000);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{50}));
    EXPECT_TRUE(t.resting());
    EXPECT_TRUE(t.Enabled());

    // Work that comes between two beats is taken at the next one.
    rt.at(1130, [&] { work = true; });
    // Work at 1130 falls between the beats 1100 and 1150 on the 50 ms grid, so it is taken at
    // 1150. It is still there at 1200.
    rt.advance(200);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{50, 1150, 1200}));
    EXPECT_FALSE(t.resting());

    // Work that comes on a beat is taken at once.
    work = false;
    rt.advance(50);  // the tick at 1250 finds none and rests
    rt.at(1400, [&] { work = true; });
    // 1400 lies on a beat, so the list gains 1400 and then 1450.
    rt.advance(200);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{50, 1150, 1200, 1250, 1400, 1450}));

    // Disabled while resting, it stays off; enabled again, it counts a fresh interval.
    work = false;
    // The tick at 1500 finds no work and rests. It is the seventh tick.
    rt.advance(50);
    ASSERT_TRUE(t.resting());
    t.setEnabled(false);
    work = true;
    rt.advance(500);
    EXPECT_EQ(ticks.size(), 7u);
    t.setEnabled(true);
    // It is re-enabled at 2000, and its fresh interval ticks at 2050. Advancing 60 leaves the
    // clock at 2060, ten past that tick.
    rt.advance(60);
    EXPECT_EQ(ticks.back(), rt.nowMs() - 10);

    // Resting until a known time, it ticks on the first beat from then.
    work = false;
    // With the clock at 2060 and until at 2333, the tick at 2100 finds no work and rests. The next
    // tick is the first beat at or after 2333 on the grid from 2050, which is 2350.
    until = rt.nowMs() + 273;
    rt.advance(300);
    ASSERT_GE(ticks.size(), 2u);
    EXPECT_EQ(ticks[ticks.size() - 2], until - 233);
    EXPECT_EQ(ticks.back(), until + 17);
}
