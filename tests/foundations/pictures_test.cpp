/*
 * Builds tiny GIF, JPEG, BMP and PNG pictures in memory, each with its size in its header, and
 * registers them with a test client under one resource type. The tests then check three things.
 * InitPicIds fills the picture-id tables from g_ScaleX. The loaders take a picture by its bytes,
 * not its type name, and report the picture's format and size. A refused load leaves its target as
 * it was. LoadPicIdGif loads only entries that hold the number of an existing picture.
 */
#include "foundations/pictures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/test_client.h"

using namespace foundations;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Low byte first; the casts keep only the low eight bits of each byte, e.g. 122 gives 0x7A, 0x00.
void le16(Bytes& b, int v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// High byte first, e.g. 300 gives 0x01, 0x2C.
void be16(Bytes& b, int v) {
    b.push_back(static_cast<std::uint8_t>(v >> 8));
    b.push_back(static_cast<std::uint8_t>(v));
}
// Two little-endian halves, low half first; the masks keep each half within 16 bits.
void le32(Bytes& b, int v) {
    le16(b, v & 0xFFFF);
    le16(b, (v >> 16) & 0xFFFF);
}
// High half first, e.g. 480 gives 00 00 01 E0.
void be32(Bytes& b, int v) {
    be16(b, (v >> 16) & 0xFFFF);
    be16(b, v & 0xFFFF);
}

// Tiny fixture pictures of the four formats, each with a size in its header: a one-colour
// GIF, a baseline JPEG, an uncompressed BMP and a PNG.
Bytes gif(int w, int h) {
    // GIF signature, then the logical screen width and height, little-endian.
    Bytes b = {'G', 'I', 'F', '8', '9', 'a'};
    le16(b, w);
    le16(b, h);
    // Flags for a two-entry global colour table, background index and aspect zero, the two table
    // colours, then the image separator.
    b.insert(b.end(), {0x80, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, ','});
    // The image sits at the origin and is as large as the screen.
    le16(b, 0);
    le16(b, 0);
    le16(b, w);
    le16(b, h);
    // No local table, LZW code size 2, one two-byte data sub-block, the block terminator, then the
    // trailer.
    b.insert(b.end(), {0, 2, 2, 0x44, 0x01, 0, ';'});
    return b;
}

// Start-of-image, then an APP0 segment whose length of 16 counts its own two length bytes.
Bytes jpeg(int w, int h) {
    Bytes b = {0xFF, 0xD8, 0xFF, 0xE0};
    be16(b, 16);
    b.insert(b.end(), {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});
    // Baseline frame header. Its length 11 is 2 length bytes, 1 precision byte, 4 size bytes and 1
    // count byte, plus 3 bytes for the single component.
    b.insert(b.end(), {0xFF, 0xC0});
    be16(b, 11);
    b.push_back(8);
    // JPEG stores the height before the width.
    be16(b, h);
    be16(b, w);
    // One component with sampling 0x11 and table 0, then end-of-image.
    b.insert(b.end(), {1, 1, 0x11, 0, 0xFF, 0xD9});
    return b;
}

// The file size field is the 54-byte header plus 4 bytes per pixel; for 4 x 3 that is 54 + 48 =
// 102.
Bytes bmp(int w, int h) {
    Bytes b = {'B', 'M'};
    le32(b, 54 + 4 * w * h);
    le32(b, 0);
    le32(b, 54);
    // A 40-byte info header with one plane and 32 bits per pixel; the six zeros fill the remaining
    // info fields.
    le32(b, 40);
    le32(b, w);
    le32(b, h);
    le16(b, 1);
    le16(b, 32);
    for (int i = 0; i < 6; ++i) le32(b, 0);
    // The pixel data, every byte 0x80, so the file really has the length its header claims.
    b.resize(b.size() + static_cast<std::size_t>(4 * w * h), 0x80);
    return b;
}

Bytes png(int w, int h) {
    // The PNG signature, then an IHDR chunk of length 13 with big-endian width and height.
    Bytes b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    be32(b, 13);
    b.insert(b.end(), {'I', 'H', 'D', 'R'});
    be32(b, w);
    be32(b, h);
    // Bit depth 8 and colour type 6, zero compression, filter and interlace, then four zero bytes
    // in the CRC field.
    b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return b;
}

// Every resource is filed as "GIF", yet 750 holds a JPEG, 212 a BMP, 815 a PNG and 900 plain text,
// so each result depends on the bytes alone.
class Pictures : public testing::Test {
  protected:
    Pictures() {
        tc.resources.add("GIF", 3, gif(92, 122));
        tc.resources.add("GIF", 18, gif(78, 103));
        tc.resources.add("GIF", 750, jpeg(300, 200));
        tc.resources.add("GIF", 212, bmp(4, 3));
        tc.resources.add("GIF", 815, png(480, 60));
        tc.resources.add("GIF", 900,
                         {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'});
    }
    TestClient tc;
};

}  // namespace

TEST_F(Pictures, TablesFollowTheScale) {
    struct Row {
        const char* table;
        int index;
        const char* full;
        const char* reduced;
    };
    // Each row gives the expected entry at scale exactly 1.0 and at any other scale; "" means the
    // entry is empty at both.
    const Row rows[] = {
        {"Card", 3, "3", "303"},
        {"Card", 13, "13", "313"},
        {"Card", 14, "14", "301"},
        {"Card", 15, "15", "302"},
        {"Card", 16, "16", "353"},
        {"Card", 17, "17", "354"},
        {"Card", 18, "18", "18"},
        {"Card", 19, "19", "316"},
        {"Card", 30, "30", "314"},
        {"Card", 47, "47", "328"},
        {"Card", 61, "61", "352"},
        {"Card", 62, "62", "340"},
        {"Card", 63, "63", "341"},
        {"Card", 0, "", ""},
        {"Card", 2, "", ""},
        {"Card", 32, "", ""},
        {"Card", 34, "", ""},
        {"Card", 48, "", ""},
        {"Card", 50, "", ""},
        {"Button", 0, "150", "150"},
        {"Button", 1, "151", "151"},
        {"Button", 2, "152", "283"},
        {"Button", 19, "169", "300"},
        {"Dialog", 0, "170", "170"},
        {"Dialog", 7, "177", "177"},
        {"Operation", 0, "178", "178"},
        {"Operation", 2, "181", "181"},
        {"Operation", 4, "187", "187"},
        {"Operation", 9, "192", "192"},
        {"Avatar", 0, "240", "240"},
        {"Avatar", 19, "259", "259"},
        {"Ready", 0, "280", "280"},
        {"Ready", 2, "282", "282"},
        {"Ready", 3, "280", "280"},
    };
    // Picks the table by name, with any other name falling to ReadyPicId. at() throws on an index
    // past the table's end, which fails the test.
    auto entry = [&](const std::string& table, int i) -> std::string {
        const State& s = tc.client.foundations;
        auto at = [i](const auto& a) { return a.at(static_cast<std::size_t>(i)); };
        if (table == "Card")
            return at(s.CardPicId);
        if (table == "Button")
            return at(s.ButtonPicId);
        if (table == "Dialog")
            return at(s.DialogPicId);
        if (table == "Operation")
            return at(s.OperationPicId);
        if (table == "Avatar")
            return at(s.AvatarPicId);
        return at(s.ReadyPicId);
    };
    // Any factor but exactly 1.0 selects the reduced set; rebuilding gives the same values.
    for (double scale : {1.0, 0.78125, 1.0, 0.999, 1.25}) {
        tc.client.foundations.g_ScaleX = scale;
        InitPicIds(tc.client);
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(r.table) + " " + std::to_string(r.index) + " at " +
                         std::to_string(scale));
            EXPECT_EQ(entry(r.table, r.index), scale == 1.0 ? r.full : r.reduced);
        }
    }
}

// The card at index 16 * suit + rank must number 301 upward, in that rank order. For example, suit
// 1 with rank 14 is index 30, the 14th card, so 314.
TEST_F(Pictures, ReducedCardsRunAceTwoThreeToKingPerSuit) {
    tc.client.foundations.g_ScaleX = 0.78125;
    InitPicIds(tc.client);
    std::vector<int> seen;
    for (int suit = 0; suit < 4; ++suit) {
        // Ace, two, three ... king, as the small pictures are numbered.
        const int order[13] = {14, 15, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
        for (int r : order)
            seen.push_back(std::stoi(
                tc.client.foundations.CardPicId.at(static_cast<std::size_t>(16 * suit + r))));
    }
    // 52 cards give 301 through 352.
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], 301 + static_cast<int>(i));
}

TEST_F(Pictures, LoadersAcceptGifJpegAndBmp) {
    struct Row {
        int number;
        const char* type;
        ui::PictureFormat format;
        int width, height;
    };
    // Entry 750 is filed as "Gif" but its bytes make it a JPEG.
    const Row rows[] = {
        {3, "GIF", ui::PictureFormat::Gif, 92, 122},
        {18, "gif", ui::PictureFormat::Gif, 78, 103},  // the type ignores case
        {750, "Gif", ui::PictureFormat::Jpeg, 300, 200},
        {212, "GIF", ui::PictureFormat::Bmp, 4, 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.number);
        ui::Image image;  // without Stretch the image takes the picture's size
        EXPECT_EQ(LoadResGif(tc.client, r.number, r.type, image), 1);
        EXPECT_EQ(image.pictureNumber(), r.number);
        EXPECT_EQ(image.picture().format, r.format);
        EXPECT_EQ(image.Width, r.width);
        EXPECT_EQ(image.Height, r.height);

        // The same loader call fills a PictureBox, a Form and a bare Picture, each recording the
        // resource number.
        ui::PictureBox box;
        EXPECT_EQ(LoadResGifTo(tc.client, r.number, r.type, box), 1);
        EXPECT_EQ(box.pictureNumber(), r.number);

        ui::Form form(tc.client.desktop, "Pictured");
        EXPECT_EQ(LoadResGif(tc.client, r.number, r.type, form), 1);
        EXPECT_EQ(form.picture().resource, r.number);

        ui::Picture p = LoadResGifPicture(tc.client, r.number, r.type);
        EXPECT_EQ(p.format, r.format);
        EXPECT_EQ(p.resource, r.number);
    }
}

TEST_F(Pictures, RefusedLoadsLeaveTheTargetUnchanged) {
    struct Row {
        const char* why;
        int number;
        const char* type;
    };
    const Row rows[] = {
        {"PNG sheet", 815, "GIF"},
        {"unknown data", 900, "GIF"},
        {"no such number", 4, "GIF"},
        {"no such type", 3, "PNG"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        ui::Image image;
        // Seeds a good picture and a position, so any field a refused load touches shows as
        // changed.
        ASSERT_EQ(LoadResGif(tc.client, 3, "GIF", image), 1);
        image.Move(10, 20);
        const ui::Picture before = image.picture();
        EXPECT_EQ(LoadResGif(tc.client, r.number, r.type, image), 0);
        EXPECT_EQ(image.picture(), before);
        EXPECT_EQ(image.pictureNumber(), 3);
        EXPECT_EQ(image.Left, 10);
        EXPECT_EQ(image.Width, 92);
        EXPECT_EQ(image.Height, 122);

        // LoadGifImage returns nothing, so only the unchanged number shows its refusal.
        LoadGifImage(tc.client, r.number, image);
        EXPECT_EQ(image.pictureNumber(), 3);

        ui::PictureBox box;
        EXPECT_EQ(LoadResGifTo(tc.client, r.number, r.type, box), 0);
        // A fresh box given a refused load stays with a null picture.
        EXPECT_TRUE(box.picture().isNull());

        EXPECT_TRUE(LoadResGifPicture(tc.client, r.number, r.type).isNull());
    }
}

// With Stretch set, picture 18 (78 x 103) keeps the 70 x 95 box it was given.
TEST_F(Pictures, LoadGifImageShowsTheNumberAndKeepsAStretchedSize) {
    ui::Image image;
    image.Stretch = true;
    image.Move(0, 0, 70, 95);
    LoadGifImage(tc.client, 18, image);
    EXPECT_EQ(image.pictureNumber(), 18);
    EXPECT_EQ(image.Width, 70);
    EXPECT_EQ(image.Height, 95);
}

TEST_F(Pictures, PictureIdEntriesLoadOnlyWhenTheyHoldANumber) {
    struct Row {
        const char* id;
        int result, shown;
    };
    const Row rows[] = {
        {"18", 1, 18}, {"", 0, 3}, {"1a", 0, 3}, {"-3", 0, 3}, {"99999999999", 0, 3}, {"4", 0, 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        ui::Image image;
        LoadGifImage(tc.client, 3, image);
        EXPECT_EQ(LoadPicIdGif(tc.client, r.id, image), r.result);
        EXPECT_EQ(image.pictureNumber(), r.shown);
    }
}
