/*
 * Checks the picture manifest against the numbers and sizes the program's code uses. Every number
 * in the in-use ranges must have exactly one well-formed row, the listed sizes must match, each
 * format follows from the number, and the listed buttons must carry their captions. Each test
 * parses the manifest afresh through load.
 */
#include "manifest.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using manifest_test::load;

// An inclusive span of picture numbers; {3, 31} covers 29 numbers.
struct Range {
    int first, last;
};

// The numbers the program uses.
const Range kInUse[] = {{3, 31},    {35, 47},   {51, 63},   {130, 194}, {212, 214}, {240, 354},
                        {360, 362}, {400, 403}, {410, 413}, {420, 423}, {450, 451}, {516, 519},
                        {601, 605}, {702, 889}, {898, 909}, {914, 930}, {950, 968}};

// Every number from first to last inclusive must have this width and height.
struct Size {
    int first, last, width, height;
};

// Sizes the program's code relies on.
const Size kBound[] = {
    {3, 17, 92, 122},     {19, 31, 92, 122},    {35, 47, 92, 122},      {51, 63, 92, 122},
    {18, 18, 78, 103},    {150, 151, 48, 30},   {152, 169, 55, 31},     {170, 173, 70, 29},
    {174, 177, 64, 26},   {178, 186, 66, 38},   {187, 192, 62, 25},     {193, 194, 66, 38},
    {240, 240, 85, 90},   {241, 241, 87, 92},   {242, 259, 85, 90},     {280, 282, 70, 29},
    {283, 300, 43, 24},   {301, 354, 72, 95},   {702, 703, 223, 32},    {704, 705, 94, 36},
    {706, 707, 93, 29},   {708, 709, 25, 25},   {710, 710, 85, 32},     {711, 712, 324, 52},
    {715, 715, 128, 101}, {716, 716, 113, 33},  {718, 718, 13, 13},     {721, 721, 13, 13},
    {724, 729, 46, 24},   {730, 731, 129, 102}, {737, 737, 47, 23},     {752, 753, 28, 30},
    {754, 755, 97, 33},   {756, 761, 308, 292}, {766, 767, 24, 26},     {770, 773, 19, 19},
    {774, 776, 47, 25},   {778, 779, 71, 30},   {790, 807, 85, 85},     {808, 813, 78, 49},
    {815, 815, 38, 530},  {816, 816, 603, 345}, {817, 817, 1400, 1400}, {818, 818, 22, 290},
    {819, 819, 418, 83},  {882, 889, 30, 15},   {898, 899, 36, 26},     {900, 909, 29, 26},
    {926, 930, 20, 20},   {954, 955, 46, 18},   {958, 959, 16, 16},     {960, 962, 150, 45},
    {963, 964, 21, 21},   {965, 966, 83, 30},   {967, 968, 101, 30},
};

}  // namespace

TEST(Manifest, HasOneRowPerNumberInUse) {
    std::vector<std::string> header;
    int lines = 0;
    auto rows = load(&header, &lines);
    EXPECT_EQ(header, (std::vector<std::string>{"number", "format", "width", "height", "what",
                                                "caption", "look"}));
    std::set<int> want;
    for (const auto& r : kInUse)
        for (int n = r.first; n <= r.last; ++n) want.insert(n);
    // The seventeen ranges add up to exactly 500 numbers, so none of them overlap.
    EXPECT_EQ(want.size(), 500u);
    EXPECT_EQ(lines, 500);  // no duplicates, no malformed lines
    std::set<int> got;
    for (const auto& [n, row] : rows) {
        got.insert(n);
        EXPECT_FALSE(row.what.empty()) << n;
        EXPECT_FALSE(row.look.empty()) << n;
        EXPECT_GT(row.width, 0) << n;
        EXPECT_GT(row.height, 0) << n;
    }
    // Lines and map keys must both be 500, so a duplicated or skipped line leaves fewer keys than
    // lines and fails here.
    EXPECT_EQ(got, want);
}

TEST(Manifest, SizesAreThoseTheProgramRelies) {
    auto rows = load();
    for (const auto& s : kBound)
        for (int n = s.first; n <= s.last; ++n) {
            SCOPED_TRACE(n);
            // A missing row ends the test, since rows[n] below would otherwise insert an empty row
            // and report zero sizes.
            ASSERT_TRUE(rows.count(n));
            EXPECT_EQ(rows[n].width, s.width);
            EXPECT_EQ(rows[n].height, s.height);
        }
}

TEST(Manifest, FormatsArePngForSheetsJpegForFourAndGifOtherwise) {
    auto rows = load();
    for (const auto& [n, row] : rows) {
        // Worked through: 815 gives "png", 754 gives "jpg" and 756 gives "gif".
        std::string want = (n >= 815 && n <= 819)                           ? "png"
                           : (n == 750 || n == 751 || n == 754 || n == 755) ? "jpg"
                                                                            : "gif";
        EXPECT_EQ(row.format, want) << n;
    }
}

TEST(Manifest, ButtonsCarryTheirCaptions) {
    auto rows = load();
    const std::pair<int, const char*> captions[] = {
        {150, "发送"}, {152, "聊天"}, {154, "开始"}, {156, "继续"}, {158, "设置"}, {166, "规则"},
        {168, "退出"}, {170, "确定"}, {172, "取消"}, {174, "关闭"}, {175, "开启"}, {176, "蓝底"},
        {177, "绿底"}, {178, "出牌"}, {179, "出牌"}, {181, "提示"}, {182, "提示"}, {193, "埋底"},
        {283, "聊天"}, {898, "不叫"}, {900, "无主"},
    };
    // rows[n] inserts an empty row for an absent number, so a missing row fails as an empty
    // caption instead of crashing.
    for (const auto& [n, caption] : captions) EXPECT_EQ(rows[n].caption, caption) << n;
}
