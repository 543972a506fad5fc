// The animated GIF control's interface and playback on the virtual clock: delays, loop counts,
// the actions, showing and hiding, the deferred build, the loads from a file, an array, a
// picture and an address, the limits, and handlers that change the control under its feet.
#include "media/gif_control.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "gif_test_anim.h"
#include "media/gif_parser.h"
#include "platform/virtual_runtime.h"
#include "support/fakes.h"
#include "support/temp_dir.h"

namespace {

using namespace giftest;

// Shared fixture: a virtual clock, a fake HTTP client and a control bound to that clock. Members
// are built in declaration order, so rt and http exist before gif is constructed and are destroyed
// after it. Every callback the control raises is recorded as a string in events, which count()
// then tallies.
struct Player : ::testing::Test {
    platform::VirtualRuntime rt;
    fakes::HttpClient http{rt};
    media::ucAniGIF gif{rt, "gif"};
    std::vector<std::string> events;

    // Attaching the runtime and client lets timers and remote reads run. The 8 x 6 size is the
    // room the fitting modes measure against, which is why a 30 x 20 remote image ends up 8 x 5.
    // The handlers only record, so tests see the exact order and number of notifications.
    Player() {
        gif.attach(&rt, &http);
        gif.Move(0, 0, 8, 6);
        gif.LoopsEnded = [this] { events.push_back("LoopsEnded"); };
        gif.reportOver = [this](int f) { events.push_back("reportOver " + std::to_string(f)); };
        gif.RemoteLoadFailure = [this] { events.push_back("RemoteLoadFailure"); };
        gif.PropertyChanged = [this](const std::string& n) { events.push_back("changed " + n); };
    }
    // CurrentFrame is 1-based while an image is on show; the tests read 0 as stopped and blank.
    int frame() const { return gif.state().CurrentFrame; }
    // The frames shown from now on, one per step of `ms`, for `steps` steps.
    std::vector<int> shown(int steps, int ms) {
        // Sampling after each advance means entry i is the frame on show (i + 1) * ms after the
        // call; shown(8, 25) reads the clock at 25, 50, and so on up to 200 ms.
        std::vector<int> out;
        for (int i = 0; i < steps; ++i) {
            rt.advance(ms);
            out.push_back(frame());
        }
        return out;
    }
    // Counts exact matches, and a handler's argument is part of the event text, so
    // count("reportOver 3") counts paints of frame 3 only.
    int count(const std::string& e) const {
        return static_cast<int>(std::count(events.begin(), events.end(), e));
    }
};

// The delays 10, 30 and 20 are hundredths of a second, so one pass lasts 100 + 300 + 200 = 600 ms.
TEST_F(Player, FramesFollowTheirDelays) {
    const Bytes b = anim(8, 6,
                         {{0, 0, 8, 6, 1, 1, 10, {}, {}},
                          {0, 0, 8, 6, 2, 1, 30, {}, {}},
                          {0, 0, 8, 6, 3, 1, 20, {}, {}}});
    ASSERT_TRUE(gif.LoadAnimatedGIF_Array(b));
    EXPECT_EQ(frame(), 1);
    EXPECT_EQ(gif.Action(), 1);  // the other frames are built 20 ms later
    rt.advance(20);
    EXPECT_EQ(gif.Action(), 1);
    // From here: frame 1 for 100 ms, frame 2 for 300, frame 3 for 200.
    std::vector<int> seen = shown(120, 10);
    std::vector<int> want;
    // Expected frame per sample: t = 100 gives inPass 100 and frame 2; t = 400 gives frame 3; t =
    // 600 wraps to inPass 0 and frame 1, so the 120 samples cover two full passes.
    for (int t = 10; t <= 1200; t += 10) {
        const int inPass = t % 600;
        want.push_back(inPass < 100 ? 1 : inPass < 400 ? 2 : 3);
    }
    EXPECT_EQ(seen, want);
}

TEST_F(Player, TheShortestDelay) {
    ASSERT_TRUE(gif.LoadAnimatedGIF_Array(frames(4, 8, 6, 0)));
    // With 25 ms samples each 50 ms frame is seen twice: 1 at 25, 2 at 50 and 75, 3 at 100 and
    // 125, 4 at 150 and 175, and 1 again at 200.
    rt.advance(20);
    // A delay of 0 plays at the 50 ms minimum.
    EXPECT_EQ(shown(8, 25), (std::vector<int>{1, 2, 2, 3, 3, 4, 4, 1}));
    struct Row {
        int set, stored;
    };
    // The stored minimum is clamped into 10 to 32700: 5 rises to 10, 40000 falls to 32700, -7
    // becomes 10 and 120 is kept.
    for (Row r : {Row{5, 10}, Row{40000, 32700}, Row{120, 120}, Row{-7, 10}}) {
        gif.setMinFrameDelay(r.set);
        EXPECT_EQ(gif.MinFrameDelay(), r.stored);
    }
    // The new minimum applies from the next frame on.
    gif.setMinFrameDelay(200);
    // The sampling above ended at 200 ms, the moment frame 1 came back, so it was armed with 50 ms
    // before the new minimum. Traced: the change comes 50 ms into the 60; after 180 ms more the
    // new frame has been up 190 ms, under 200, and the last 10 ms reach 200 and move on.
    const int from = frame();
    rt.advance(60);  // the frame armed with 50 ms moves once, and waits 200 ms from then
    const int next = frame();
    EXPECT_NE(next, from);
    rt.advance(180);
    EXPECT_EQ(frame(), next);
    rt.advance(10);
    EXPECT_NE(frame(), next);
}

TEST_F(Player, TwoPassesThenNothing) {
    ASSERT_TRUE(gif.LoadAnimatedGIF_Array(frames(3, 8, 6, 10, 2)));
    EXPECT_EQ(gif.loops(), 2);
    rt.advance(20);
    std::vector<int> remaining;
    std::vector<int> seen;
    // LoopsRemaining is read before each advance. It drops from 2 to 1 only when frame 1 returns
    // for the second pass, and turns to -1, not 0, when the last frame of that pass runs out; then
    // the frame, frame count and surface are cleared and LoopsEnded fires once.
    for (int i = 0; i < 8; ++i) {
        remaining.push_back(gif.LoopsRemaining());
        rt.advance(100);
        seen.push_back(frame());
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 1, 2, 3, 0, 0, 0}));
    EXPECT_EQ(remaining, (std::vector<int>{2, 2, 2, 1, 1, 1, -1, -1}));
    EXPECT_EQ(count("LoopsEnded"), 1);
    EXPECT_EQ(gif.FrameCount(), 0);
    EXPECT_EQ(gif.LoopsRemaining(), -1);
    EXPECT_EQ(gif.Action(), 0);
    EXPECT_TRUE(gif.surface().isNull());
    // Stopped and blank: playing again needs a new load.
    gif.setAction(1);
    EXPECT_EQ(gif.Action(), 0);
}

TEST_F(Player, PassesCountDown) {
    // A pass of two 100 ms frames takes 200 ms, so the count reads 3, 2, 1, and the end of the
    // third pass gives -1 rather than 0.
    ASSERT_TRUE(gif.LoadAnimatedGIF_Array(frames(2, 8, 6, 10, 3)));
    rt.advance(20);
    std::vector<int> remaining{gif.LoopsRemaining()};
    for (int i = 0; i < 3; ++i) {
        rt.advance(200);
        remaining.push_back(gif.LoopsRemaining());
    }
    EXPECT_EQ(remaining, (std::vector<int>{3, 2, 1, -1}));
    EXPECT_EQ(count("LoopsEnded"), 1);
}

TEST_F(Player, WithoutALoopingExtensionItPlaysForEver) {
    // With no looping extension loops() reads 0, and 0 remaining means endless play: 100 seconds
    // later it still plays and LoopsEnded never fired.
    ASSERT_TRUE(gif.LoadAnimatedGIF_Array(frames(2, 8, 6, 10, -1)));
    EXPECT_EQ(gif.loops(), 0);
    rt.advance(20);
    rt.advance(100'000);
    EXPECT_EQ(gif.Action(), 1);
    EXPECT_NE(frame(), 0);
    EXPECT_EQ(gif.LoopsRemaining(), 0);
    EXPECT_EQ(count("LoopsEnded"), 0);
}

TEST_F(Player, LoweringTheCountBelowThePassesPlayedEndsPlayback) {
    // 600 ms is three passes of two 100 ms frames, so LoopsPlayed is 3; a count of 2, below that,
    // leaves 0 remaining and the next 200 ms end playback.
    ASSERT_TRUE(gif.LoadAnimatedGIF_Array(frames(2, 8, 6, 10, 5)));
    rt.advance(20);
    rt.advance(600);  // three passes
    EXPECT_EQ(gif.state().LoopsPlayed, 3);
    gif.setLoops(2);
    EXPECT_EQ(gif.LoopsRemaining(), 0);
    rt.advance(200);
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(gif.Action(), 0);
    EXPECT_EQ(count("LoopsEnded"), 1);
}

TEST_F(Player, TheCountIsStoredAsItsAbsoluteValue) {
    // The stored count is the absolute value; INT_MIN has no positive int, so it is held as
    // INT_MAX. Setting INT_MAX again raises no third notification, so Loops notifies only on a
    // change.
    gif.setLoops(-3);
    EXPECT_EQ(gif.loops(), 3);
    gif.setLoops(INT_MIN);
    EXPECT_EQ(gif.loops(), INT_MAX);
    EXPECT_EQ(count("changed Loops"), 2);
    gif.setLoops(INT_MAX);
    EXPECT_EQ(count("changed Loops"), 2);
}

TEST_F(Player, Actions) {
    ASSERT_TRUE(gif.LoadAnimatedGIF_Array(frames(5)));
    // Actions here: 0 stops, 1 plays, 2 pauses, 3 steps one frame and 4 restarts at frame 1. 20 ms
    // finishes the build and 400 ms more reach frame 5.
    rt.advance(20);
    rt.advance(400);
    ASSERT_EQ(frame(), 5);
    gif.setAction(3);  // step: past the last frame to the first, paused
    EXPECT_EQ(frame(), 1);
    EXPECT_EQ(gif.Action(), 2);
    rt.advance(1000);
    EXPECT_EQ(frame(), 1);
    gif.setAction(3);
    EXPECT_EQ(frame(), 2);
    gif.setAction(1);  // play from there
    EXPECT_EQ(gif.Action(), 1);
    rt.advance(100);
    EXPECT_EQ(frame(), 3);
    gif.setAction(2);  // pause
    EXPECT_EQ(gif.Action(), 2);
    rt.advance(1000);
    EXPECT_EQ(frame(), 3);
    gif.setAction(4);  // restart
    EXPECT_EQ(frame(), 1);
    EXPECT_EQ(gif.Action(), 1);
    rt.advance(100);
    EXPECT_EQ(frame(), 2);
    gif.setAction(7);  // out of range
    gif.setAction(-1);
    EXPECT_EQ(gif.Action(), 1);
    gif.setAction(0);  // stop: blank until the next load
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(gif.Action(), 0);
    EXPECT_TRUE(gif.surface().isNull());
    // After a stop only a new load brings an image back, so play, step and restart all leave frame
    // 0 and Action 0.
    for (int act : {1, 3, 4}) {
        gif.setAction(act);
        EXPECT_EQ(frame(), 0);
        EXPECT_EQ(gif.Action(), 0);
    }
}

TEST_F(Player, DeferredBuildModes) {
    struct Row {
        int mode;
        int actionAfterLoad;
        bool allBuiltAtLoad;
        int actionAfterBuild;
    };
    // Mode 0 builds every frame inside the load and drops the stream bytes; modes 1 to 3 keep
    // GifBytes and leave frame 3 unbuilt until the 20 ms build. Afterwards modes 2 and 3 sit
    // stopped at Action 0 with frame 1 still drawn, while 0 and 1 play. Each row reloads the same
    // control.
    for (Row r :
         {Row{0, 1, true, 1}, Row{1, 1, false, 1}, Row{2, 1, false, 0}, Row{3, 1, false, 0}}) {
        SCOPED_TRACE(r.mode);
        gif.setDelayAnimation(r.mode);
        ASSERT_TRUE(gif.LoadAnimatedGIF_Array(frames(3)));
        EXPECT_EQ(gif.Action(), r.actionAfterLoad);
        EXPECT_EQ(gif.framePixels(3).empty(), !r.allBuiltAtLoad);
        EXPECT_EQ(gif.state().GifBytes.empty(), r.allBuiltAtLoad);
        EXPECT_EQ(frame(), 1);
        EXPECT_FALSE(gif.surface().isNull());
        rt.advance(20);
        EXPECT_FALSE(gif.framePixels(3).empty());
        EXPECT_TRUE(gif.state().GifBytes.empty());
        EXPECT_EQ(gif.Action(), r.actionAfterBuild);
        if (r.actionAfterBuild == 0) {
            // Hidden and shown again, the control starts playing.
            gif.Visible = false;
            gif.Visible = true;
            EXPECT_EQ(gif.Action(), 1);
        }
    }
    // A mode above the range is clamped: 9 is stored as 3.
    gif.setDelayAnimation(9);
    EXPECT_EQ(gif.DelayAnimation(), 3);
}

TEST_F(Player, HidingPausesAndShowingResumes) {
    ASSERT_TRUE(gif.LoadAnimatedGIF_Array(frames(4)));
    rt.advance(20);
    rt.advance(100);
    ASSERT_EQ(frame(), 2);
    // Hiding while playing pauses at Action 2 and the frame holds through a full second; showing
    // sets Action 1, and the next 100 ms move on from frame 2, not from frame 1.
    gif.Visible = false;
    EXPECT_EQ(gif.Action(), 2);
    rt.advance(1000);
    EXPECT_EQ(frame(), 2);
    gif.Visible = true;
    EXPECT_EQ(gif.Action(), 1);
    rt.advance(100);
    EXPECT_EQ(frame(), 3);
}

// Stopping the timer while the other frames wait to be built builds them at once.
TEST_F(Player, StoppingDuringTheDeferredBuildBuildsEveryFrame) {
    // Pause, step, stop and restart each force the pending build before acting; framePixels(2)[0]
    // being 2 shows frame 2 was decoded in its own colour. Only the step then moves on, to frame
    // 2.
    for (int act : {2, 3, 0, 4}) {
        SCOPED_TRACE(act);
        gif.setDelayAnimation(1);
        ASSERT_TRUE(gif.LoadAnimatedGIF_Array(frames(3)));
        ASSERT_TRUE(gif.framePixels(2).empty());
        gif.setAction(act);
        EXPECT_FALSE(gif.framePixels(2).empty());
        EXPECT_EQ(gif.framePixels(2)[0], 2);
        if (act == 3) {
            EXPECT_EQ(frame(), 2);
            EXPECT_EQ(at(gif.composedImage(), 0, 0), opaque(2));
        }
    }
    gif.setDelayAnimation(1);
    ASSERT_TRUE(gif.LoadAnimatedGIF_Array(frames(3)));
    // Hiding during the pending build also builds every frame, then pauses as hiding always does
    // here.
    gif.Visible = false;
    EXPECT_FALSE(gif.framePixels(3).empty());
    EXPECT_EQ(gif.Action(), 2);
    gif.Visible = true;
    EXPECT_EQ(gif.Action(), 1);
}

TEST_F(Player, ASingleFrame) {
    // A single frame never plays: the load leaves Action 0 and paints it at once, so reportOver
    // fires with 1 during the load.
    ASSERT_TRUE(gif.LoadAnimatedGIF_Array(frames(1)));
    EXPECT_EQ(gif.Action(), 0);
    EXPECT_EQ(frame(), 1);
    EXPECT_EQ(gif.FrameCount(), 1);
    EXPECT_EQ(count("reportOver 1"), 1);
    gif.setAction(1);
    EXPECT_EQ(gif.Action(), 0);
    // A new mode keeps it visible, drawn in that mode.
    gif.setStretch(2);
    EXPECT_EQ(frame(), 1);
    EXPECT_FALSE(gif.surface().isNull());
    EXPECT_EQ(count("changed Stretch"), 1);
    // Stretch notifies only on a change: repeating 2, and 5, outside the modes 0 to 4, add
    // nothing.
    gif.setStretch(2);
    gif.setStretch(5);
    EXPECT_EQ(count("changed Stretch"), 1);
}

TEST_F(Player, ReportOverOnEveryPaintOfTheLastFrame) {
    // A control that never loaded reports 0 on every Refresh.
    media::ucAniGIF fresh(rt, "fresh");
    std::vector<int> reports;
    fresh.reportOver = [&](int f) { reports.push_back(f); };
    fresh.Refresh();
    fresh.Refresh();
    EXPECT_EQ(reports, (std::vector<int>{0, 0}));

    // 20 ms build, then 200 ms reach frame 3, the last, which reports once; while paused each
    // Refresh repaints it and reports again, three times in all.
    ASSERT_TRUE(gif.LoadAnimatedGIF_Array(frames(3)));
    rt.advance(20);
    rt.advance(200);
    EXPECT_EQ(count("reportOver 3"), 1);
    gif.setAction(2);
    gif.Refresh();
    gif.Refresh();
    EXPECT_EQ(count("reportOver 3"), 3);
    // Emptied through setAnimatedGIF({}), this control reports nothing on Refresh, unlike the
    // fresh control above.
    gif.setAnimatedGIF({});
    events.clear();
    gif.Refresh();
    EXPECT_EQ(count("reportOver 0"), 0);
}

TEST_F(Player, TheFrameOnShowAsAGif) {
    EXPECT_TRUE(gif.AnimatedGIF().isNull());
    Bytes corner = gifbuild::solid(4, 3, 1);
    corner[0] = 5;
    const Bytes b =
        anim(4, 3, {{0, 0, 4, 3, 0, 1, 10, {}, corner}, {0, 0, 4, 3, 0, 1, 10, 5, corner}});
    // Mode 0 builds both frames in the load, and the pause keeps frame 1 on show for the first
    // read.
    gif.setDelayAnimation(0);
    ASSERT_TRUE(gif.LoadAnimatedGIF_Array(b));
    gif.setAction(2);
    // Parses the GIF-format picture returned by AnimatedGIF so the tests can read its first
    // frame's transparency fields.
    auto frameOf = [](const ui::Picture& p) {
        media::ParsedGif parsed;
        EXPECT_EQ(media::ParseGif(*p.bytes, parsed, 10), 1);
        return parsed;
    };
    ui::Picture one = gif.AnimatedGIF();
    ASSERT_EQ(one.format, ui::PictureFormat::Gif);
    EXPECT_EQ(one.width, 4);
    EXPECT_EQ(frameOf(one).Frames[0].transparent, 0);
    // Stepping to frame 2 gives a picture carrying that frame's transparent index 5; frame 1 had
    // none.
    gif.setAction(3);
    ui::Picture two = gif.AnimatedGIF();
    EXPECT_EQ(frameOf(two).Frames[0].transparent, 1);
    EXPECT_EQ(frameOf(two).Frames[0].transparentIndex, 5);
    // A mirrored control gives the mirrored pixels: loading the stream back shows them.
    gif.setMirrored(1);
    // After the left-right mirror the marked pixel at column 0 of the 4-wide first row is written
    // to column 3, so the reloaded frame holds 5 at index 3 and plain 1 at index 0.
    media::ucAniGIF back("back");
    back.setStretch(4);
    ASSERT_TRUE(back.LoadAnimatedGIF_Array(*gif.AnimatedGIF().bytes));
    EXPECT_EQ(back.framePixels(1)[3], 5);
    EXPECT_EQ(back.framePixels(1)[0], 1);
}

TEST_F(Player, APictureLoadsAndNothingEmpties) {
    // setAnimatedGIF loads from a picture's bytes and notifies once; an empty picture empties the
    // control and notifies again, yet ParsedFrameCount keeps 3 and the clock moves nothing
    // afterwards.
    const ui::Picture p = ui::pictureFromBytes(frames(3));
    gif.setAnimatedGIF(p);
    EXPECT_EQ(gif.FrameCount(), 3);
    EXPECT_EQ(count("changed AnimatedGIF"), 1);
    gif.setAnimatedGIF({});
    EXPECT_EQ(gif.FrameCount(), 0);
    EXPECT_EQ(gif.state().ParsedFrameCount, 3);  // kept when emptied
    EXPECT_TRUE(gif.surface().isNull());
    EXPECT_EQ(count("changed AnimatedGIF"), 2);
    rt.advance(1000);
    EXPECT_EQ(frame(), 0);
}

TEST_F(Player, AnArrayOfWiderElementsLoadsItsRawBytes) {
    Bytes b = frames(2);
    // An odd length gets one zero byte so the bytes fill whole 16-bit words for the memcpy; that
    // byte after the stream's end does not stop the load.
    if (b.size() % 2)
        b.push_back(0);
    std::vector<std::uint16_t> words(b.size() / 2);
    std::memcpy(words.data(), b.data(), b.size());
    // The words are read back as their bytes in memory order, which is the same stream the memcpy
    // copied in.
    EXPECT_TRUE(gif.LoadAnimatedGIF_Array(std::span<const std::uint16_t>(words)));
    EXPECT_EQ(gif.FrameCount(), 2);
}

TEST_F(Player, AnEmptyArrayReloadsWhatIsLeft) {
    ASSERT_TRUE(gif.LoadAnimatedGIF_Array(frames(2)));
    // Until the deferred build the bytes are kept: an empty array loads them again.
    EXPECT_TRUE(gif.LoadAnimatedGIF_Array(std::span<const std::uint8_t>()));
    rt.advance(20);
    // Once every frame is built they are gone: the control ends up empty.
    EXPECT_FALSE(gif.LoadAnimatedGIF_Array(std::span<const std::uint8_t>()));
    EXPECT_EQ(gif.FrameCount(), 0);
}

TEST_F(Player, NotAGifLeavesTheControlEmpty) {
    ASSERT_TRUE(gif.LoadAnimatedGIF_Array(frames(2)));
    rt.advance(20);
    // A failed parse clears everything, ParsedFrameCount included, where emptying through
    // setAnimatedGIF({}) kept it.
    EXPECT_FALSE(gif.LoadAnimatedGIF_Array(Bytes{'n', 'o', 't', ' ', 'a', ' ', 'g', 'i', 'f'}));
    EXPECT_EQ(gif.FrameCount(), 0);
    EXPECT_EQ(gif.ActualWidth(), 0);
    EXPECT_TRUE(gif.surface().isNull());
    EXPECT_EQ(gif.state().ParsedFrameCount, 0);
}

TEST_F(Player, Limits) {
    struct Row {
        const char* what;
        Bytes data;
        bool loads;
    };
    auto many = [](int n) {
        // n frames of a single 1 x 1 pixel, with no looping extension.
        std::vector<F> fs(static_cast<std::size_t>(n), F{0, 0, 1, 1, 1, 1, 1, {}, {}});
        return anim(1, 1, fs, -1);
    };
    // 4096 x 4096 frames reaching 64 M pixels: their data repeats one short run.
    auto big = [](int n, int side) {
        gifbuild::Writer w(side, side, table());
        auto im = gifbuild::frame(0, 0, side, side, {}, 2);
        im.data = gifbuild::lzw(Bytes{1}, 2);  // one pixel; the rest stays index 0
        for (int i = 0; i < n; ++i) w.image(im);
        return w.end();
    };
    // Traced limits: 2000 frames load and 2001 fail; 4096 wide loads while 4097 fails even with a
    // 4096-wide frame at left 1, and likewise 4097 high; four 4096 x 4096 frames make 4 x
    // 16,777,216 = 67,108,864 pixels, which still load, and a fifth passes that.
    const Row rows[] = {
        {"2000 frames", many(2000), true},
        {"2001 frames", many(2001), false},
        {"4096 wide", anim(4096, 1, {{0, 0, 4096, 1, 1, 1, 10, {}, {}}}, -1), true},
        {"4097 wide", anim(4097, 1, {{1, 0, 4096, 1, 1, 1, 10, {}, {}}}, -1), false},
        {"4097 high", anim(1, 4097, {{0, 4096, 1, 1, 1, 1, 10, {}, {}}}, -1), false},
        {"64 M pixels", big(4, 4096), true},
        {"over 64 M pixels", big(5, 4096), false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Mode 0 decodes everything during the call, so the result and FrameCount are final
        // without advancing the clock.
        gif.setDelayAnimation(0);
        EXPECT_EQ(gif.LoadAnimatedGIF_Array(r.data), r.loads);
        EXPECT_EQ(gif.FrameCount() > 0, r.loads);
    }
}

// A stream cut inside a frame's image data keeps that frame, its missing pixels at index 0.
TEST_F(Player, ATruncatedStreamKeepsItsCompleteFrames) {
    // Four 20 x 20 frames from gifbuild::noise, the k-th built with k as its last argument, so the
    // expected third frame can be rebuilt below.
    gifbuild::Writer w(20, 20, table());
    for (int k = 0; k < 4; ++k) {
        w.control(1, 10);
        w.image(gifbuild::frame(0, 0, 20, 20, gifbuild::noise(20, 20, 16, k), 4));
    }
    const Bytes whole = w.end();
    // Cutting 20 bytes past w.codeSizeAt[3] leaves the fourth frame partly decoded; its last pixel
    // reads 0.
    const Bytes cut(whole.begin(), whole.begin() + static_cast<long>(w.codeSizeAt[3]) + 20);
    gif.setDelayAnimation(0);
    ASSERT_TRUE(gif.LoadAnimatedGIF_Array(cut));
    EXPECT_EQ(gif.FrameCount(), 4);
    const auto fourth = gif.framePixels(4);
    EXPECT_EQ(fourth.back(), 0);
    const Bytes third = gifbuild::noise(20, 20, 16, 2);
    EXPECT_TRUE(std::equal(third.begin(), third.end(), gif.framePixels(3).begin()));
    // Cut exactly at w.codeSizeAt[3], the fourth frame has no image data at all and is dropped,
    // leaving 3.
    const Bytes beforeData(whole.begin(), whole.begin() + static_cast<long>(w.codeSizeAt[3]));
    ASSERT_TRUE(gif.LoadAnimatedGIF_Array(beforeData));
    EXPECT_EQ(gif.FrameCount(), 3);
}

TEST_F(Player, Files) {
    const support::TempDir folder("ravolt-gif-test");
    const std::filesystem::path dir = folder.path;
    const std::string good = (dir / "a.gif").string();
    const Bytes b = frames(2);
    // The temporary stream is flushed and closed at the end of this statement, before the load
    // reads the file.
    std::ofstream(good, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    EXPECT_TRUE(gif.LoadAnimatedGIF_File(good));
    EXPECT_EQ(gif.FrameCount(), 2);
    rt.advance(20);
    // What cannot be read leaves no data: the control ends up empty, and nothing blocks.
    const std::string fifo = (dir / "pipe.gif").string();
    // mkfifo makes a named pipe nobody writes to; a plain blocking open for reading waits for a
    // writer, so this row returns only if the load avoids that wait.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A missing path, a directory and the pipe each fail and leave FrameCount at 0, even right
    // after the good load.
    for (const std::string& bad : {(dir / "missing.gif").string(), dir.string(), fifo}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(gif.LoadAnimatedGIF_File(bad));
        EXPECT_EQ(gif.FrameCount(), 0);
    }
}

TEST_F(Player, RemoteLoads) {
    std::vector<std::pair<float, float>> sizes;
    bool cancel = false;
    // The completion handler receives the loaded image's width and height and may set Cancel; the
    // test copies its cancel flag into it.
    gif.RemoteLoadComplete = [&](float w, float h, bool& Cancel) {
        sizes.emplace_back(w, h);
        Cancel = cancel;
    };
    // An empty address starts no request.
    gif.LoadAnimatedGIF_Remote("");
    EXPECT_TRUE(http.calls.empty());

    gif.LoadAnimatedGIF_Remote("http://pictures.example/a.gif");
    ASSERT_EQ(http.calls.size(), 1u);
    EXPECT_EQ(http.calls[0].limits.maxBytes, media::kMaxGifFileBytes);
    EXPECT_EQ(http.calls[0].limits.timeoutMs, media::kGifRemoteTimeoutMs);
    EXPECT_TRUE(gif.remotePending());
    // The signature is rewritten as GIF89A in upper case; the load below still succeeds with it.
    Bytes upper = frames(2, 30, 20);
    std::copy_n("GIF89A", 6, upper.begin());
    http.succeed(upper);
    // The fake answers only when the runtime is pumped, so the request stays pending until here.
    rt.pump();
    EXPECT_FALSE(gif.remotePending());
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0], (std::pair<float, float>{30, 20}));
    // Sizes come as floats, 30 x 20 here. Fitted with the smaller factor, 8 / 30 ≈ 0.267 against 6
    // / 20 = 0.3, the 20-high image becomes 5.33, stored as 5.
    EXPECT_EQ(gif.FrameCount(), 2);
    EXPECT_EQ(gif.Width, 8);  // fitted into the 8 x 6 control (Stretch 1)
    EXPECT_EQ(gif.Height, 5);
    EXPECT_EQ(count("RemoteLoadFailure"), 0);

    // A handler that cancels keeps the image on show.
    cancel = true;
    // The handler still runs, adding a second size, but setting Cancel keeps the 2 frames on show
    // instead of the 3 downloaded.
    gif.LoadAnimatedGIF_Remote("https://pictures.example/b.gif");
    http.succeed(frames(3));
    rt.pump();
    EXPECT_EQ(sizes.size(), 2u);
    EXPECT_EQ(gif.FrameCount(), 2);

    struct Row {
        const char* what;
        std::function<void()> answer;
    };
    const Bytes two = frames(2);
    // Each answer fires RemoteLoadFailure once after the pump: a transport error, an HTTP status,
    // a stream cut after 14 bytes, bytes that are not a GIF, and a body one byte over the cap.
    const Row failures[] = {
        {"an error", [&] { http.fail("connection refused"); }},
        {"a status", [&] { http.fail("not found", 404); }},
        {"14 bytes", [&] { http.succeed(Bytes(two.begin(), two.begin() + 14)); }},
        {"not a GIF", [&] { http.succeed(Bytes(40, 'x')); }},
        {"too large", [&] { http.succeed(Bytes(media::kMaxGifFileBytes + 1, 'G')); }},
    };
    for (const Row& r : failures) {
        SCOPED_TRACE(r.what);
        events.clear();
        gif.LoadAnimatedGIF_Remote("http://pictures.example/c.gif");
        r.answer();
        rt.pump();
        EXPECT_EQ(count("RemoteLoadFailure"), 1);
        EXPECT_EQ(gif.FrameCount(), 2);  // the image on show stays
    }
    // A read that cannot start fails at once.
    for (const char* url : {"ftp://pictures.example/a.gif", "file:///etc/passwd", "a.gif"}) {
        // These addresses fail inside the call itself, before any pump.
        events.clear();
        gif.LoadAnimatedGIF_Remote(url);
        EXPECT_EQ(count("RemoteLoadFailure"), 1) << url;
    }
    // Only the latest read counts; a destroyed control's read is dropped.
    cancel = false;
    gif.LoadAnimatedGIF_Remote("http://pictures.example/1.gif");
    // Starting a second read cancels the first, the second-to-last entry in calls.
    gif.LoadAnimatedGIF_Remote("http://pictures.example/2.gif");
    EXPECT_TRUE(http.calls[http.calls.size() - 2].cancelled);
    {
        // When other goes out of scope its pending read, the last call made, is cancelled.
        media::ucAniGIF other(rt, "other");
        other.attach(&rt, &http);
        other.LoadAnimatedGIF_Remote("http://pictures.example/3.gif");
    }
    EXPECT_TRUE(http.calls.back().cancelled);
}

TEST_F(Player, PropertyNotifications) {
    // A fresh control already holds these values, so setting them raises nothing.
    gif.setMinFrameDelay(50);
    gif.setStretch(1);
    gif.setMirrored(0);
    gif.setDelayAnimation(1);
    gif.setLoops(0);
    EXPECT_TRUE(events.empty());
    // Each change notifies under its stored name, MinFrameDelay as Delay.
    gif.setMinFrameDelay(60);
    gif.setMirrored(2);
    gif.setDelayAnimation(2);
    gif.Enabled = false;
    gif.setMouseIcon({});
    EXPECT_EQ(events, (std::vector<std::string>{"changed Delay", "changed Mirrored",
                                                "changed DelayAnimation", "changed Enabled",
                                                "changed MouseIcon"}));
    // Setting a mouse icon puts MousePointer back to 0, even from 99.
    gif.MousePointer = 99;
    gif.setMouseIcon({});
    EXPECT_EQ(gif.MousePointer, 0);
}

TEST_F(Player, StoredProperties) {
    media::GifStoredProperties bag;
    // A control with default properties writes the GIF entry only, empty here.
    gif.WriteProperties(bag);
    ASSERT_EQ(bag.entries.size(), 1u);  // only the (empty) GIF
    EXPECT_EQ(bag.entries[0].first, "GIF");

    media::GifStoredProperties design;
    // Delay 5 reads back clamped to 10 and DelayLoad -1 reads as 1.
    design.write("GIF", frames(3, 8, 6, 10, 4));
    design.write("Delay", std::int32_t{5});
    design.write("Stretch", std::int32_t{4});
    design.write("DelayLoad", std::int32_t{-1});
    design.write("Mirror", std::int32_t{3});
    design.write("Enabled", false);
    design.write("MousePointer", std::int32_t{99});
    design.write("Loops", std::int32_t{-7});
    media::ucAniGIF made(rt, "made");
    made.ReadProperties(design);
    EXPECT_EQ(made.MinFrameDelay(), 10);
    EXPECT_EQ(made.Stretch(), 4);
    EXPECT_EQ(made.DelayAnimation(), 1);
    EXPECT_EQ(made.Mirrored(), 3);
    EXPECT_FALSE(made.Enabled);
    EXPECT_EQ(made.MousePointer, 99);
    EXPECT_EQ(made.FrameCount(), 3);
    EXPECT_EQ(made.loops(), 7);  // read once the GIF loaded

    media::GifStoredProperties out;
    made.WriteProperties(out);
    std::vector<std::string> keys;
    // The written keys follow this fixed order; DelayLoad, read back as 1, the value a fresh
    // control holds, is not among them.
    for (const auto& [k, v] : out.entries) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"GIF", "Delay", "Stretch", "Loops", "Mirror",
                                              "MousePointer", "Enabled"}));

    // Without a GIF the stored count is not read.
    media::GifStoredProperties noGif;
    noGif.write("Loops", std::int32_t{7});
    media::ucAniGIF none(rt, "none");
    none.ReadProperties(noGif);
    EXPECT_EQ(none.loops(), 0);
}

TEST_F(Player, ACopyHasThePropertiesButNoImage) {
    gif.setStretch(2);
    gif.setMinFrameDelay(80);
    ASSERT_TRUE(gif.LoadAnimatedGIF_Array(frames(2)));
    // Copying takes the settings but not the frames or surface; the copy shares rt, so after its
    // own load and 20 ms build it plays.
    media::ucAniGIF copy(gif);
    EXPECT_EQ(copy.Stretch(), 2);
    EXPECT_EQ(copy.MinFrameDelay(), 80);
    EXPECT_EQ(copy.FrameCount(), 0);
    EXPECT_TRUE(copy.surface().isNull());
    ASSERT_TRUE(copy.LoadAnimatedGIF_Array(frames(2)));
    rt.advance(20);
    EXPECT_EQ(copy.Action(), 1);  // it plays on the same runtime
}

TEST_F(Player, WithoutARuntimeEveryFrameIsBuiltAndNothingPlays) {
    // Built without a runtime the control has no clock: the load builds all frames and never
    // plays, but stepping still moves from frame 1 to 2.
    media::ucAniGIF bare("bare");
    ASSERT_TRUE(bare.LoadAnimatedGIF_Array(frames(3)));
    EXPECT_FALSE(bare.framePixels(3).empty());
    EXPECT_EQ(bare.Action(), 0);
    EXPECT_EQ(bare.state().CurrentFrame, 1);
    bare.setAction(3);
    EXPECT_EQ(bare.state().CurrentFrame, 2);
}

// Handlers may reload, stop or destroy the control in the middle of its own work.
TEST_F(Player, HandlersThatChangeTheControl) {
    // Reloaded from its paint of the last frame, the control plays the new image.
    int reloads = 0;
    // reloads limits the reload to the first paint of frame 3; the new two-frame image has its own
    // 20 ms build, then plays and never reaches a frame 3.
    gif.reportOver = [&](int f) {
        if (f == 3 && reloads++ == 0)
            gif.LoadAnimatedGIF_Array(frames(2));
    };
    ASSERT_TRUE(gif.LoadAnimatedGIF_Array(frames(3)));
    rt.advance(20);
    rt.advance(200);
    EXPECT_EQ(gif.FrameCount(), 2);
    rt.advance(20);
    EXPECT_EQ(gif.Action(), 1);
    rt.advance(1000);
    EXPECT_EQ(reloads, 1);

    // Paused from that paint: it stays paused.
    gif.reportOver = [&](int f) {
        if (f == 3)
            gif.setAction(2);
    };
    // Pausing from inside the paint sticks: the control does not switch back to play afterwards,
    // so a second later frame 3 is still shown.
    ASSERT_TRUE(gif.LoadAnimatedGIF_Array(frames(3)));
    rt.advance(20);
    rt.advance(1000);
    EXPECT_EQ(frame(), 3);
    EXPECT_EQ(gif.Action(), 2);

    // Destroyed from its own events: nothing touches it afterwards.
    auto owned = std::make_unique<media::ucAniGIF>(rt, "owned");
    // With one pass, 500 ms covers the build and both 100 ms frames, so the handler resets owned
    // while the control paints frame 2.
    owned->reportOver = [&](int f) {
        if (f == 2)
            owned.reset();
    };
    ASSERT_TRUE(owned->LoadAnimatedGIF_Array(frames(2, 8, 6, 10, 1)));
    rt.advance(20);
    rt.advance(500);
    EXPECT_EQ(owned, nullptr);
    auto ending = std::make_unique<media::ucAniGIF>(rt, "ending");
    // ending has no clock advance for its build beyond the 500 ms, and is destroyed by its own
    // LoopsEnded handler when its single pass ends.
    ending->LoopsEnded = [&] { ending.reset(); };
    ASSERT_TRUE(ending->LoadAnimatedGIF_Array(frames(2, 8, 6, 10, 1)));
    rt.advance(500);
    EXPECT_EQ(ending, nullptr);
    auto single = std::make_unique<media::ucAniGIF>(rt, "single");
    // A single frame reports during the load, so the handler resets single before the call
    // returns; with && the expectation holds whatever the load returns once the pointer is empty.
    single->reportOver = [&](int) { single.reset(); };
    EXPECT_FALSE(single->LoadAnimatedGIF_Array(frames(1)) && single);
    EXPECT_EQ(single, nullptr);
}

}  // namespace
