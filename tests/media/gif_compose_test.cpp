// Composition through the control: the canvas and its mask, disposal 0 to 3 and transparency,
// the stretch modes, mirroring and the scaled surface.
#include <gtest/gtest.h>

#include "gif_test_anim.h"
#include "media/gif_control.h"
#include "platform/virtual_runtime.h"

namespace {

using namespace giftest;

// A control of the image's own size that plays nothing by itself: each frame is reached with
// the step action, as the frame dump does.
struct Stepper {
    media::ucAniGIF gif{"gif"};
    explicit Stepper(const Bytes& b, int stretch = 4) {
        gif.setStretch(stretch);
        gif.setDelayAnimation(2);
        EXPECT_TRUE(gif.LoadAnimatedGIF_Array(b));
    }
    // The composed image of frame k (1-based), stepping from frame 1.
    ui::Picture frame(int k) {
        while (gif.state().CurrentFrame != k) gif.setAction(3);
        return gif.composedImage();
    }
};

TEST(GifCompose, ASingleFrameIsDrawnAtOnceAtItsPlace) {
    const Bytes b = anim(6, 5, {{2, 1, 3, 2, 4, 0, 10, {}, {}}}, -1);
    media::ucAniGIF gif("gif");
    gif.setStretch(4);
    ASSERT_TRUE(gif.LoadAnimatedGIF_Array(b));
    EXPECT_EQ(gif.state().CurrentFrame, 1);
    EXPECT_EQ(gif.Action(), 0);
    EXPECT_FALSE(gif.hasCanvas());
    const ui::Picture& p = gif.composedImage();
    ASSERT_EQ(p.format, ui::PictureFormat::Bitmap);
    EXPECT_EQ(p.width, 5);  // left + width
    EXPECT_EQ(p.height, 3);
    EXPECT_EQ(at(p, 0, 0), clear());
    EXPECT_EQ(at(p, 2, 1), opaque(4));
    EXPECT_EQ(at(p, 4, 2), opaque(4));
    // The control took the image's size and shows the image itself.
    EXPECT_EQ(gif.Width, 5);
    EXPECT_EQ(gif.Height, 3);
    EXPECT_EQ(gif.surface(), p);
    gif.setAction(1);  // a single image is never animated
    EXPECT_EQ(gif.Action(), 0);
}

TEST(GifCompose, TheTransparentColourShowsNowhere) {
    const Bytes px{1, 2, 1, 2};
    const Bytes b = anim(2, 2, {{0, 0, 2, 2, 0, 0, 10, 2, px}}, -1);
    media::ucAniGIF gif("gif");
    gif.setStretch(4);
    ASSERT_TRUE(gif.LoadAnimatedGIF_Array(b));
    const ui::Picture& p = gif.composedImage();
    EXPECT_EQ(at(p, 0, 0), opaque(1));
    EXPECT_EQ(at(p, 1, 0), clear());
    EXPECT_EQ(at(p, 0, 1), opaque(1));
    EXPECT_EQ(at(p, 1, 1), clear());
}

// Frame 1 covers 6 x 6 in colour 1; frame 2 (disposal d) covers (1, 1, 3, 3) in colour 2 with
// its centre transparent; frame 3 is one pixel at (5, 5). What frame 3 shows where frame 2 was
// depends on frame 2's disposal.
TEST(GifCompose, DisposalModes) {
    struct Row {
        int disposal;
        Px edge;    // on frame 2's rectangle, where it was opaque
        Px centre;  // where it was transparent
    };
    const Row rows[] = {{0, opaque(2), opaque(1)},
                        {1, opaque(2), opaque(1)},
                        {2, clear(), clear()},
                        {3, opaque(1), opaque(1)}};
    const Bytes ring{2, 2, 2, 2, 9, 2, 2, 2, 2};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.disposal);
        Stepper s(anim(6, 6,
                       {{0, 0, 6, 6, 1, 1, 10, {}, {}},
                        {1, 1, 3, 3, 0, r.disposal, 10, 9, ring},
                        {5, 5, 1, 1, 3, 1, 10, {}, {}}}));
        EXPECT_TRUE(s.gif.hasCanvas());
        EXPECT_EQ(s.gif.hasMask(), r.disposal >= 2);
        const ui::Picture two = s.frame(2);
        EXPECT_EQ(at(two, 1, 1), opaque(2));
        EXPECT_EQ(at(two, 2, 2), opaque(1));  // frame 1 through the transparent pixel
        EXPECT_EQ(at(two, 0, 0), opaque(1));
        const ui::Picture three = s.frame(3);
        EXPECT_EQ(at(three, 1, 1), r.edge);
        EXPECT_EQ(at(three, 2, 2), r.centre);
        EXPECT_EQ(at(three, 3, 3), r.edge);
        EXPECT_EQ(at(three, 4, 4), opaque(1));
        EXPECT_EQ(at(three, 0, 0), opaque(1));
        EXPECT_EQ(at(three, 5, 5), opaque(3));
        // The next pass starts again from a clear canvas.
        const ui::Picture one = s.frame(1);
        EXPECT_EQ(at(one, 5, 5), opaque(1));
        EXPECT_EQ(at(one, 1, 1), opaque(1));
    }
}

TEST(GifCompose, ASmallTransparentFrameShowsTheFirstThroughAndAround) {
    Stepper s(
        anim(4, 4, {{0, 0, 4, 4, 1, 1, 10, {}, {}}, {1, 1, 2, 2, 0, 1, 10, 5, Bytes{3, 5, 5, 3}}}));
    EXPECT_TRUE(s.gif.hasCanvas());
    EXPECT_FALSE(s.gif.hasMask());  // the first frame covers everything
    const ui::Picture two = s.frame(2);
    EXPECT_EQ(at(two, 1, 1), opaque(3));
    EXPECT_EQ(at(two, 2, 1), opaque(1));
    EXPECT_EQ(at(two, 0, 0), opaque(1));
    EXPECT_EQ(at(two, 3, 3), opaque(1));
}

// Which animations get a canvas and a mask.
TEST(GifCompose, CanvasAndMaskChoice) {
    struct Row {
        const char* what;
        std::vector<F> frames;
        bool canvas, mask;
    };
    const std::vector<Row> rows = {
        {"every frame restores to the background",
         {{0, 0, 4, 4, 1, 2, 10, {}, {}}, {1, 1, 2, 2, 2, 2, 10, {}, {}}},
         false,
         false},
        {"restore to previous and leave",
         {{0, 0, 4, 4, 1, 1, 10, {}, {}}, {1, 1, 2, 2, 2, 3, 10, {}, {}}},
         true,
         true},
        {"whole opaque first frame, transparent later ones",
         {{0, 0, 4, 4, 1, 1, 10, {}, {}}, {1, 1, 2, 2, 2, 1, 10, 2, {}}},
         true,
         false},
        {"a transparent first frame",
         {{0, 0, 4, 4, 1, 1, 10, 1, {}}, {1, 1, 2, 2, 2, 1, 10, {}, {}}},
         true,
         true},
        {"a smaller first frame and a transparent later one",
         {{0, 0, 2, 2, 1, 1, 10, {}, {}}, {0, 0, 4, 4, 2, 1, 10, 3, {}}},
         true,
         true},
        {"opaque frames leaving their pixels",
         {{0, 0, 2, 2, 1, 0, 10, {}, {}}, {2, 2, 2, 2, 2, 1, 10, {}, {}}},
         true,
         false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Stepper s(anim(4, 4, r.frames));
        EXPECT_EQ(s.gif.hasCanvas(), r.canvas);
        EXPECT_EQ(s.gif.hasMask(), r.mask);
    }
    // Without a mask the pixels no frame has covered are black and opaque.
    Stepper s(anim(4, 4, rows.back().frames));
    EXPECT_EQ(at(s.frame(1), 3, 3), black());
    EXPECT_EQ(at(s.frame(2), 3, 3), opaque(2));
    EXPECT_EQ(at(s.frame(2), 0, 3), black());
    // Without a canvas each frame shows alone.
    Stepper alone(anim(4, 4, rows.front().frames));
    EXPECT_EQ(at(alone.frame(2), 0, 0), clear());
    EXPECT_EQ(at(alone.frame(2), 1, 1), opaque(2));
}

TEST(GifCompose, TheStripHoldsTheFramesSideBySide) {
    Stepper s(anim(30, 12,
                   {{0, 0, 10, 8, 1, 1, 10, {}, {}},
                    {0, 0, 20, 12, 2, 1, 10, {}, {}},
                    {0, 0, 30, 6, 3, 1, 10, {}, {}}}));
    EXPECT_EQ(s.gif.stripWidth(), 60);
    EXPECT_EQ(s.gif.stripHeight(), 12);
    const auto& f = s.gif.state().Frames;
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[0].position, 0);
    EXPECT_EQ(f[1].position, 10);
    EXPECT_EQ(f[2].position, 30);
}

TEST(GifCompose, StretchModes) {
    struct Row {
        int stretch, w, h;  // the available size
        float sx, sy;
        int dw, dh;
    };
    const Row rows[] = {
        {1, 300, 300, 3.0f, 3.0f, 300, 150}, {3, 300, 300, 1.0f, 1.0f, 100, 50},
        {2, 300, 300, 3.0f, 6.0f, 300, 300}, {0, 300, 300, 1.0f, 1.0f, 100, 50},
        {4, 300, 300, 1.0f, 1.0f, 100, 50},  {1, 80, 80, 0.8f, 0.8f, 80, 40},
        {3, 80, 80, 0.8f, 0.8f, 80, 40},     {0, 80, 80, 1.0f, 1.0f, 80, 50},
        {1, 65, 65, 0.65f, 0.65f, 65, 32},  // 32.5 rounds to the even 32
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.stretch << " " << r.w << "x" << r.h);
        const media::FitResult fit = media::fitImage(r.stretch, 100, 50, r.w, r.h);
        EXPECT_FLOAT_EQ(fit.scaleX, r.sx);
        EXPECT_FLOAT_EQ(fit.scaleY, r.sy);
        EXPECT_EQ(fit.width, r.dw);
        EXPECT_EQ(fit.height, r.dh);
        // The load takes the factors; the fitting modes size the control to the drawn size.
        media::ucAniGIF gif("gif");
        gif.setStretch(r.stretch);
        gif.Move(0, 0, r.w, r.h);
        ASSERT_TRUE(gif.LoadAnimatedGIF_Array(frames(1, 100, 50)));
        EXPECT_FLOAT_EQ(gif.state().DrawScaleX, r.sx);
        EXPECT_FLOAT_EQ(gif.state().DrawScaleY, r.sy);
        const bool fits = r.stretch == 1 || r.stretch == 3 || r.stretch == 4;
        EXPECT_EQ(gif.Width, fits ? r.dw : r.w);
        EXPECT_EQ(gif.Height, fits ? r.dh : r.h);
        EXPECT_EQ(gif.surface().width, std::min(r.dw, r.w));
        EXPECT_EQ(gif.surface().height, std::min(r.dh, r.h));
        EXPECT_EQ(at(gif.surface(), r.dw / 2, r.dh / 2), opaque(1));
        // Resized by its host, the control takes the drawn size of the new room.
        gif.Width = r.w - 10;
        const media::FitResult again = media::fitImage(r.stretch, 100, 50, r.w - 10, gif.Height);
        EXPECT_EQ(gif.Width, again.width);
        EXPECT_EQ(gif.surface().width, std::min(again.width, r.w - 10));
    }
}

TEST(GifCompose, TheLoadResizesInTheFittingModes) {
    struct Row {
        int stretch, width, height;
    };
    for (Row r :
         {Row{0, 80, 80}, Row{1, 80, 40}, Row{2, 80, 80}, Row{3, 80, 40}, Row{4, 100, 50}}) {
        SCOPED_TRACE(r.stretch);
        media::ucAniGIF gif("gif");
        gif.setStretch(r.stretch);
        gif.Move(0, 0, 80, 80);
        ASSERT_TRUE(gif.LoadAnimatedGIF_Array(frames(2, 100, 50)));
        EXPECT_EQ(gif.Width, r.width);
        EXPECT_EQ(gif.Height, r.height);
        EXPECT_EQ(gif.surface().width, std::min(r.width, r.stretch == 0 ? 80 : r.width));
    }
}

// A scaled surface keeps the colours of an opaque image and smooths its edges.
TEST(GifCompose, TheEmoticonSizeScalesSmoothly) {
    Bytes px(85 * 85);
    for (int y = 0; y < 85; ++y)
        for (int x = 0; x < 85; ++x) px[static_cast<std::size_t>(y * 85 + x)] = x < 42 ? 1 : 2;
    media::ucAniGIF gif("gif");
    gif.Move(0, 0, 65, 65);
    ASSERT_TRUE(gif.LoadAnimatedGIF_Array(anim(85, 85, {{0, 0, 85, 85, 0, 1, 10, {}, px}}, -1)));
    EXPECT_EQ(gif.Width, 65);
    EXPECT_EQ(gif.Height, 65);
    const ui::Picture& s = gif.surface();
    ASSERT_EQ(s.width, 65);
    ASSERT_EQ(s.height, 65);
    EXPECT_EQ(at(s, 5, 30), opaque(1));
    EXPECT_EQ(at(s, 60, 30), opaque(2));
    const Px edge = at(s, 32, 30);
    EXPECT_EQ(edge.alpha, 255);
    EXPECT_NE(edge.rgb, colorOf(1));
    EXPECT_NE(edge.rgb, colorOf(2));
}

TEST(GifCompose, MirroringMovesFramesAndFlipsPixels) {
    // Frame 2 at left 10, width 20, in a 100-wide image; frame 1 has a marked corner.
    Bytes corner = gifbuild::solid(100, 10, 1);
    corner[0] = 5;
    Stepper s(
        anim(100, 10, {{0, 0, 100, 10, 0, 1, 10, {}, corner}, {10, 2, 20, 3, 2, 1, 10, {}, {}}}));
    s.frame(2);
    s.gif.setMirrored(1);
    EXPECT_EQ(s.gif.state().Frames[1].left, 70);
    EXPECT_EQ(s.gif.state().Frames[1].top, 2);
    EXPECT_EQ(at(s.frame(1), 99, 0), opaque(5));
    EXPECT_EQ(at(s.frame(1), 0, 0), opaque(1));
    EXPECT_EQ(at(s.frame(2), 75, 3), opaque(2));
    EXPECT_EQ(at(s.frame(2), 15, 3), opaque(1));
    s.gif.setMirrored(0);
    EXPECT_EQ(s.gif.state().Frames[1].left, 10);
    EXPECT_EQ(at(s.frame(1), 0, 0), opaque(5));
    // 3, then 1: the second change flips top to bottom only.
    s.gif.setMirrored(3);
    EXPECT_EQ(s.gif.state().Frames[1].left, 70);
    EXPECT_EQ(s.gif.state().Frames[1].top, 5);
    EXPECT_EQ(at(s.frame(1), 99, 9), opaque(5));
    s.gif.setMirrored(1);
    EXPECT_EQ(s.gif.state().Frames[1].left, 70);
    EXPECT_EQ(s.gif.state().Frames[1].top, 2);
    EXPECT_EQ(at(s.frame(1), 99, 0), opaque(5));
    // Out of range: ignored.
    s.gif.setMirrored(4);
    s.gif.setMirrored(-1);
    EXPECT_EQ(s.gif.Mirrored(), 1);
}

// A style set before the load applies to the frames as they are built, the deferred ones too.
TEST(GifCompose, MirroredBeforeTheLoad) {
    platform::VirtualRuntime rt;
    Bytes corner = gifbuild::solid(4, 3, 1);
    corner[0] = 5;
    const Bytes b =
        anim(4, 3, {{0, 0, 4, 3, 0, 1, 10, {}, corner}, {0, 0, 4, 3, 0, 1, 10, {}, corner}});
    media::ucAniGIF gif(rt, "gif");
    gif.setStretch(4);
    gif.setMirrored(2);
    ASSERT_TRUE(gif.LoadAnimatedGIF_Array(b));
    EXPECT_EQ(gif.Action(), 1);  // building
    EXPECT_TRUE(gif.state().FirstFrameMirrored);
    EXPECT_EQ(at(gif.composedImage(), 0, 2), opaque(5));
    rt.advance(20);
    EXPECT_FALSE(gif.state().FirstFrameMirrored);
    EXPECT_EQ(gif.framePixels(1)[8], 5);  // row 2, column 0
    EXPECT_EQ(gif.framePixels(2)[8], 5);
}

}  // namespace
