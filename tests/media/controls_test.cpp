// The simple custom controls on the control model: the see-through colours, the image button,
// the scrolling text line (on the virtual clock), the sprite sheets and the captioned picture.
#include <gtest/gtest.h>

#include "media/captioned_picture.h"
#include "media/color_key.h"
#include "media/gif_encoder.h"
#include "media/image_button.h"
#include "media/move_word.h"
#include "media/sprite_sheet.h"
#include "resources/embedded.h"
#include "support/pictures.h"
#include "support/test_client.h"

namespace {

// A w x h GIF whose columns below `split` are `left` and the rest `right` (0x00BBGGRR).
ui::Picture halves(int w, int h, int split, ui::Color left, ui::Color right, int resource = -1) {
    auto gc = [](ui::Color c) { return media::gifColor(c & 0xFF, (c >> 8) & 0xFF, c >> 16); };
    media::GifIndexedImage im{w, h, {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) im.pixels.push_back(x < split ? 0 : 1);
    return ui::pictureFromBytes(media::encodeGifImage(im, {gc(left), gc(right)}), resource);
}

constexpr ui::Color kWhite = 0xFFFFFF, kBlue = 0xFF0000, kRed = 0x0000FF, kGreen = 0x00FF00;

// ---- see-through colours ----

TEST(ColorKey, TheFirstFrameDecodesToItsColours) {
    ui::Picture p = halves(6, 3, 2, kWhite, kBlue);
    auto g = media::decodeGifFirstFrame(*p.bytes);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->width, 6);
    EXPECT_EQ(g->height, 3);
    EXPECT_EQ(g->pixels[0], kWhite);
    EXPECT_EQ(g->pixels[2], kBlue);
    EXPECT_EQ(g->pixels[17], kBlue);
    // Broken data is refused, not read past its end.
    std::vector<std::uint8_t> bytes = *p.bytes;
    for (std::size_t cut : {3u, 13u, 20u, 790u}) {
        std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + std::min(cut, bytes.size()));
        auto d = media::decodeGifFirstFrame(part);
        if (d) {
            EXPECT_EQ(d->pixels.size(), 18u);
        }
    }
    EXPECT_FALSE(media::decodeGifFirstFrame(std::vector<std::uint8_t>{'G', 'I', 'F'}));
}

TEST(ColorKey, TheKeyColourIsSeeThroughAndOutOfTheMask) {
    ui::Picture p = halves(4, 2, 1, kWhite, kBlue, 735);
    media::KeyedPicture k = media::keyPicture(p, media::kWhiteKey);
    EXPECT_EQ(k.picture.resource, 735);
    EXPECT_EQ(k.picture.width, 4);
    EXPECT_NE(k.picture.bytes, p.bytes);
    auto g = media::decodeGifFirstFrame(*k.picture.bytes);
    ASSERT_TRUE(g);
    EXPECT_FALSE(g->pixels[0]);  // transparent
    EXPECT_EQ(g->pixels[1], kBlue);
    // Stretched to 40 x 20: the left quarter lets the mouse through.
    EXPECT_FALSE(k.mask.hits(5, 5, 40, 20));
    EXPECT_TRUE(k.mask.hits(15, 5, 40, 20));
    EXPECT_FALSE(k.mask.hits(40, 5, 40, 20));
    // Nothing of the key: the picture as it is, whole.
    media::KeyedPicture none = media::keyPicture(p, kGreen);
    EXPECT_EQ(none.picture, p);
    EXPECT_TRUE(none.mask.hits(0, 0, 4, 2));
    // A picture the model does not decode shows everywhere.
    ui::Picture header = ui::pictureFromBytes(fakes::gifHeader(8, 8));
    EXPECT_EQ(media::keyPicture(header, kWhite).picture, header);
}

// ---- image button ----

struct Button : ::testing::Test {
    TestClient tc;
    ui::Form form{tc.client.desktop, "host"};
    ui::Image beneath{"beneath"};
    std::unique_ptr<media::ImageButton> b;
    std::vector<std::string> events;
    ui::Picture ori = halves(20, 10, 5, kWhite, kBlue, 1), in = halves(20, 10, 5, kWhite, kRed, 2),
                sel = halves(20, 10, 5, kWhite, kGreen, 3),
                off = halves(20, 10, 0, kWhite, kRed, 4);

    Button() {
        beneath.Move(0, 0, 200, 200);
        form.add(beneath);
        b = std::make_unique<media::ImageButton>(form, "ImgShowSort");
        b->init();
        b->setMouseOriPic(ori);
        b->setMouseInPic(in);
        b->setISelectPic(sel);
        b->setINotPic(off);
        b->Move(10, 10, 40, 20);
        b->MouseDown = [this](int, int, double, double) { events.push_back("MouseDown"); };
        b->MouseMove = [this](int, int, double, double) { events.push_back("MouseMove"); };
        b->MouseUp = [this](int, int, double, double) { events.push_back("MouseUp"); };
        b->Click = [this] { events.push_back("Click"); };
    }
    int shown() const { return b->face().pictureNumber(); }
    ui::Image& face() { return const_cast<ui::Image&>(b->face()); }
};

TEST_F(Button, StatesFollowTheMouse) {
    EXPECT_EQ(shown(), 1);
    face().MouseMove(0, 0, 30, 10);
    EXPECT_EQ(b->iState(), 1);
    EXPECT_EQ(shown(), 2);
    b->MouseOut();
    EXPECT_EQ(b->iState(), 0);
    EXPECT_EQ(shown(), 1);
    face().MouseDown(ui::kLeftButton, 0, 30, 10);
    EXPECT_EQ(b->iState(), 2);
    EXPECT_EQ(shown(), 3);
    b->MouseOut();  // a selected button stays selected
    EXPECT_EQ(b->iState(), 2);
    face().MouseUp(ui::kLeftButton, 0, 30, 10);
    EXPECT_EQ(events, (std::vector<std::string>{"MouseMove", "MouseDown", "Click", "MouseUp"}));
    b->setIState(0);
    EXPECT_EQ(shown(), 1);
}

TEST_F(Button, MissingStatePicturesKeepTheState) {
    b->setMouseInPic({});
    b->setISelectPic({});
    b->MouseIn();
    EXPECT_EQ(b->iState(), 0);
    b->SelectItem();
    EXPECT_EQ(b->iState(), 0);
    EXPECT_EQ(events, std::vector<std::string>{"Click"});  // still raised
}

TEST_F(Button, DisabledShowsItsOwnPictureAndRaisesNothing) {
    b->setEnabled(false);
    EXPECT_EQ(shown(), 4);
    face().MouseMove(0, 0, 30, 10);
    face().MouseDown(ui::kLeftButton, 0, 30, 10);
    face().MouseUp(ui::kLeftButton, 0, 30, 10);
    b->MouseIn();
    b->SelectItem();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(b->iState(), 0);
    b->setINotPic({});
    b->Refresh();
    EXPECT_EQ(shown(), -1);  // nothing
}

TEST_F(Button, WhitePixelsLetTheMouseThrough) {
    // The left quarter of the picture is white: stretched over 40 x 20 at (10, 10).
    EXPECT_EQ(form.hitTest(15, 15), &beneath);
    EXPECT_EQ(form.hitTest(25, 15), &b->face());
    EXPECT_EQ(form.hitTest(55, 15), &beneath);  // outside
    // The caption lies over the face and never takes the mouse itself.
    b->setIFontName("宋体");
    b->setICaption("Ravolt");
    EXPECT_TRUE(b->caption().Visible);
    EXPECT_EQ(form.hitTest(b->caption().Left + 1, b->caption().Top + 1) == &b->caption(), false);
}

TEST_F(Button, CaptionCentredOrFromTheLeft) {
    form.Show();  // on a form with the test's text measure, the caption is measured
    b->setIFontName("宋体");
    b->setIFontSize(10);
    b->setIColor(0x00FFFF);
    b->setICaption("abc");  // 3 x 6 = 18 pixels wide, 14 high
    const ui::Label& c = b->caption();
    EXPECT_EQ(c.Width, 18);
    EXPECT_EQ(c.Height, 14);
    EXPECT_DOUBLE_EQ(c.Left, 10 + (40 - 18) / 2.0);
    EXPECT_DOUBLE_EQ(c.Top, 10 + (20 - 14) / 2.0);
    EXPECT_EQ(c.ForeColor, 0x00FFFFu);
    b->setIstyle("0");
    b->Refresh();
    EXPECT_DOUBLE_EQ(c.Left, 10);
    EXPECT_EQ(b->istyle(), "0");
    b->setIFontSize(0);
    b->Refresh();
    EXPECT_FALSE(c.Visible);
}

TEST(ImageButton, LoadedWithoutStoredPropertiesAndAfterInit) {
    TestClient tc;
    ui::Form form{tc.client.desktop, "host"};
    media::ImageButton b(form, "b");
    EXPECT_EQ(b.iCaption(), "1");
    EXPECT_EQ(b.iFont(), "");
    EXPECT_EQ(b.iFontSize(), 10);
    EXPECT_EQ(b.iColor(), 0xFFFFFFu);
    EXPECT_FALSE(b.caption().Visible);  // no font: nothing is drawn
    b.init();
    EXPECT_EQ(b.iCaption(), "");
    EXPECT_EQ(b.iFont(), "宋体");
    EXPECT_EQ(b.iColor(), 0u);
    EXPECT_EQ(b.istyle(), "1");
    // Stored properties.
    ui::Picture p = halves(30, 12, 3, kWhite, kBlue, 9);
    b.ReadProperties({{{"outPic", p}}, {{"Word", "报名"}, {"wFontSize", "12"}, {"wColor", "255"}}});
    EXPECT_EQ(b.MouseOriPic(), p);
    EXPECT_EQ(b.face().pictureNumber(), 9);  // painted at once
    EXPECT_EQ(b.iCaption(), "报名");
    EXPECT_EQ(b.iFontSize(), 12);
    EXPECT_EQ(b.iColor(), 255u);
    // Set takes the picture's size.
    b.setMouseOriPic(halves(50, 16, 3, kWhite, kBlue, 10));
    EXPECT_EQ(b.Width(), 50);
    EXPECT_EQ(b.Height(), 16);
    b.setMouseIcon(p);
    b.Refresh();
    EXPECT_EQ(b.face().MousePointer, 99);
}

// ---- scrolling text line ----

struct Line : ::testing::Test {
    TestClient tc;
    ui::Form form{tc.client.desktop, "host"};
    media::MoveWord w{form, tc.rt, tc.measure, "moveWord1"};
    std::vector<double> ended;
    std::vector<std::string> shown;

    Line() {
        w.Move(0, 0, 300, 30);
        w.EndShow = [this](double key) { ended.push_back(key); };
    }
    // Runs the clock until `n` messages have ended, noting each new message on show.
    void runUntilEnded(std::size_t n) {
        for (int guard = 0; ended.size() < n && guard < 10000; ++guard) {
            tc.rt.advance(100);
            if (w.tick() == 2)
                shown.push_back(w.current().text);
        }
    }
    // Ticks a message takes: (the width of two spaces and the text + 300) \ 6 + 1.
    int ticksOf(const std::string& text) const {
        return (tc.measure.measure("  " + text, {"宋体", 16}, 0).width + 300) / 6 + 1;
    }
};

TEST_F(Line, MessagesShowInTheOrderAdded) {
    EXPECT_FALSE(w.timerOn());
    EXPECT_EQ(w.Add("one"), 1);
    EXPECT_EQ(w.Add("two"), 2);
    EXPECT_EQ(w.Add("three", 0x0000FF), 3);
    EXPECT_TRUE(w.timerOn());
    EXPECT_EQ(w.timerInterval(), 100);
    runUntilEnded(3);
    EXPECT_EQ(ended, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(shown, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(w.text().ForeColor, 0x0000FFu);
    // Idle: the timer stays on, resting while nothing waits, and finds nothing; the next
    // message wakes it at its speed and shows.
    tc.rt.advance(1000);
    EXPECT_TRUE(w.timerOn());
    EXPECT_EQ(w.tick(), 0);
    EXPECT_EQ(w.timerInterval(), 0);
    EXPECT_EQ(w.Add("four"), 4);
    EXPECT_EQ(w.timerInterval(), 100);
    runUntilEnded(4);
    EXPECT_EQ(shown.back(), "four");
}

TEST_F(Line, AMessageLastsItsWidthAndTheLinesInSteps) {
    w.Add("abc");
    const int length = ticksOf("abc");
    tc.rt.advance(100);  // the first tick takes the message and draws it twice
    EXPECT_EQ(w.length(), length);
    EXPECT_EQ(w.tick(), 2);
    EXPECT_DOUBLE_EQ(w.text().Left, 300 - 6 - 1);
    EXPECT_DOUBLE_EQ(w.text().Top, 1);
    tc.rt.advance(100);
    EXPECT_DOUBLE_EQ(w.text().Left, 300 - 12 - 1);
    // Drawn at ticks 1..length, ended on the tick after the last drawing.
    tc.rt.advance(100 * (length - 2));
    EXPECT_TRUE(ended.empty());
    EXPECT_EQ(w.tick(), length + 1);
    tc.rt.advance(100);
    EXPECT_EQ(ended, std::vector<double>{1});
    EXPECT_EQ(w.tick(), 0);
}

TEST_F(Line, APriorityMessageComesRightAfterTheOneOnShow) {
    w.Add("first");
    w.Add("older");
    tc.rt.advance(100);
    ASSERT_EQ(w.current().text, "first");
    w.Add("urgent", media::MoveWord::kDefaultColor, media::MoveWord::kDefaultColor, 1);
    shown.push_back("first");
    runUntilEnded(3);
    EXPECT_EQ(shown, (std::vector<std::string>{"first", "urgent", "older"}));
    EXPECT_EQ(ended, (std::vector<double>{1, 3, 2}));
}

TEST_F(Line, APriorityMessageBetweenTwoMessagesComesRightAfterTheOneDue) {
    w.Add("first");
    w.Add("due");
    w.Add("older");
    runUntilEnded(1);
    ASSERT_EQ(w.tick(), 0);  // "first" has gone, "due" starts at the next tick
    EXPECT_EQ(w.waiting(), 2);
    w.Add("urgent", media::MoveWord::kDefaultColor, media::MoveWord::kDefaultColor, 1);
    EXPECT_EQ(w.waiting(), 3);
    runUntilEnded(4);
    EXPECT_EQ(shown, (std::vector<std::string>{"first", "due", "urgent", "older"}));
    EXPECT_EQ(ended, (std::vector<double>{1, 2, 4, 3}));
    tc.rt.advance(1000);  // nothing left over
    EXPECT_EQ(ended.size(), 4u);
    EXPECT_EQ(w.waiting(), 0);
}

TEST_F(Line, APriorityMessageWithNothingOnShowIsAppended) {
    w.Add("first", media::MoveWord::kDefaultColor, media::MoveWord::kDefaultColor, 1);
    runUntilEnded(1);
    tc.rt.advance(300);  // idle again
    w.Add("second");
    w.Add("third", media::MoveWord::kDefaultColor, media::MoveWord::kDefaultColor, 2);
    // "second" is on show only from the next tick: "third" goes after it.
    runUntilEnded(3);
    EXPECT_EQ(shown, (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(Line, BlankTextIsIgnoredAndTextIsTrimmed) {
    EXPECT_EQ(w.Add("   "), 0);
    EXPECT_EQ(w.Add(""), 0);
    EXPECT_FALSE(w.timerOn());
    EXPECT_EQ(w.Add("  hi  "), 1);
    tc.rt.advance(100);
    EXPECT_EQ(w.current().text, "hi");
    EXPECT_EQ(w.text().Caption, "hi");
}

TEST_F(Line, AFullRingDropsTheOldestWaitingMessage) {
    w.Add("on show");
    tc.rt.advance(100);
    for (int i = 1; i <= 198; ++i) w.Add("m" + std::to_string(i));
    EXPECT_EQ(w.waiting(), 198);
    w.Add("m199");  // the ring is full: m1 goes
    EXPECT_EQ(w.waiting(), 198);
    runUntilEnded(2);
    EXPECT_EQ(shown.front(), "m2");
}

TEST_F(Line, SpeedFontAndShadow) {
    w.setSpeed(50);
    w.setFontSize(30);
    EXPECT_EQ(w.fontSize(), 24);
    w.setFontSize(5);
    EXPECT_EQ(w.fontSize(), 8);
    w.setFontSize(12);
    w.setFontBold(true);
    w.Add("x", 0x00FF00, 0x000000);
    EXPECT_EQ(w.timerInterval(), 50);
    tc.rt.advance(50);
    EXPECT_TRUE(w.shadow().Visible);
    EXPECT_EQ(w.shadow().ForeColor, 0u);
    EXPECT_DOUBLE_EQ(w.shadow().Left, w.text().Left + 1);
    EXPECT_DOUBLE_EQ(w.shadow().Top, 2);
    EXPECT_EQ(w.text().Font.Size, 12);
    // A later speed waits for the timer to be switched on again, which it never is.
    w.setSpeed(200);
    w.Add("y");
    EXPECT_EQ(w.timerInterval(), 50);
}

TEST_F(Line, RedIsSeeThroughAndOnlyTheTextTakesTheMouse) {
    w.Add("abc");
    tc.rt.advance(100 * 20);
    const ui::Label& t = w.text();
    const ui::PictureBox& box = w.surface();
    EXPECT_EQ(box.BackStyle, 0);
    EXPECT_TRUE(box.HitShape(t.Left + 1, t.Top + 1));
    EXPECT_FALSE(box.HitShape(1, 1));
    // A background picture shows and takes the mouse except where it is pure red.
    w.setBackPic(halves(100, 20, 50, kRed, kBlue, 7));
    EXPECT_EQ(box.Width, 100);
    EXPECT_EQ(box.Height, 20);
    tc.rt.advance(100);
    ASSERT_FALSE(box.drawing().empty());
    EXPECT_EQ(box.drawing().front().picture.resource, 7);
    EXPECT_TRUE(box.HitShape(75, 10));
}

// ---- sprite sheets ----

struct Sprites : ::testing::Test {
    TestClient tc;
    ui::Form form{tc.client.desktop, "host"};
    media::SpriteSheet s{form, tc.rt, tc.resources, "APNG_prize"};
    Sprites() {
        resources::registerAll(tc.resources);
        s.Move(0, 0, 700, 700);
    }
    // The sheet rectangle drawn, and where.
    ui::Rect source() const { return s.surface().drawing().at(0).source; }
    ui::Rect dest() const { return s.surface().drawing().at(0).dest; }
};

TEST_F(Sprites, TheSheetsAreWholePngs) {
    for (int id = 815; id <= 819; ++id) {
        const auto* bytes = tc.resources.find("GIF", id);
        ASSERT_NE(bytes, nullptr) << id;
        EXPECT_TRUE(media::isWholePng(*bytes)) << id;
        std::vector<std::uint8_t> broken(bytes->begin(), bytes->end());
        broken[broken.size() / 2] ^= 0x55;  // a byte of some chunk changed
        EXPECT_FALSE(media::isWholePng(broken)) << id;
        broken.assign(bytes->begin(), bytes->end() - 12);  // no end chunk
        EXPECT_FALSE(media::isWholePng(broken)) << id;
    }
}

TEST_F(Sprites, FramesOfEachSheet) {
    struct Row {
        int id, countX, countY, frameW, frameH, frame, column, row;
    };
    const Row rows[] = {
        {815, 1, 10, 38, 53, 7, 0, 7},  {816, 1, 3, 603, 115, 2, 0, 2},
        {817, 4, 4, 350, 350, 6, 2, 1}, {818, 1, 10, 22, 29, 9, 0, 9},
        {819, 1, 1, 418, 83, 0, 0, 0},  {816, 10, 1, 60, 345, 9, 9, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        s.LoadAnimation(r.id, 5, 6, r.countX, r.countY);
        ASSERT_TRUE(s.loaded());
        EXPECT_EQ(s.frameWidth(), r.frameW);
        EXPECT_EQ(s.frameHeight(), r.frameH);
        s.Pause(r.frame);
        EXPECT_EQ(source(), (ui::Rect{double(r.frameW * r.column), double(r.frameH * r.row),
                                      double(r.frameW), double(r.frameH)}));
        EXPECT_EQ(dest(), (ui::Rect{5, 6, double(r.frameW), double(r.frameH)}));
        EXPECT_EQ(s.surface().drawing().at(0).picture.resource, r.id);
    }
}

TEST_F(Sprites, TimingWrapPauseAndStart) {
    s.LoadAnimation(817, 0, 0, 4, 3);  // twelve frames
    EXPECT_FALSE(s.running());
    s.Start();
    EXPECT_EQ(s.interval(), 40);
    tc.rt.advance(40 * 11);
    EXPECT_EQ(s.currentFrame(), 11);
    EXPECT_EQ(source().x, 3 * 350);
    EXPECT_EQ(source().y, 2 * 466);
    tc.rt.advance(40);
    EXPECT_EQ(s.currentFrame(), 0);  // frame 12 is frame 0 again
    s.Pause(5);
    EXPECT_FALSE(s.running());
    tc.rt.advance(400);
    EXPECT_EQ(s.currentFrame(), 5);
    s.Start();
    tc.rt.advance(40);
    EXPECT_EQ(s.currentFrame(), 6);
    s.Start(-1, 0);  // neither jumps nor changes the interval
    EXPECT_EQ(s.interval(), 40);
    EXPECT_EQ(s.currentFrame(), 6);
    s.Start(2, 100);
    EXPECT_EQ(s.currentFrame(), 2);
    tc.rt.advance(100);
    EXPECT_EQ(s.currentFrame(), 3);
    // Another sheet on the running control keeps the frame reached, within its own count.
    s.Pause(9);
    s.LoadAnimation(816, 0, 0, 1, 3);
    EXPECT_EQ(s.currentFrame(), 0);
    EXPECT_EQ(source().y, 0);
}

// Where timers may rest, a hidden sheet's timer rests and its drawing stands; shown again, or
// paused, it has the frame of a sheet that never rested.
TEST_F(Sprites, AHiddenSheetRestsAndKeepsItsFrames) {
    tc.rt.setTimersRest(true);
    media::SpriteSheet shown{form, tc.rt, tc.resources, "twin"};
    for (media::SpriteSheet* sheet : {&s, &shown}) {
        sheet->LoadAnimation(817, 0, 0, 4, 3);  // twelve frames
        sheet->Start(-1, 100);
    }
    s.surface().Visible = false;
    tc.rt.advance(150);
    const auto drawn = s.surface().changeCount();
    tc.rt.advance(900);
    EXPECT_EQ(s.surface().changeCount(), drawn) << "nothing drawn while hidden";
    EXPECT_NE(shown.currentFrame(), s.currentFrame());

    s.surface().Visible = true;
    tc.rt.advance(60);
    EXPECT_EQ(s.currentFrame(), shown.currentFrame());
    EXPECT_EQ(source(), shown.surface().drawing().at(0).source);

    s.surface().Visible = false;
    tc.rt.advance(730);
    s.Pause();
    EXPECT_EQ(s.currentFrame(), shown.currentFrame());
    EXPECT_EQ(source(), shown.surface().drawing().at(0).source);
    tc.rt.advance(300);
    s.Start(-1, 100);
    tc.rt.advance(300);
    s.Pause();
    EXPECT_EQ(s.currentFrame(), (shown.currentFrame() + 12 - 3) % 12) << "paused for three";
}

TEST_F(Sprites, AStartBeforeAnyIntervalAdvancesNothing) {
    s.LoadAnimation(815, 0, 0, 1, 10);
    s.Start(-1, 0);
    EXPECT_TRUE(s.running());
    tc.rt.advance(1000);
    EXPECT_EQ(s.currentFrame(), 0);
}

TEST_F(Sprites, BadLoadsLeaveThePreviousSheetPlaying) {
    tc.resources.add("GIF", 900, std::vector<std::uint8_t>{137, 80, 78, 71, 13, 10, 26, 10, 0});
    s.LoadAnimation(815, 5, 6, 1, 10);
    s.Start(3, 40);
    struct Row {
        int id, countX, countY;
    };
    // Counts below 1, a resource that does not exist, a sheet that is not a whole picture.
    for (Row r : {Row{815, 0, 10}, Row{816, 1, -1}, Row{12345, 1, 1}, Row{900, 1, 1}}) {
        SCOPED_TRACE(r.id);
        const int before = s.currentFrame();
        EXPECT_EQ(s.LoadAnimation(r.id, 9, 9, r.countX, r.countY), 0);
        ASSERT_TRUE(s.loaded());
        EXPECT_EQ(s.sheet().resource, 815);
        EXPECT_EQ(s.countX(), 1);
        EXPECT_EQ(s.countY(), 10);
        EXPECT_EQ(s.frameHeight(), 53);
        EXPECT_TRUE(s.running());
        tc.rt.advance(40);  // the animation goes on where it was
        EXPECT_EQ(s.currentFrame(), (before + 1) % 10);
        EXPECT_EQ(source(), (ui::Rect{0, 53.0 * s.currentFrame(), 38, 53}));
        EXPECT_EQ(dest(), (ui::Rect{5, 6, 38, 53}));
        EXPECT_EQ(s.surface().drawing().at(0).picture.resource, 815);
    }
    EXPECT_TRUE(s.started());
    EXPECT_EQ(s.surface().HitShape, nullptr);  // the whole area takes the mouse
}

TEST_F(Sprites, FramesLessThanAPixelDrawNothing) {
    s.LoadAnimation(816, 0, 0, 1, 3);
    s.Start(-1, 40);
    s.LoadAnimation(815, 0, 0, 39, 1);  // 38 pixels cut into 39 columns
    EXPECT_EQ(s.sheet().resource, 815);
    EXPECT_EQ(s.frameWidth(), 0);
    EXPECT_TRUE(s.surface().drawing().empty());
    tc.rt.advance(200);  // ticks draw nothing either
    EXPECT_TRUE(s.surface().drawing().empty());
}

// ---- captioned picture ----

struct Captioned : ::testing::Test {
    TestClient tc;
    ui::Form form{tc.client.desktop, "host"};
    ui::Image beneath{"beneath"};
    std::unique_ptr<media::CaptionedPicture> p;
    Captioned() {
        beneath.Move(0, 0, 500, 500);
        form.add(beneath);
        form.Show();
        p = std::make_unique<media::CaptionedPicture>(form, "iPic");
    }
};

TEST_F(Captioned, TextAtTheBottomRightInWhiteBold) {
    p->setText("3");  // no picture: nothing drawn
    EXPECT_FALSE(p->caption().Visible);
    p->setBackPic(halves(80, 40, 10, kRed, kBlue, 5));
    EXPECT_EQ(p->Width(), 80);
    EXPECT_EQ(p->face().pictureNumber(), 5);
    EXPECT_FALSE(p->caption().Visible);  // the picture alone until a refresh
    p->Refresh();
    const ui::Label& c = p->caption();
    ASSERT_TRUE(c.Visible);
    EXPECT_EQ(c.ForeColor, 0xFFFFFFu);
    EXPECT_TRUE(c.Font.Bold);
    // One character ends exactly at the bottom right corner.
    EXPECT_DOUBLE_EQ(c.Left + c.Width, 80);
    EXPECT_DOUBLE_EQ(c.Top + c.Height, 40);
    p->setText("");
    EXPECT_FALSE(c.Visible);
}

TEST_F(Captioned, FontSizeClampsAndPureRedIsSeeThrough) {
    p->setFontSize(20);
    EXPECT_EQ(p->FontSize(), 12);
    p->setFontSize(3);
    EXPECT_EQ(p->FontSize(), 8);
    p->setBackPic(halves(80, 40, 10, kRed, kBlue, 5));
    EXPECT_EQ(form.hitTest(5, 5), &beneath);
    EXPECT_EQ(form.hitTest(50, 5), &p->face());
    std::vector<double> moves;
    p->MouseMove = [&](int, int, double x, double) { moves.push_back(x); };
    const_cast<ui::Image&>(p->face()).MouseMove(0, 0, 50, 5);
    EXPECT_EQ(moves, std::vector<double>{50});
    media::CaptionedPicture stored(form, "stored");
    stored.ReadProperties({{{"inPic", halves(30, 30, 0, kRed, kGreen, 6)}}, {}});
    EXPECT_EQ(stored.face().pictureNumber(), 6);
}

}  // namespace
