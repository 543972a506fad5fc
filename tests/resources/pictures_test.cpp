/*
 * Checks the embedded pictures against the manifest and the files on disk, and checks their
 * content. The content checks cover complete GIF streams, endlessly looping emoticons, the colour
 * types of the PNG sheets, red pixels only on red suits, and several windows' design pictures at
 * their sizes. All tests share one store, filled once by registerAll: game pictures sit under the
 * type "GIF" and design pictures under resources::kDesignType. Bytes come out through find and are
 * then described by ui::sniffPicture, decoded by gif_test::read, or compared with the files in the
 * picture directories.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "chat/talk_form.h"
#include "economy/exchange_form.h"
#include "economy/goods_form.h"
#include "manifest.h"
#include "media/gif_test_reader.h"
#include "media/vosset_form.h"
#include "resources/embedded.h"
#include "result/score_form.h"
#include "table/exit_form.h"
#include "table/main_form.h"
#include "ui/picture.h"

namespace {

// Any format cell other than "png" or "jpg" maps to Gif, so a misspelled format shows up as a
// format mismatch.
ui::PictureFormat formatOf(const std::string& f) {
    return f == "png"   ? ui::PictureFormat::Png
           : f == "jpg" ? ui::PictureFormat::Jpeg
                        : ui::PictureFormat::Gif;
}

// A path that cannot be opened yields an empty vector, which then fails the byte comparison
// instead of throwing.
std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Declared ahead so that bytesOf can use it before its definition.
const ui::ResourceStore& store();

// A copy of a picture's bytes.
std::vector<std::uint8_t> bytesOf(int n) {
    // A number the store lacks gives an empty vector rather than a null pointer.
    const auto* b = store().find("GIF", n);
    return b ? std::vector<std::uint8_t>(b->begin(), b->end()) : std::vector<std::uint8_t>();
}

const ui::ResourceStore& store() {
    // Built once on first use by an immediately invoked lambda. C++11 makes this initialisation
    // thread-safe, and every later test reuses the same registrations.
    static ui::ResourceStore s = [] {
        ui::ResourceStore st;
        resources::registerAll(st);
        return st;
    }();
    return s;
}

// Share of strongly red pixels among the opaque ones of a decoded GIF.
double redShare(const std::vector<std::uint8_t>& bytes) {
    // Undecodable input or a stream with no frame returns -1, which fails both the
    // greater-than-0.02 check and the equals-zero check below.
    auto f = gif_test::read(bytes);
    if (!f || f->frames.empty())
        return -1;
    const auto& fr = f->frames[0];
    int red = 0, opaque = 0;
    for (std::uint8_t px : fr.pixels) {
        // Pixels equal to the frame's transparent index are left out of both counts.
        if (fr.transparent && px == *fr.transparent)
            continue;
        ++opaque;
        std::uint32_t c = f->palette[px];
        // Palette entries are split as 0xRRGGBB, so 0xD02020 gives r=208, g=32, b=32, which counts
        // as red.
        int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
        if (r > 150 && g < 90 && b < 100)
            ++red;
    }
    // A frame with no opaque pixel also returns -1. For example, 50 red pixels among 1000 opaque
    // ones give 0.05.
    return opaque ? double(red) / opaque : -1;
}

}  // namespace

// The store must hold exactly the manifest's 500 numbers. Each number's bytes must match its row's
// format and size, and must equal the file named number.format in the picture directory.
TEST(Pictures, EveryRowIsEmbeddedAndWrittenWithItsFormatAndSize) {
    auto rows = manifest_test::load();
    ASSERT_EQ(rows.size(), 500u);
    EXPECT_EQ(store().numbers("GIF").size(), 500u);
    for (const auto& [n, row] : rows) {
        SCOPED_TRACE(n);
        const auto* bytes = store().find("GIF", n);
        ASSERT_NE(bytes, nullptr);
        // The lowercase type returns the very same buffer, so the type is matched without regard
        // to case.
        EXPECT_EQ(store().find("gif", n), bytes);
        auto info = ui::sniffPicture(bytes->data(), bytes->size());
        ASSERT_TRUE(info);
        EXPECT_EQ(info->format, formatOf(row.format));
        EXPECT_EQ(info->width, row.width);
        EXPECT_EQ(info->height, row.height);
        auto file =
            readFile(std::string(RAVOLT_PICTURE_DIR) + "/" + std::to_string(n) + "." + row.format);
        EXPECT_EQ(file, std::vector<std::uint8_t>(bytes->begin(), bytes->end()));
    }
}

TEST(Pictures, GifsAreWholeStreamsOfTheirSize) {
    for (const auto& [n, row] : manifest_test::load()) {
        if (row.format != "gif")
            continue;
        SCOPED_TRACE(n);
        auto f = gif_test::read(bytesOf(n));
        ASSERT_TRUE(f);
        ASSERT_FALSE(f->frames.empty());
        // Each frame must hold exactly width times height pixel indices, so truncated image data
        // fails.
        for (const auto& fr : f->frames)
            EXPECT_EQ(fr.pixels.size(), static_cast<std::size_t>(fr.width) * fr.height);
    }
}

TEST(Pictures, EmoticonsAreEndlessAnimations) {
    for (int n = 790; n <= 807; ++n) {
        SCOPED_TRACE(n);
        auto f = gif_test::read(bytesOf(n));
        ASSERT_TRUE(f);
        // The looping extension must be present, and its count of 0 means the animation repeats
        // for ever.
        EXPECT_GE(f->frames.size(), 4u);
        ASSERT_TRUE(f->loops);
        EXPECT_EQ(*f->loops, 0);
        for (const auto& fr : f->frames) EXPECT_GT(fr.delayCs, 0);
    }
}

// Byte 25 is the colour type in IHDR: 8 signature bytes, 4 for the chunk's length and 4 for its
// type, then width, height, bit depth at 24 and colour type at 25. The size check above keeps
// index 25 in range.
TEST(Pictures, SheetsArePngAndTheMedallionUsesAPalette) {
    // PNG colour type: byte 25 of the header (3 palette, 6 RGBA).
    const std::pair<int, int> sheets[] = {{815, 6}, {816, 6}, {817, 3}, {818, 6}, {819, 6}};
    for (const auto& [n, type] : sheets) {
        const auto* b = store().find("GIF", n);
        ASSERT_NE(b, nullptr);
        ASSERT_GT(b->size(), 26u);
        EXPECT_EQ((*b)[25], type) << n;
    }
}

TEST(Pictures, RedSuitsAreRedAndBlackSuitsAreNot) {
    // Number cards and aces of both scales: diamonds and hearts show red, clubs and spades none.
    struct Row {
        int first, last;
        bool red;
    };
    const Row rows[] = {{3, 10, true},    {14, 14, true},    {19, 26, false},  {30, 30, false},
                        {35, 42, true},   {46, 46, true},    {51, 58, false},  {62, 62, false},
                        {301, 310, true}, {314, 323, false}, {327, 336, true}, {340, 349, false}};
    for (const auto& r : rows)
        for (int n = r.first; n <= r.last; ++n) {
            SCOPED_TRACE(n);
            // Red cards need more than 2% strongly red opaque pixels, and black cards need none at
            // all. A decode failure's -1 fails either way.
            double share = redShare(bytesOf(n));
            if (r.red)
                EXPECT_GT(share, 0.02);
            else
                EXPECT_EQ(share, 0.0);
        }
}

TEST(Pictures, TheMainWindowsOwnPicturesAreEmbeddedApartAtTheirSizes) {
    // The design type string must be the same in the resources, table and result code, or their
    // lookups would miss these pictures.
    EXPECT_STREQ(resources::kDesignType, table::kDesignType);
    EXPECT_STREQ(resources::kDesignType, result::kDesignType);
    auto rows = manifest_test::load(nullptr, nullptr, RAVOLT_DESIGN_MANIFEST);
    // The store holds exactly as many design pictures as the design manifest lists.
    EXPECT_EQ(store().numbers(resources::kDesignType).size(), rows.size());
    struct Want {
        int number, width, height;
    };
    std::vector<Want> wants = {{table::kDesignSkin, 46, 220}, {table::kDesignIcon, 32, 32}};
    // The close and minimise buttons each use three consecutive numbers, all 16 by 16.
    for (int face = 0; face < 3; ++face) {
        wants.push_back({table::kDesignClose + face, 16, 16});
        wants.push_back({table::kDesignMinimise + face, 16, 16});
    }
    // The sound settings window's background and option labels.
    wants.push_back({media::kVosSetBackground, 220, 330});
    for (int i = 0; i < 4; ++i) wants.push_back({media::kVosSetLabel0 + i, 91, 35});
    // The economy's panels and the goods window's selection frame.
    for (Want w :
         {Want{economy::kDesignBuyPanel, 276, 230}, Want{economy::kDesignStakeBar, 526, 34},
          Want{economy::kDesignStakeRules, 437, 367}, Want{economy::kDesignPrizeSort, 718, 293},
          Want{economy::kDesignBuyClose, 16, 16}, Want{economy::kDesignGoodsSelected, 58, 71},
          Want{economy::kDesignJadeTask, 200, 70}})
        wants.push_back(w);
    // The chat history window's background and the panel of the phrase and emoticon windows.
    wants.push_back({chat::kTalkBackground, 320, 180});
    wants.push_back({chat::kPopupBackground, 320, 180});
    // The backgrounds of the exit confirmation, the forced-leave notice and the rules window.
    wants.push_back({table::kExitBackground, 320, 179});
    wants.push_back({table::kOtherExitBackground, 319, 180});
    wants.push_back({table::kRuleBackground, 335, 533});
    // The prize-exchange window's background and tile frame.
    wants.push_back({economy::kDesignExchangeWindow, 520, 484});
    wants.push_back({economy::kDesignExchangeTile, 102, 102});
    // The score board's and the hero list's backgrounds.
    wants.push_back({result::kDesignScoreBoard, 640, 480});
    wants.push_back({result::kDesignHeroList, 655, 454});
    // The counts are equal and each wanted number has a row, so the manifest lists no design
    // picture beyond these.
    ASSERT_EQ(rows.size(), wants.size());
    for (const Want& w : wants) {
        SCOPED_TRACE(w.number);
        ASSERT_EQ(rows.count(w.number), 1u);
        EXPECT_EQ(rows[w.number].width, w.width);
        EXPECT_EQ(rows[w.number].height, w.height);
        const auto* bytes = store().find(resources::kDesignType, w.number);
        ASSERT_NE(bytes, nullptr);
        auto info = ui::sniffPicture(bytes->data(), bytes->size());
        ASSERT_TRUE(info);
        EXPECT_EQ(info->format, ui::PictureFormat::Gif);
        EXPECT_EQ(info->width, w.width);
        EXPECT_EQ(info->height, w.height);
        // The embedded bytes must equal the file number.gif in the design directory.
        auto file =
            readFile(std::string(RAVOLT_DESIGN_DIR) + "/" + std::to_string(w.number) + ".gif");
        EXPECT_EQ(file, std::vector<std::uint8_t>(bytes->begin(), bytes->end()));
    }
}
