// Where the two layouts put the table's controls, at full and at reduced scale.
#include <cmath>
#include <functional>
#include <optional>

#include "table_fixture.h"

namespace tabletest {
namespace {

using Get = std::function<ui::Control&(table::MainForm&)>;
using Opt = std::optional<double>;
// 800 / 1024 and 600 / 768 both equal this factor, the reduced scale that the second layout
// applies to designed places; for example, 470 x kS = 367.1875.
constexpr double kS = 0.78125;

// One control's expected geometry at one scale; an empty value is not checked.
struct Place {
    // A row may leave fields empty, so one control can be split across lists, each list checking
    // only the fields it knows.
    std::string what;
    // Resolves the control on the form under test at check time, so the same rows serve any loaded
    // form.
    Get get;
    Opt left, top, width, height;
};

// Compares each set field within 1e-6 and names the control and field on failure; EXPECT_NEAR does
// not stop the loop, so every row is reported.
void checkAll(table::MainForm& f, const std::vector<Place>& rows) {
    for (const auto& r : rows) {
        ui::Control& c = r.get(f);
        if (r.left) {
            EXPECT_NEAR(c.Left, *r.left, 1e-6) << r.what << " Left";
        }
        if (r.top) {
            EXPECT_NEAR(c.Top, *r.top, 1e-6) << r.what << " Top";
        }
        if (r.width) {
            EXPECT_NEAR(c.Width, *r.width, 1e-6) << r.what << " Width";
        }
        if (r.height) {
            EXPECT_NEAR(c.Height, *r.height, 1e-6) << r.what << " Height";
        }
    }
}

// Makes a getter for element i of a control-array member of MainForm; the index is not checked
// here, so that element must exist on the loaded form.
template <class A>
Get el(A table::MainForm::*array, int i) {
    return [array, i](table::MainForm& f) -> ui::Control& { return (f.*array)[i]; };
}
// Makes a getter for a single control member of MainForm.
template <class C>
Get one(C table::MainForm::*member) {
    return [member](table::MainForm& f) -> ui::Control& { return f.*member; };
}

// Designed places that scale with the table: (left, top, width, height) x s.
std::vector<Place> scaledPlaces(double s) {
    // Wraps each scaled value back into an optional, so add can pass an empty one through
    // unchanged.
    auto sc = [s](double v) { return Opt(v * s); };
    std::vector<Place> rows;
    // Scales every given value by s and keeps missing ones empty; at s = kS, Tou(1)'s designed (7,
    // 15, 70, 62) is expected at (5.46875, 11.71875, 54.6875, 48.4375).
    auto add = [&](std::string what, Get g, Opt l, Opt t, Opt w = {}, Opt h = {}) {
        rows.push_back({std::move(what), std::move(g), l ? sc(*l) : l, t ? sc(*t) : t,
                        w ? sc(*w) : w, h ? sc(*h) : h});
    };
    using F = table::MainForm;
    add("Tou(0)", el(&F::Tou, 0), 10, 668, 85, 90);
    add("Tou(1)", el(&F::Tou, 1), 7, 15, 70, 62);
    add("Tou(2)", el(&F::Tou, 2), 350, 15, 70, 62);
    add("Tou(3)", el(&F::Tou, 3), 693, 15, 70, 62);
    // Left and top of each AnNiu button; index 0 is 50 wide, the other eight are 60, and all are
    // 30 high.
    const int bar[9][2] = {{573, 731}, {648, 699}, {718, 699}, {788, 699}, {858, 699},
                           {648, 731}, {718, 731}, {788, 731}, {858, 731}};
    for (int i = 0; i <= 8; ++i)
        add("AnNiu(" + std::to_string(i) + ")", el(&F::AnNiu, i), bar[i][0], bar[i][1],
            i == 0 ? 50 : 60, 30);
    // Per seat, the lefts and tops of Nid, Cash and Level in that order; seat 0 stacks them at
    // tops 700, 724 and 744.
    const int seat[4][3][2] = {{{181, 700}, {181, 724}, {181, 744}},
                               {{165, 15}, {165, 40}, {165, 64}},
                               {{509, 15}, {509, 40}, {509, 64}},
                               {{852, 15}, {852, 40}, {852, 64}}};
    for (int s2 = 0; s2 <= 3; ++s2) {
        add("Nid(" + std::to_string(s2) + ")", el(&F::Nid, s2), seat[s2][0][0], seat[s2][0][1]);
        add("Cash(" + std::to_string(s2) + ")", el(&F::Cash, s2), seat[s2][1][0], seat[s2][1][1]);
        add("Level(" + std::to_string(s2) + ")", el(&F::Level, s2), seat[s2][2][0], seat[s2][2][1]);
    }
    const int ok[4][2] = {{460, 530}, {90, 330}, {460, 128}, {900, 330}};
    for (int i = 0; i <= 3; ++i)
        add("OK(" + std::to_string(i) + ")", el(&F::OK, i), ok[i][0], ok[i][1]);
    const int vip[4][2] = {{68, 730}, {50, 60}, {394, 60}, {740, 60}};
    for (int i = 0; i <= 3; ++i)
        add("img_vip(" + std::to_string(i) + ")", el(&F::img_vip, i), vip[i][0], vip[i][1]);
    add("img_vipshow", one(&F::img_vipshow), 360, 140, 308, 292);
    add("img_buyvip", one(&F::img_buyvip), 400, 390, 223, 32);
    add("img_vipclose", one(&F::img_vipclose), 635, 150, 25, 25);
    // The three Picture_ani frames share one place and size, so their rows carry no index.
    for (int i = 0; i <= 2; ++i) add("Picture_ani", el(&F::Picture_ani, i), 458, 370, 111, 133);
    add("ImgJadeExch", one(&F::ImgJadeExch), 3, 623);
    add("Location", one(&F::Location), 760, 668);
    add("imgword1", one(&F::imgword1), 640, 660);
    add("imgword2", one(&F::imgword2), 668, 660);
    add("imgLocation", one(&F::imgLocation), 632, 654, 394, 39);
    add("Img_fan", one(&F::Img_fan), 460, 304, 250, 108);
    add("Bank", one(&F::Bank), 698, 659, 55, 31);
    add("Time_Img", one(&F::Time_Img), 920, 778, 81, 38);
    // Number's top scales but its left does not, so each scale's own list checks the left.
    add("Number", one(&F::Number), {}, 783, 24, 24);
    // Only the first, second and last of the 33 pictures in each card array are sampled, and only
    // for size.
    for (int k : {0, 1, 32}) {
        add("cardImage0", el(&F::cardImage0, k), {}, {}, 90, 120);
        add("cardImage1", el(&F::cardImage1, k), {}, {}, 80, 108);
        add("cardImage2", el(&F::cardImage2, k), {}, {}, 80, 108);
        add("cardImage3", el(&F::cardImage3, k), {}, {}, 80, 108);
    }
    add("Speak(0)", el(&F::Speak, 0), 94, 513);
    add("Speak(1)", el(&F::Speak, 1), 8, 280);
    add("Speak(2)", el(&F::Speak, 2), 406, 64.6);
    add("Lbchat", one(&F::Lbchat), 594, 695, 25, 33);
    add("Bird", one(&F::Bird), 936, 680, 82, 80);
    add("WebBrowser1", one(&F::WebBrowser1), {}, {}, 82, 80);
    // First, second and last of the 24 imgDeFen pictures.
    for (int i : {0, 1, 23}) add("imgDeFen", el(&F::imgDeFen, i), {}, {}, 9, 24);
    add("Imgwealth", one(&F::Imgwealth), 3, 174);
    add("lbwealth", one(&F::lbwealth), {}, 177);
    // The lbfont tops step by 32: 280, 312 and 344 before scaling.
    for (int i = 0; i <= 2; ++i) add("lbfont", el(&F::lbfont, i), {}, 280 + 32 * i);
    return rows;
}

// Places the layouts give as they stand, or that depend on picture sizes and fixed steps.
std::vector<Place> fullScalePlaces() {
    using F = table::MainForm;
    // Rows here hold values that no scale factor yields; Operation(1) at 414.2 sits 85.8 left of
    // Operation(0).
    std::vector<Place> rows = {
        {"Number", one(&F::Number), 968, {}, {}, {}},
        {"imgDiPai(0)", el(&F::imgDiPai, 0), 402, 310, 90, 120},
        {"Operation(0)", el(&F::Operation, 0), 500, 470, 66, 38},
        {"Operation(1)", el(&F::Operation, 1), 414.2, 470, 66, 38},
        {"Operation(3)", el(&F::Operation, 3), 950, 565, 62, 25},
        {"Operation(4)", el(&F::Operation, 4), 950, 595, 62, 25},
        {"Operation(2)", el(&F::Operation, 2), 950, 570, {}, {}},
        {"ImageGaiPai", one(&F::ImageGaiPai), 450, 440, 70, 42},
        {"imgKanDiPai", one(&F::imgKanDiPai), 950, 534, 52, 25},
        {"Sysmsg(0)", el(&F::Sysmsg, 0), 312, 696, 281, 13},
        {"Sysmsg(1)", el(&F::Sysmsg, 1), 312, 709, 281, 13},
        {"Chat", one(&F::Chat), 312, 732, 250, 33},
        {"WebBrowser1", one(&F::WebBrowser1), 938, 682, {}, {}},
        {"imgXianShiDiPai(0)", el(&F::imgXianShiDiPai, 0), {}, {}, 45, 60},
        {"imgJiaoZhu(15)", el(&F::imgJiaoZhu, 15), {}, {}, 54, 72},
        {"lbwealth", one(&F::lbwealth), 55, {}, {}, {}},
        {"lbfont(1)", el(&F::lbfont, 1), 424, {}, {}, {}},
    };
    // The imgDiPai cards step 22.5 to the right of card 0, so card 7 is at 402 + 157.5 = 559.5.
    for (int i = 1; i <= 7; ++i)
        rows.push_back({"imgDiPai", el(&F::imgDiPai, i), 402 + 22.5 * i, 310, 90, 120});
    // The declare buttons step 29 from 450, so jiaozhu(5) is at 595 and is the only one 36 wide.
    for (int i = 0; i <= 5; ++i)
        rows.push_back({"jiaozhu(" + std::to_string(i) + ")", el(&F::jiaozhu, i), 450.0 + 29 * i,
                        496, i == 5 ? 36 : 29, 26});
    return rows;
}

// Values at 800 x 600 that differ from designed x kS; some are still kS multiples of other bases,
// e.g. imgDiPai(0) at 390 x kS = 304.6875 and Sysmsg(0) at 312 x kS = 243.75.
std::vector<Place> reducedScalePlaces() {
    using F = table::MainForm;
    // Operation(0) sits at (475, 470) x kS, and Operation(1) keeps the unscaled 85.8 offset; the
    // tops of Operation(3) and (4) are 654 x kS = 510.9375, less 35 x kS = 27.34375, less 27.5 or
    // 55, giving 456.09375 and 428.59375.
    std::vector<Place> rows = {
        {"Number", one(&F::Number), 561.375, {}, {}, {}},
        {"imgDiPai(0)", el(&F::imgDiPai, 0), 304.6875, 234.375, 70.3125, 93.75},
        // The play buttons take their pictures' full size after the scaled one.
        {"Operation(0)", el(&F::Operation, 0), 371.09375, 367.1875, 66, 38},
        {"Operation(1)", el(&F::Operation, 1), 371.09375 - 85.8, 367.1875, 66, 38},
        {"Operation(3)", el(&F::Operation, 3), 728, 510.9375 - 27.34375 - 27.5, 62, 25},
        {"Operation(4)", el(&F::Operation, 4), 728, 510.9375 - 27.34375 - 55, 62, 25},
        // The designed place, kept; the size fixed.
        {"imgKanDiPai", one(&F::imgKanDiPai), 950, 534, 50, 22},
        {"Sysmsg(0)", el(&F::Sysmsg, 0), 243.75, 541.75, 219.53125, 9.8125},
        {"Sysmsg(1)", el(&F::Sysmsg, 1), 243.75, 551.5625, 219.53125, 9.8125},
        {"Chat", one(&F::Chat), 243.75, 571.875, 195.3125, 25},
        {"Speak(2)", el(&F::Speak, 2), 317.1875, 50.46875, {}, {}},
        {"imgXianShiDiPai(1)", el(&F::imgXianShiDiPai, 1), {}, {}, 42.1875, 56.25},
        {"imgJiaoZhu(0)", el(&F::imgJiaoZhu, 0), {}, {}, 35.15625, 46.875},
        {"lbwealth", one(&F::lbwealth), 41.40625, {}, {}, {}},
        {"lbfont(2)", el(&F::lbfont, 2), 321.25, {}, {}, {}},
        {"Tou(2)", el(&F::Tou, 2), 273.4375, 11.71875, 54.6875, 48.4375},
    };
    // Card i is 0.18 of a scaled card width (12.65625) per step right of card 0; the sum is
    // rounded to float before the comparison, so card 2 is expected at 330.
    for (int i = 1; i <= 7; ++i)
        rows.push_back({"imgDiPai",
                        el(&F::imgDiPai, i),
                        static_cast<float>(304.6875 + i * 0.18 * 70.3125),
                        234.375,
                        {},
                        {}});
    // The declare buttons stand 22.65625 apart but keep their pictures' full size.
    for (int i = 0; i <= 5; ++i)
        rows.push_back({"jiaozhu(" + std::to_string(i) + ")", el(&F::jiaozhu, i),
                        332.03125 + 22.65625 * i, 387.5, i == 5 ? 36 : 29, 26});
    // The jiaozhu lefts above equal (425 + 29i) x kS and their top 496 x kS = 387.5.
    return rows;
}

// Both lists run against the same 1024 x 768 form; at 1.0 the scaled list gives the designed
// values as they stand.
TEST_F(TableTest, FullScaleLayout) {
    startAt(1024, 768);
    checkAll(form(), scaledPlaces(1.0));
    checkAll(form(), fullScalePlaces());
}

// At 800 x 600 every designed place is expected times kS, and then the exceptions in the reduced
// list are checked.
TEST_F(TableTest, ReducedScaleLayout) {
    startAt(800, 600);
    checkAll(form(), scaledPlaces(kS));
    checkAll(form(), reducedScalePlaces());
}

TEST_F(TableTest, FirstVisibilityAndArrays) {
    for (auto [w, h] : {std::pair{1024, 768}, std::pair{800, 600}}) {
        // Each size gets a fresh TestClient instead of the fixture's, so the two loads share no
        // state.
        TestClient local;
        local.lobby.windows = {"Ossberg山庄"};
        local.screen.value = {w, h};
        addPictures(local.resources);
        local.client.table.CommandLine = join(fields());
        table::Form_Load(local.client);
        auto& f = local.client.MainForm();
        const bool full = w == 1024;
        // The card arrays hold 33 pictures, indices 0 to 32, which the loop below and the sampled
        // rows rely on.
        EXPECT_EQ(f.cardImage0.count(), 33);
        EXPECT_EQ(f.cardImage3.count(), 33);
        EXPECT_EQ(f.imgDeFen.count(), 24);
        EXPECT_EQ(f.imgJiaoZhu.count(), 16);
        EXPECT_EQ(f.imgDiPai.count(), 8);
        EXPECT_EQ(f.jiaozhu.count(), 6);
        EXPECT_EQ(f.Operation.count(), 5);
        EXPECT_EQ(f.AnNiu.count(), 9);
        for (int i = 0; i <= 8; ++i) EXPECT_TRUE(f.AnNiu[i].Visible) << i;
        for (int i = 1; i <= 3; ++i) {
            EXPECT_TRUE(f.Tou[i].Visible);
            EXPECT_FALSE(f.OK[i].Visible);
            EXPECT_TRUE(f.Nid[i].Visible);
        }
        for (int k = 0; k <= 32; ++k) EXPECT_FALSE(f.cardImage2[k].Visible);
        for (int i = 0; i <= 5; ++i) {
            EXPECT_FALSE(f.jiaozhu[i].Visible);
            // The declare buttons' picture numbers count down by two: 908 for index 0 to 898 for
            // index 5.
            EXPECT_EQ(f.jiaozhu[i].pictureNumber(), 908 - 2 * i);
        }
        // Operation(3) and (4) show only at full scale.
        EXPECT_EQ(f.Operation[3].Visible, full);
        EXPECT_EQ(f.Operation[4].Visible, full);
        EXPECT_FALSE(f.Operation[0].Visible);
        EXPECT_FALSE(f.Operation[0].Enabled);
        EXPECT_TRUE(f.Sysmsg[0].Visible);
        EXPECT_TRUE(f.Sysmsg[1].Visible);
        EXPECT_TRUE(f.Chat.Visible);
        EXPECT_TRUE(f.Bird.Visible);
        EXPECT_FALSE(f.WebBrowser1.Visible);
        EXPECT_TRUE(f.Bank.Visible);
        EXPECT_FALSE(f.lbl_matchtime.Visible);
        // Fonts: seat labels shrink at the reduced scale, the own coins label keeps its own.
        EXPECT_EQ(f.Level[0].Font.Size, full ? 10.5 : 8);
        EXPECT_EQ(f.Level[2].Font.Size, full ? 10.5 : 8);
        EXPECT_EQ(f.Cash[0].Font.Size, 9);
        EXPECT_EQ(f.Cash[1].Font.Size, full ? 9 : 8);
        EXPECT_EQ(f.Nid[1].Font.Size, 9);
        EXPECT_EQ(f.Number.Font.Size, full ? 9 : 12);
        EXPECT_EQ(f.lbwealth.Font.Size, 18);
        EXPECT_EQ(f.Font.Size, 10);
        // imgDiPai pictures stretch only at the reduced scale.
        EXPECT_EQ(f.imgDiPai[3].Stretch, !full);
        // Toolbar pictures for the scale.
        EXPECT_EQ(f.AnNiu[0].pictureNumber(), 150);
        // The checked AnNiu(2), (3) and (8) take other picture numbers at the reduced scale;
        // AnNiu(0) is the same at both.
        EXPECT_EQ(f.AnNiu[2].pictureNumber(), full ? 154 : 285);
        EXPECT_EQ(f.AnNiu[3].pictureNumber(), full ? 158 : 289);
        EXPECT_EQ(f.AnNiu[8].pictureNumber(), full ? 168 : 299);
        // Reset state of the layouts.
        EXPECT_TRUE(local.client.table.AnNiuState[2]);
        EXPECT_FALSE(local.client.table.AnNiuState[0]);
        EXPECT_FALSE(f.Timer_ani.Enabled());
        EXPECT_EQ(local.client.table.g_HandCount, 0);
    }
}

}  // namespace
}  // namespace tabletest

namespace tabletest {
namespace {

// The play buttons made by the layout start as copies of Operation(0) as it is then: button 2,
// which gets nothing of its own, keeps that picture, size and (at the reduced scale) place.
TEST_F(TableTest, SecondPlayButtonIsACopyOfTheFirst) {
    for (auto [w, h] : {std::pair{1024, 768}, std::pair{800, 600}}) {
        TestClient local;
        local.lobby.windows = {"Ossberg山庄"};
        local.screen.value = {w, h};
        addPictures(local.resources);
        local.client.table.CommandLine = join(fields());
        table::Form_Load(local.client);
        auto& f = local.client.MainForm();
        const bool full = w == 1024;
        auto& b2 = f.Operation[2];
        // Button 2 shows Operation(0)'s picture and is 66 x 38 at both scales; its reduced place,
        // 475 x kS and 470 x kS, equals Operation(0)'s 371.09375 and 367.1875.
        EXPECT_EQ(b2.pictureNumber(), f.Operation[0].pictureNumber()) << w;
        EXPECT_EQ(b2.Width, 66) << w;
        EXPECT_EQ(b2.Height, 38) << w;
        EXPECT_EQ(b2.Left, full ? 950 : 475 * kS) << w;
        EXPECT_EQ(b2.Top, full ? 570 : 470 * kS) << w;
        EXPECT_FALSE(b2.Visible);
        EXPECT_FALSE(b2.Enabled);
    }
}

}  // namespace
}  // namespace tabletest

namespace tabletest {
namespace {

// The designed stretch settings the layouts and later pictures rely on.
TEST_F(TableTest, DesignedStretchSettings) {
    startAt(1024, 768);
    auto& f = form();
    for (ui::Image* on : {&f.Picture_ani[0], &f.Tou[0], &f.AnNiu[0], &f.Bank, &f.Time_Img, &f.Bird,
                          &f.cardImage0[0], &f.cardImage3[0]})
        EXPECT_TRUE(on->Stretch) << on->Name;
    for (ui::Image* off : {&f.Operation[0], &f.ImageGaiPai, &f.Imgwealth, &f.Speak[0]})
        EXPECT_FALSE(off->Stretch) << off->Name;
}

}  // namespace
}  // namespace tabletest

namespace tabletest {
namespace {

// The ready marks made by the layout carry the designed picture of OK(0) until a ready
// picture is given to them.
TEST_F(TableTest, ReadyMarksCarryTheDesignedPicture) {
    // Picture 280 is added before the load, so OK(0) gets it as 70 x 29 and the copies made from
    // OK(0) take that size.
    tc.resources.add("GIF", 280, gif(70, 29));
    startAt(1024, 768);
    auto& f = form();
    EXPECT_EQ(f.OK[0].pictureNumber(), 280);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(f.OK[i].pictureNumber(), 280) << i;
        EXPECT_EQ(f.OK[i].Width, 70);
        EXPECT_EQ(f.OK[i].Height, 29);
        EXPECT_FALSE(f.OK[i].Visible);
    }
}

}  // namespace
}  // namespace tabletest
