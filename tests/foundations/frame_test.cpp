/*
 * Checks the fixed 272-byte frame and its reader, builder and dump. Reads and writes work at one,
 * two or four bytes in either byte order, or as GBK text within a field. A read or write outside
 * the frame leaves a failure flag that later in-range operations do not clear. The dump is shown
 * hiding a password byte for two of the commands.
 */
#include "foundations/frame.h"

#include <gtest/gtest.h>

namespace {

using foundations::Frame;
using foundations::FrameBuilder;
using foundations::FrameReader;

// Each byte holds its own offset mod 256, so an expected value follows from the offset: be16 at 8
// gives 0x0809, and be32 at 236 gives 0xECEDEEEF.
Frame Numbered() {
    Frame f{};
    for (std::size_t i = 0; i < f.size(); ++i) f[i] = static_cast<std::uint8_t>(i);
    return f;
}

TEST(FrameReader, ReadsAtTheirWidthAndOrder) {
    Frame f = Numbered();
    FrameReader r(f);
    EXPECT_EQ(r.byte(200), 200);
    EXPECT_EQ(r.be16(8), 0x0809);
    EXPECT_EQ(r.be32(236), 0xECEDEEEFu);
    EXPECT_EQ(r.le32(268), 0x0F0E0D0Cu);  // bytes 268..271 hold 12..15 (mod 256)
    // card reads four bytes low byte first, the same as le32 on this frame.
    EXPECT_EQ(r.card(16), 0x13121110);
    EXPECT_TRUE(r.ok());
}

// Each row's read ends with the comma operator, so the row returns the reader's ok() after the
// read.
struct OutOfRange {
    const char* name;
    bool (*read)(FrameReader&);
};

TEST(FrameReader, NothingIsReadPastTheLastByte) {
    const OutOfRange rows[] = {
        {"byte 271 is the last", [](FrameReader& r) { return r.byte(271), r.ok(); }},
        {"le32 at 268 ends on 271", [](FrameReader& r) { return r.le32(268), r.ok(); }},
        {"text 260+12 ends on 271", [](FrameReader& r) { return r.text(260, 12), r.ok(); }},
    };
    // Every row ends at least one byte past 271. SIZE_MAX - 1 checks an offset so large that
    // adding the width would wrap around.
    const OutOfRange bad[] = {
        {"byte 272", [](FrameReader& r) { return r.byte(272), r.ok(); }},
        {"be16 at 271", [](FrameReader& r) { return r.be16(271), r.ok(); }},
        {"le32 at 269", [](FrameReader& r) { return r.le32(269), r.ok(); }},
        {"be32 at huge", [](FrameReader& r) { return r.be32(SIZE_MAX - 1), r.ok(); }},
        {"text past the end", [](FrameReader& r) { return r.text(260, 13), r.ok(); }},
        {"byte text past the end", [](FrameReader& r) { return r.byteText(200, 100), r.ok(); }},
    };
    Frame f = Numbered();
    for (const auto& row : rows) {
        FrameReader r(f);
        EXPECT_TRUE(row.read(r)) << row.name;
    }
    for (const auto& row : bad) {
        // A fresh reader per row keeps one row's failure from showing up in the next.
        FrameReader r(f);
        EXPECT_FALSE(row.read(r)) << row.name;
        EXPECT_EQ(r.byte(3), 3) << "the reader goes on reading in range";
        EXPECT_FALSE(r.ok()) << "a failure stays: " << row.name;
    }
}

// Text stops at the first zero byte, or at the field's end when there is none, as "x" in a
// one-byte field shows.
TEST(FrameReader, TextEndsAtZeroOrFieldEnd) {
    Frame f{};
    const char* name = "Li";
    f[16] = static_cast<std::uint8_t>(name[0]);
    f[17] = static_cast<std::uint8_t>(name[1]);
    f[20] = 'x';
    FrameReader r(f);
    EXPECT_EQ(r.text(16, 16), "Li");
    EXPECT_EQ(r.text(20, 1), "x");
    f[30] = 0xD6;  // a lead byte cut off by the field's end
    f[31] = 0xD0;
    EXPECT_EQ(FrameReader(f).text(30, 2), "中");
    EXPECT_EQ(FrameReader(f).byteText(16, 2), "Li");
}

TEST(FrameBuilder, WritesBigAndLittleEndianAndDropsWritesPastTheEnd) {
    FrameBuilder b;
    // Calls chain. command writes byte 3 and leaves byte 2 zero, be16 writes high byte first, le32
    // writes low byte first, and the byte at 272 is dropped but clears ok().
    b.command(19).be16(8, 0xFFFF).le32(268, 0x11223344).byte(272, 9);
    EXPECT_FALSE(b.ok());
    const Frame& f = b.frame();
    EXPECT_EQ(f[2], 0);
    EXPECT_EQ(f[3], 19);
    EXPECT_EQ(f[8], 0xFF);
    EXPECT_EQ(f[9], 0xFF);
    EXPECT_EQ(f[268], 0x44);
    EXPECT_EQ(f[271], 0x11);
}

TEST(FrameBuilder, TextWritesWholeCharactersWithinItsField) {
    FrameBuilder b;
    // Three double-byte characters do not fit in 5 bytes: the third is left out whole.
    EXPECT_EQ(b.text(217, 222, "中中中"), 221u);
    EXPECT_EQ(b.frame()[217], 0xD6);
    EXPECT_EQ(b.frame()[221], 0);
    // A character without a GBK code is left out.
    EXPECT_EQ(b.text(16, 272, "a😀b"), 18u);
    EXPECT_EQ(b.frame()[16], 'a');
    EXPECT_EQ(b.frame()[17], 'b');
}

TEST(DumpFrame, MasksThePasswordOfLoginAndReconnectFrames) {
    // Byte 32 is hidden in the dumps of commands 18 and 28 but shown for 16. Byte 270 appears in
    // every dump.
    for (std::uint8_t command : {18, 28, 16}) {
        Frame f{};
        f[3] = command;
        f[32] = 0xAB;  // a password byte
        f[270] = 0xCD;
        const std::string dump = foundations::DumpFrame(f);
        EXPECT_NE(dump.find("CD"), std::string::npos);
        EXPECT_EQ(dump.find("AB") == std::string::npos, command != 16) << int(command);
    }
}

}  // namespace
