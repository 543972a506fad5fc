// The block walk of GIF streams written by the tests.
#include "media/gif_parser.h"

#include <gtest/gtest.h>

#include "gif_build.h"

namespace {

using gifbuild::Bytes;
using gifbuild::Writer;

// Runs ParseGif with a frame limit of 2000 by default and checks that its return value equals the
// number of frames it stored, so every test using this helper also checks that the two agree.
media::ParsedGif parse(const Bytes& b, int maxFrames = 2000) {
    media::ParsedGif p;
    const int n = media::ParseGif(b, p, maxFrames);
    EXPECT_EQ(n, static_cast<int>(p.Frames.size()));
    return p;
}

// Returns only the count, which is 0 for rejected data, for cases where the parsed contents don't
// matter.
int frames(const Bytes& b) {
    media::ParsedGif p;
    return media::ParseGif(b, p, 2000);
}

// A 20 x 10 screen with a four-colour global table; the first frame covers the screen and the
// second is 5 x 4 at (2, 3). The version string lets the header be varied.
Bytes twoFrames(const std::string& version = "GIF89a") {
    Writer w(20, 10, gifbuild::palette(4), version);
    w.image(gifbuild::frame(0, 0, 20, 10, gifbuild::solid(20, 10, 1), 2));
    w.image(gifbuild::frame(2, 3, 5, 4, gifbuild::solid(5, 4, 2), 2));
    return w.end();
}

TEST(GifParser, AcceptsBothVersionsInAnyLetterCase) {
    struct Row {
        const char* version;
        int frames;
    };
    // Letter case in the signature and version doesn't matter, but only the 87a and 89a versions
    // are taken; an unknown version, a non-digit or another signature gives 0 frames.
    for (Row r : {Row{"GIF89a", 2}, Row{"GIF87a", 2}, Row{"gif89A", 2}, Row{"Gif87a", 2},
                  Row{"GIF90a", 0}, Row{"GIF8 a", 0}, Row{"JFIF89", 0}}) {
        SCOPED_TRACE(r.version);
        EXPECT_EQ(frames(twoFrames(r.version)), r.frames);
    }
}

TEST(GifParser, ShortDataIsNotUsable) {
    const Bytes whole = twoFrames();
    // Every length here stops within the 6-byte header or the 7-byte screen descriptor that
    // follows it, so none of them yields a frame.
    for (std::size_t n : {0u, 3u, 5u, 6u, 10u, 12u}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(frames(Bytes(whole.begin(), whole.begin() + static_cast<long>(n))), 0);
    }
}

TEST(GifParser, FramesGiveTheImageSizeNotTheScreen) {
    Writer w(100, 100, gifbuild::palette(2));
    w.image(gifbuild::frame(5, 5, 40, 30, gifbuild::solid(40, 30, 1), 2));
    const auto p = parse(w.end());
    ASSERT_EQ(p.Frames.size(), 1u);
    // The image size is the frame's far edge, left + width = 5 + 40 = 45 and top + height = 5 + 30
    // = 35, not the 100 x 100 screen.
    EXPECT_EQ(p.ImageWidth, 45);
    EXPECT_EQ(p.ImageHeight, 35);
    const media::GifFrame& f = p.Frames[0];
    EXPECT_EQ(f.left, 5);
    EXPECT_EQ(f.top, 5);
    EXPECT_EQ(f.width, 40);
    EXPECT_EQ(f.height, 30);
    // With no control extension, the delay, palette and transparency fields all stay 0.
    EXPECT_EQ(f.delay, 0);
    EXPECT_EQ(f.palette, 0);
    EXPECT_EQ(f.transparent, 0);
    EXPECT_EQ(p.loops, 0);
}

// Palettes holds the global table first, then each local table in the order it appears; a frame
// without a local table goes back to index 0, and the next local table gets index 2.
TEST(GifParser, GlobalAndLocalTables) {
    const auto global = gifbuild::palette(8, 1);
    Writer w(10, 10, global);
    auto a = gifbuild::frame(0, 0, 10, 10, gifbuild::solid(10, 10, 3), 3);
    w.image(a);
    auto b = a;
    b.local = gifbuild::palette(4, 2);
    // Two bits of minimum code size match the four-entry local table, and 8 bits match the
    // 256-entry one further down.
    b.minCodeSize = 2;
    w.image(b);
    w.image(a);
    auto c = a;
    c.local = gifbuild::palette(256, 3);
    c.minCodeSize = 8;
    w.image(c);
    const auto p = parse(w.end());
    ASSERT_EQ(p.Frames.size(), 4u);
    EXPECT_EQ(p.Frames[0].palette, 0);
    EXPECT_EQ(p.Frames[1].palette, 1);
    EXPECT_EQ(p.Frames[2].palette, 0);
    EXPECT_EQ(p.Frames[3].palette, 2);
    ASSERT_EQ(p.Palettes.size(), 3u);
    EXPECT_EQ(p.Palettes[0].count, 8);
    EXPECT_EQ(p.Palettes[1].count, 4);
    EXPECT_EQ(p.Palettes[2].count, 256);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(p.Palettes[0].colors[i], global[i]);
    EXPECT_EQ(p.Palettes[2].colors[255], gifbuild::palette(256, 3)[255]);
}

// With no global table, one frame lacking a local table makes the whole parse return 0, not just
// drop that frame.
TEST(GifParser, AFrameWithoutAnyTableMakesTheDataUnusable) {
    Writer w(10, 10);
    auto a = gifbuild::frame(0, 0, 10, 10, gifbuild::solid(10, 10, 1), 2);
    a.local = gifbuild::palette(4);
    w.image(a);
    w.image(a);
    EXPECT_EQ(frames(w.bytes), 2);  // cut before the trailer: two frames with their tables
    auto bare = a;
    // Removing the local table leaves this third frame without any table.
    bare.local.reset();
    w.image(bare);
    EXPECT_EQ(frames(w.end()), 0);
}

TEST(GifParser, GraphicControlExtensions) {
    struct Row {
        int disposal;
        int extra;  // further bits of the packed byte
        int delayCs;
        std::optional<int> transparent;
        int firstDisposal, laterDisposal, delayMs;
    };
    // Columns: the disposal and extra bits written, the delay in centiseconds, the transparent
    // index, and then the expected first and later disposal and the delay in milliseconds.
    // Disposal 3 on the first frame reads as 0; the largest delay, 65535 cs, becomes 655350 ms.
    const Row rows[] = {
        {0, 0, 0, {}, 0, 0, 0},
        {1, 0, 7, {}, 1, 1, 70},
        {2, 0, 10, 5, 2, 2, 100},
        {3, 0, 1, {}, 0, 3, 10},
        {1, 0x10, 65535, 255, 1, 1, 655350},  // bit 4 set: only bits 2 and 3 count
        {3, 0x02, 2, 0, 0, 3, 20},            // user input flag ignored
    };
    for (const Row& r : rows) {
        // The trace key is disposal * 100 + extra, for example 116 for the row with bit 4 set.
        SCOPED_TRACE(r.disposal * 100 + r.extra);
        Writer w(4, 4, gifbuild::palette(4));
        // Each of the two frames gets its own extension, so the second frame shows the values free
        // of the special treatment of a first frame.
        for (int k = 0; k < 2; ++k) {
            w.control(r.disposal, r.delayCs, r.transparent, r.extra);
            w.image(gifbuild::frame(0, 0, 4, 4, gifbuild::solid(4, 4, 1), 2));
        }
        const auto p = parse(w.end());
        ASSERT_EQ(p.Frames.size(), 2u);
        EXPECT_EQ(p.Frames[0].disposal, r.firstDisposal);
        EXPECT_EQ(p.Frames[1].disposal, r.laterDisposal);
        EXPECT_EQ(p.Frames[1].delay, r.delayMs);
        EXPECT_EQ(p.Frames[1].transparent, r.transparent ? 1 : 0);
        // The index reads as 0 when no transparency flag is set.
        EXPECT_EQ(p.Frames[1].transparentIndex, r.transparent.value_or(0));
        // The frame's first block is its extension.
        EXPECT_EQ(p.Frames[1].position, static_cast<int>(w.blockStarts[5]) + 1);
    }
}

// The second extension replaces every field of the first, including clearing the transparency that
// the first set.
TEST(GifParser, TheLastOfTwoControlExtensionsCounts) {
    Writer w(4, 4, gifbuild::palette(4));
    w.control(2, 30, 1);
    w.control(1, 40);
    w.image(gifbuild::frame(0, 0, 4, 4, gifbuild::solid(4, 4, 1), 2));
    const auto p = parse(w.end());
    ASSERT_EQ(p.Frames.size(), 1u);
    EXPECT_EQ(p.Frames[0].disposal, 1);
    EXPECT_EQ(p.Frames[0].delay, 400);
    EXPECT_EQ(p.Frames[0].transparent, 0);
    EXPECT_EQ(p.Frames[0].position, static_cast<int>(w.blockStarts[3]) + 1);
}

// A comment between the control extension and its image doesn't detach them: the frame's position
// starts at the extension, while its span starts at the image descriptor.
TEST(GifParser, PositionAndSpanAroundAComment) {
    Writer w(4, 4, gifbuild::palette(4));
    w.control(1, 5);
    w.comment("between the extension and its image");
    w.image(gifbuild::frame(0, 0, 4, 4, gifbuild::solid(4, 4, 1), 2));
    w.image(gifbuild::frame(0, 0, 4, 4, gifbuild::solid(4, 4, 2), 2));
    const Bytes b = w.end();
    const auto p = parse(b);
    ASSERT_EQ(p.Frames.size(), 2u);
    EXPECT_EQ(p.Frames[0].position, static_cast<int>(w.blockStarts[2]) + 1);
    EXPECT_EQ(p.FrameSpans[0].offset, static_cast<int>(w.descriptorAt[0]) + 1);
    // Without an extension of its own the frame starts at its descriptor.
    EXPECT_EQ(p.Frames[1].position, static_cast<int>(w.descriptorAt[1]) + 1);
    // An extension applies only to the image that follows it, so the second frame's delay is 0.
    EXPECT_EQ(p.Frames[1].delay, 0);
    // A span runs from the introducer through the data's terminator.
    EXPECT_EQ(p.FrameSpans[0].offset + p.FrameSpans[0].length - 1,
              static_cast<int>(w.descriptorAt[1]));
    // In 1-based terms, b.size() - 1 is the byte just before the stream's last byte.
    EXPECT_EQ(p.FrameSpans[1].offset + p.FrameSpans[1].length - 1, static_cast<int>(b.size()) - 1);
}

TEST(GifParser, LoopingExtension) {
    struct Row {
        int loops, subBlockLength, expected;
    };
    // Rows are loop count, length of the loop sub-block and expected loops; only a sub-block of
    // length 3 is read, and a count up to 65535 is kept.
    for (Row r : {Row{0, 3, 0}, Row{5, 3, 5}, Row{65535, 3, 65535}, Row{7, 5, 0}, Row{7, 4, 0}}) {
        SCOPED_TRACE(r.loops * 10 + r.subBlockLength);
        Writer w(4, 4, gifbuild::palette(4));
        w.looping(r.loops, r.subBlockLength);
        w.image(gifbuild::frame(0, 0, 4, 4, gifbuild::solid(4, 4, 1), 2));
        w.image(gifbuild::frame(0, 0, 4, 4, gifbuild::solid(4, 4, 1), 2));
        const auto p = parse(w.end());
        EXPECT_EQ(p.Frames.size(), 2u);
        EXPECT_EQ(p.loops, r.expected);
    }
}

// A comment, an application block of 600 bytes, one with a short identifier, plain text, an
// unknown label and stray zero bytes are all skipped, leaving the loops and both frames intact.
TEST(GifParser, OtherExtensionsArePassedOver) {
    Writer w(4, 4, gifbuild::palette(4));
    w.comment("hello");
    w.application("XMP DataXMP", Bytes(600, 'x'));
    w.application("NETSCAPE", Bytes{3, 1, 9, 0});  // a shorter identifier is another extension
    w.plainText();
    w.unknownExtension(0x99);
    w.raw(Bytes{0, 0, 0});  // zero bytes between blocks
    w.image(gifbuild::frame(1, 2, 3, 2, gifbuild::solid(3, 2, 1), 2));
    w.comment("");
    w.image(gifbuild::frame(0, 0, 4, 4, gifbuild::solid(4, 4, 1), 2));
    const auto p = parse(w.end());
    ASSERT_EQ(p.Frames.size(), 2u);
    EXPECT_EQ(p.loops, 0);
    EXPECT_EQ(p.Frames[0].left, 1);
    EXPECT_EQ(p.Frames[0].top, 2);
}

// A byte that opens no block ends the walk and keeps the frames before it; the image placed after
// that byte is never counted.
TEST(GifParser, TheLoopEndsAtATrailerOrAnUnexpectedByte) {
    Writer w(4, 4, gifbuild::palette(4));
    w.image(gifbuild::frame(0, 0, 4, 4, gifbuild::solid(4, 4, 1), 2));
    Bytes unexpected = w.bytes;
    unexpected.push_back(0x42);
    Writer rest(4, 4, gifbuild::palette(4));
    rest.image(gifbuild::frame(0, 0, 4, 4, gifbuild::solid(4, 4, 1), 2));
    // The tail runs from the second writer's first image descriptor to its end, so it holds one
    // complete image.
    const Bytes tail(rest.bytes.begin() + static_cast<long>(rest.descriptorAt[0]),
                     rest.bytes.end());
    unexpected.insert(unexpected.end(), tail.begin(), tail.end());
    EXPECT_EQ(frames(unexpected), 1);
    EXPECT_EQ(frames(w.bytes), 1);  // no trailer at all
    Bytes afterTrailer = w.end();
    afterTrailer.insert(afterTrailer.end(), tail.begin(), tail.end());
    EXPECT_EQ(frames(afterTrailer), 1);
}

// Every cut of a stream of every kind of block: the frames whose minimum code size byte is
// inside the data are kept (a frame cut inside its image data counts); nothing at all when the
// header or the global table is cut.
TEST(GifParser, TruncatedAtEveryByte) {
    Writer w(30, 20, gifbuild::palette(16));
    w.looping(3);
    w.comment("a comment");
    w.control(1, 10);
    w.image(gifbuild::frame(0, 0, 30, 20, gifbuild::noise(30, 20, 16, 1), 4));
    w.application("ABCDEFGH123", Bytes{1, 2, 3});
    w.control(2, 20, 3);
    auto local = gifbuild::frame(5, 5, 10, 10, gifbuild::noise(10, 10, 4, 2), 2);
    local.local = gifbuild::palette(4, 9);
    local.subBlock = 7;
    w.image(local);
    w.plainText();
    w.control(3, 30);
    auto interlaced = gifbuild::frame(0, 0, 30, 20, gifbuild::noise(30, 20, 16, 3), 4);
    interlaced.interlaced = true;
    w.image(interlaced);
    const Bytes whole = w.end();
    // 13 bytes of header and screen descriptor plus 3 bytes for each of the 16 colours gives 61.
    const std::size_t header = 13 + 3 * 16;
    const media::ParsedGif intact = parse(whole);
    ASSERT_EQ(intact.Frames.size(), 3u);
    for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        const Bytes part(whole.begin(), whole.begin() + static_cast<long>(cut));
        int expected = 0;
        // A frame counts once its code-size byte, at 0-based index `at`, lies within the first
        // `cut` bytes.
        if (cut >= header)
            for (std::size_t at : w.codeSizeAt)
                if (at < cut)
                    ++expected;
        media::ParsedGif p;
        ASSERT_EQ(media::ParseGif(part, p, 2000), expected);
        if (expected > 0) {
            // The looping extension comes before every frame, so any kept frame means it was read.
            EXPECT_EQ(p.loops, 3);
            // The last frame's span ends at its terminator, or past the end of a cut inside it.
            const media::FrameSpan& s = p.FrameSpans.back();
            const media::FrameSpan& full = intact.FrameSpans[p.FrameSpans.size() - 1];
            const int end = s.offset + s.length - 1;  // 1-based position of its terminator
            const int fullEnd = full.offset + full.length - 1;
            EXPECT_EQ(s.offset, full.offset);
            // Once the cut reaches the intact span's end the two spans agree; before that, the
            // span still runs to the end its sizes declare, past the data.
            if (static_cast<int>(cut) >= fullEnd) {
                EXPECT_EQ(end, fullEnd);
            } else {
                EXPECT_GT(end, static_cast<int>(cut));
            }
        }
    }
    // Cut exactly at each block boundary: the same rule, named once more for the boundaries.
    for (std::size_t start : w.blockStarts) {
        SCOPED_TRACE(start);
        int expected = 0;
        if (start >= header)
            for (std::size_t at : w.codeSizeAt)
                if (at < start)
                    ++expected;
        EXPECT_EQ(frames(Bytes(whole.begin(), whole.begin() + static_cast<long>(start))), expected);
    }
}

// Hitting the limit returns the limit and sets tooManyFrames; with the same object and a limit
// equal to the frame count, the flag is cleared, so the flag is set afresh on each call.
TEST(GifParser, StopsAtTheFrameLimit) {
    Writer w(4, 4, gifbuild::palette(4));
    for (int i = 0; i < 5; ++i) w.image(gifbuild::frame(0, 0, 4, 4, gifbuild::solid(4, 4, 1), 2));
    const Bytes b = w.end();
    media::ParsedGif p;
    EXPECT_EQ(media::ParseGif(b, p, 3), 3);
    EXPECT_TRUE(p.tooManyFrames);
    EXPECT_EQ(media::ParseGif(b, p, 5), 5);
    EXPECT_FALSE(p.tooManyFrames);
}

TEST(GifParser, ASubBlockSizeRunningPastTheEndKeepsTheFrame) {
    Writer w(4, 4, gifbuild::palette(4));
    w.image(gifbuild::frame(0, 0, 4, 4, gifbuild::solid(4, 4, 1), 2));
    Bytes b = w.bytes;
    // A hand-built image descriptor at (0, 0), 4 x 4 with no local table and code size 2, whose
    // data sub-block claims 200 bytes but has only 2.
    b.insert(b.end(), {0x2C, 0, 0, 0, 0, 4, 0, 4, 0, 0, 2, 200, 1, 2});
    media::ParsedGif p;
    ASSERT_EQ(media::ParseGif(b, p, 2000), 2);
    EXPECT_GT(p.FrameSpans[1].offset + p.FrameSpans[1].length - 1, static_cast<int>(b.size()));
}

}  // namespace
