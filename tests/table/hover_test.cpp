// Hover pictures: the play buttons' hover and every step of the three restoring moves.
#include <functional>

#include "around_fixture.h"
#include "foundations/pictures.h"

namespace aroundtest {
namespace {

// Fixture for the hover tests; its helpers put a control into the state its own hover handler
// leaves, so each restorer can be checked without driving the hover path first.
class Hover : public AroundTest {
  protected:
    // A button as its own hover handler leaves it: the mark set and another picture shown.
    void hovered(ui::Image& b) {
        // Tag "1" is the mark the restorers test for; the restored checks below expect it to read
        // "0" afterwards.
        b.Tag = "1";
        // Clearing the picture makes a restore visible: pictureOf then reports the id a restorer
        // loaded, or -1 if none ran.
        b.setPicture({});
    }
    // Loads a GIF picture from the client's resources by id; used for the mouse-in and mouse-out
    // pictures of the opener buttons.
    ui::Picture picture(int id) { return foundations::LoadResGifPicture(c, id, "GIF"); }
};

// A play button loads its hover picture on the first move only; the second move finds g_OpHover
// already 1 and leaves the cleared picture alone, so pictureNumber stays -1.
TEST_F(Hover, APlayButtonLoadsItsHoverPictureOncePerHover) {
    auto& f = c.MainForm();
    // Expected hover picture ids for play buttons 0 to 4, compared index for index.
    const int hover[5] = {179, 182, 188, 190, 192};
    for (int i = 0; i <= 4; ++i) {
        SCOPED_TRACE(i);
        f.Operation.MouseMove(i, 0, 0, 1, 1);
        EXPECT_EQ(f.Operation[i].pictureNumber(), hover[i]);
        EXPECT_EQ(c.table.g_OpHover[i], 1);
        // Clearing the picture between the two moves is what shows the second move loads nothing.
        f.Operation[i].setPicture({});
        f.Operation.MouseMove(i, 0, 0, 1, 1);
        EXPECT_EQ(f.Operation[i].pictureNumber(), -1);
    }
}

// Table-driven: each hoverable element is put into its hovered state, then each of the three
// restorers runs in turn, and the row's three flags say whether that restorer should bring the
// element back.
TEST_F(Hover, EveryRestorersSteps) {
    auto& f = c.MainForm();
    auto& t = c.table;
    // byTable, byBottomBar and byTopBar hold the expected restored() result after the table,
    // bottom bar and top bar restorer respectively.
    struct Row {
        std::string what;
        std::function<void()> hover;
        std::function<bool()> restored;
        bool byTable, byBottomBar, byTopBar;
    };
    std::vector<Row> rows = {
        {"match opener, list shown",
         [&] {
             hovered(f.ImgOpenMatchBtn);
             f.ImgShowMatch.setVisible(true);
         },
         [&] { return f.ImgOpenMatchBtn.Tag.get() == "0" && pictureOf(f.ImgOpenMatchBtn) == 742; },
         true, false, false},
        {"match opener, list hidden",
         [&] {
             hovered(f.ImgOpenMatchBtn);
             f.ImgShowMatch.setVisible(false);
         },
         [&] { return f.ImgOpenMatchBtn.Tag.get() == "0" && pictureOf(f.ImgOpenMatchBtn) == 740; },
         true, false, false},
        {"jade exchange", [&] { hovered(f.ImgJadeExch); },
         [&] { return f.ImgJadeExch.Tag.get() == "0" && pictureOf(f.ImgJadeExch) == 738; }, true,
         false, false},
        {"ranking close mark", [&] { hovered(f.ImgCloseList[0]); },
         [&] { return f.ImgCloseList[0].Tag.get() == "0" && pictureOf(f.ImgCloseList[0]) == 708; },
         true, false, false},
        {"match close mark", [&] { hovered(f.ImgCloseList[1]); },
         [&] { return f.ImgCloseList[1].Tag.get() == "0" && pictureOf(f.ImgCloseList[1]) == 708; },
         true, false, false},
        {"match list previous page",
         [&] {
             // The match list page buttons are restored only while their panel is visible, as the
             // hidden-panel row below shows.
             f.Pic_matchDetail.Visible = true;
             hovered(f.ImgUppage[0]);
         },
         [&] { return pictureOf(f.ImgUppage[0]) == 724; }, true, false, false},
        {"match list next page",
         [&] {
             f.Pic_matchDetail.Visible = true;
             hovered(f.ImgDownpage[0]);
         },
         [&] { return pictureOf(f.ImgDownpage[0]) == 727; }, true, false, false},
        {"match list page of a hidden panel",
         [&] {
             // With the panel hidden, no restorer touches the page button, so restored() is false
             // for all three.
             f.Pic_matchDetail.Visible = false;
             hovered(f.ImgUppage[0]);
         },
         [&] { return pictureOf(f.ImgUppage[0]) == 724; }, false, false, false},
        {"match list page disabled",
         [&] {
             f.Pic_matchDetail.Visible = true;
             hovered(f.ImgDownpage[0]);
             // A disabled page button is skipped as well, even though its panel is shown.
             f.ImgDownpage[0].Enabled = false;
         },
         [&] { return pictureOf(f.ImgDownpage[0]) == 727; }, false, false, false},
        {"ranking up",
         [&] {
             f.Pic_sortDetail.Visible = true;
             hovered(f.ImgUppage[1]);
         },
         [&] { return pictureOf(f.ImgUppage[1]) == 718; }, true, false, false},
        {"ranking down",
         [&] {
             f.Pic_sortDetail.Visible = true;
             hovered(f.ImgDownpage[1]);
         },
         [&] { return pictureOf(f.ImgDownpage[1]) == 721; }, true, false, false},
        {"ranking refresh",
         [&] {
             f.Pic_sortDetail.Visible = true;
             f.ImgRefresh.Visible = true;
             hovered(f.ImgRefresh);
         },
         [&] { return pictureOf(f.ImgRefresh) == 735; }, true, false, false},
        {"ranking refresh hidden",
         [&] {
             f.Pic_sortDetail.Visible = true;
             // A hidden refresh button is skipped even with the ranking panel shown.
             f.ImgRefresh.Visible = false;
             hovered(f.ImgRefresh);
         },
         [&] { return pictureOf(f.ImgRefresh) == 735; }, false, false, false},
        {"prize ranking", [&] { hovered(f.bt_prizesort); },
         [&] { return f.bt_prizesort.Tag.get() == "0" && pictureOf(f.bt_prizesort) == 754; }, true,
         false, false},
        {"goods",
         [&] {
             // The goods button keeps its hover state in bBankHover rather than in a Tag.
             f.bBankHover = true;
             f.Bank.setPicture({});
         },
         [&] { return !f.bBankHover && pictureOf(f.Bank) == 450; }, true, false, false},
        {"bury",
         [&] {
             // Index 5 of g_OpHover marks the bury button, past the five play buttons at 0 to 4.
             t.g_OpHover[5] = 1;
             f.ImageGaiPai.setPicture({});
         },
         [&] { return t.g_OpHover[5] == 0 && pictureOf(f.ImageGaiPai) == 193; }, true, false,
         false},
        {"the match list opener button",
         [&] {
             // The opener buttons track hover through iState; MouseIn with both pictures set moves
             // it off 0, and a restore must bring it back to 0.
             f.ImgShowMatch.setMouseOriPic(picture(740));
             f.ImgShowMatch.setMouseInPic(picture(741));
             f.ImgShowMatch.MouseIn();
         },
         [&] { return f.ImgShowMatch.iState() == 0; }, true, false, false},
        {"the ranking opener button",
         [&] {
             f.ImgShowSort.setMouseOriPic(picture(742));
             f.ImgShowSort.setMouseInPic(picture(743));
             f.ImgShowSort.MouseIn();
         },
         [&] { return f.ImgShowSort.iState() == 0; }, true, false, false},
        {"the player card",
         [&] {
             // Giving seat 1 a username lets Tou_MouseMove show the Information card; this is the
             // only row every restorer is expected to undo.
             c.foundations.Detail[1].username = "Ann";
             c.Information.unload();
             table::Tou_MouseMove(c, 1);
         },
         [&] { return !c.Information->Visible; }, true, true, true},
    };
    // Normal picture ids of the nine toolbar buttons, index for index.
    const int toolbarNormal[9] = {150, 152, 154, 158, 160, 162, 164, 166, 168};
    for (int i = 0; i <= 8; ++i) {
        rows.push_back(
            {"toolbar " + std::to_string(i),
             [&, i] {
                 // The mark is cleared before the move, so AnNiu_MouseMove takes its first-hover
                 // path and sets it; restored() then needs it back at 0.
                 t.AnNiuHover[i] = 0;
                 table::AnNiu_MouseMove(c, i);
             },
             [&, i] { return t.AnNiuHover[i] == 0 && pictureOf(f.AnNiu[i]) == toolbarNormal[i]; },
             true, true, false});
    }
    // Normal play button ids; each is one below the hover id the first test expects for the same
    // index, e.g. 178 and 179 for button 0.
    const int playNormal[5] = {178, 181, 187, 189, 191};
    for (int i = 0; i <= 4; ++i) {
        rows.push_back(
            {"play button " + std::to_string(i),
             [&, i] {
                 t.g_OpHover[i] = 0;
                 // The first move loads the hover picture and sets g_OpHover[i].
                 table::Operation_MouseMove(c, i);
             },
             [&, i] { return t.g_OpHover[i] == 0 && pictureOf(f.Operation[i]) == playNormal[i]; },
             true, true, false});
    }
    using Restorer = void (*)(app::Client&);
    // The restorers in the order the Row flags follow: index 0 table, 1 bottom bar, 2 top bar.
    const std::pair<Restorer, const char*> restorers[] = {{table::Pic1_MouseMove, "table"},
                                                          {table::imgDilan_MouseMove, "bottom bar"},
                                                          {table::imgDinglan_MouseMove, "top bar"}};
    for (const Row& r : rows) {
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(r.what + " by the " + restorers[k].second);
            // The hover is repeated on each pass because the previous pass's cleanup restored the
            // element.
            r.hover();
            restorers[k].first(c);
            // Picks the flag for k, e.g. k = 1 reads byBottomBar.
            const bool expected = k == 0 ? r.byTable : k == 1 ? r.byBottomBar : r.byTopBar;
            EXPECT_EQ(r.restored(), expected);
            // Put every mark back, for the next restorer.
            table::Pic1_MouseMove(c);
            // Then the elements a row may have disabled or hidden are turned back on and both
            // panels shown, so the second table restore also resets the page and refresh buttons.
            f.ImgDownpage[0].Enabled = true;
            f.ImgRefresh.Visible = true;
            f.Pic_matchDetail.Visible = f.Pic_sortDetail.Visible = true;
            table::Pic1_MouseMove(c);
            // Both panels are hidden again, so the next pass starts with neither visible unless
            // its hover shows one.
            f.Pic_matchDetail.Visible = f.Pic_sortDetail.Visible = false;
        }
    }
}

// The table restorer treats an empty Tag like a hovered mark for the always-restored buttons, but
// still skips the page and refresh buttons while their panels are hidden.
TEST_F(Hover, TheEmptyTagAfterStartUpCountsAsHovered) {
    auto& f = c.MainForm();
    // Laid out as at start-up: the panel buttons have never been hovered.
    for (ui::Image* b : {&f.ImgOpenMatchBtn, &f.ImgCloseList[0], &f.ImgCloseList[1],
                         &f.bt_prizesort, &f.ImgUppage[0], &f.ImgDownpage[1], &f.ImgRefresh})
        ASSERT_TRUE(b->Tag->empty()) << b->Name;
    // ImgJadeExch is not in the empty-tag check above, so its Tag is emptied here.
    f.ImgJadeExch.Tag = "";
    // Goes through the table's MouseMove event rather than calling the restorer directly.
    f.Pic1.MouseMove(0, 0, 10, 10);
    EXPECT_EQ(pictureOf(f.ImgOpenMatchBtn), 740);
    EXPECT_EQ(pictureOf(f.ImgJadeExch), 738);
    EXPECT_EQ(pictureOf(f.ImgCloseList[0]), 708);
    EXPECT_EQ(pictureOf(f.ImgCloseList[1]), 708);
    EXPECT_EQ(pictureOf(f.bt_prizesort), 754);
    for (ui::Image* b : {&f.ImgOpenMatchBtn, &f.ImgJadeExch, &f.ImgCloseList[0], &f.ImgCloseList[1],
                         &f.bt_prizesort})
        EXPECT_EQ(b->Tag, "0") << b->Name;
    // The page and refresh buttons of the hidden panels are left alone.
    for (ui::Image* b : {&f.ImgUppage[0], &f.ImgDownpage[1], &f.ImgRefresh}) {
        EXPECT_TRUE(b->Tag->empty()) << b->Name;
        EXPECT_EQ(pictureOf(*b), -1) << b->Name;
    }
    // A stream of moves loads nothing after the first.
    for (ui::Image* b : {&f.ImgOpenMatchBtn, &f.ImgJadeExch, &f.bt_prizesort}) b->setPicture({});
    for (int i = 0; i < 5; ++i) f.Pic1.MouseMove(0, 0, 10 + i, 10);
    for (ui::Image* b : {&f.ImgOpenMatchBtn, &f.ImgJadeExch, &f.bt_prizesort})
        EXPECT_EQ(pictureOf(*b), -1) << b->Name;
}

// The ready button, toolbar index 2, is restored to 154 only when g_JuNum is 0 and no click has
// happened yet; either condition failing gives 156, as the three rows trace.
TEST_F(Hover, TheReadyButtonIsRestoredWithTheFaceOfTheTable) {
    auto& f = c.MainForm();
    auto& t = c.table;
    struct Row {
        std::int32_t juNum;
        bool noClickYet;
        int normal;
    };
    for (const Row& r : {Row{0, true, 154}, Row{1, true, 156}, Row{0, false, 156}}) {
        t.g_JuNum = r.juNum;
        t.g_bNoClickYet = r.noClickYet;
        // Marks the ready button hovered so the bottom bar restorer picks it up.
        t.AnNiuHover[2] = 1;
        f.imgDilan.MouseMove(0, 0, 1, 1);
        EXPECT_EQ(pictureOf(f.AnNiu[2]), r.normal);
    }
}

// Both bars, reached through their own MouseMove events, hide the player card that Tou shows.
TEST_F(Hover, TheBarsReachTheirRestorersThroughTheWindowsEvents) {
    auto& f = c.MainForm();
    c.foundations.Detail[2].username = "Ben";
    for (ui::Image* bar : {&f.imgDinglan, &f.imgDilan}) {
        // The card is reshown for seat 2 on each pass, which has a username set above.
        f.Tou.MouseMove(2, 0, 0, 1, 1);
        ASSERT_TRUE(c.Information->Visible);
        bar->MouseMove(0, 0, 1, 1);
        EXPECT_FALSE(c.Information->Visible) << bar->Name;
    }
}

}  // namespace
}  // namespace aroundtest
