// Properties tell their control of changes, forms count every change on them, and auto-sized
// labels take their size from the desktop's text measure (here the fixed-width double).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "support/fakes.h"
#include "ui/control_array.h"
#include "ui/form.h"

namespace {

// Builds a minimal GIF picture for size sniffing. Width and height each fill one byte with a zero
// high byte, so the sizes used here stay below 256.
ui::Picture gif(int w, int h) {
    return ui::pictureFromBytes({'G', 'I', 'F', '8', '9', 'a', static_cast<std::uint8_t>(w), 0,
                                 static_cast<std::uint8_t>(h), 0, 0, 0, 0});
}

// A form holding a label, an image, a list and a picture box, which holds a picture box
// holding an image.
struct Scene {
    // The desktop is declared first, so it exists before the form built on it. Members are
    // destroyed in reverse order, so every control goes before the form.
    ui::Desktop desk;
    ui::Form form{desk, "F"};
    ui::Label label{"label"};
    ui::Image image{"image"};
    ui::ListBox list{"list"};
    // outer sits on the form and holds inner, which holds deep: two levels of nesting below the
    // form.
    ui::PictureBox outer{"outer"}, inner{"inner"};
    ui::Image deep{"deep"};

    // A non-empty caption and tag and a bold font let the rows test equal assignments and
    // clearing. The order of form.add also sets the front-to-back order, so outer, added last, is
    // frontmost.
    Scene() {
        label.Caption = "ab";
        label.Tag = "t";
        label.Font.Bold = true;
        for (ui::Control* c : std::initializer_list<ui::Control*>{&label, &image, &list, &outer})
            form.add(*c);
        outer.add(inner);
        inner.add(deep);
    }
};

}  // namespace

// Each step feeds the next: 10 + 2.5 - 0.5 + 1 - 1 = 12, and then Width = 12 x 2 = 24.
TEST(Properties, ReadAndWriteLikeTheFieldsTheyStandFor) {
    ui::Label l;
    l.Left = 10;
    l.Left += 2.5;
    l.Left -= 0.5;
    ++l.Left;
    l.Left--;
    EXPECT_EQ(l.Left, 12);
    EXPECT_LT(l.Left, 12.5);
    // get() gives the plain double, which std::max needs to deduce one type from both arguments.
    EXPECT_EQ(std::max(l.Left.get(), 3.0), 12);
    l.Width = l.Left * 2;
    EXPECT_EQ(l.Width, 24);
    l.Caption = "ab";
    l.Caption += "c";
    EXPECT_EQ(l.Caption, "abc");
    EXPECT_EQ("<" + l.Caption + ">", "<abc>");
    EXPECT_EQ(l.Caption.size(), 3u);
    // A const std::string reference binds to the property through its conversion to the value
    // type.
    const std::string& text = l.Caption;
    EXPECT_EQ(text, "abc");
    l.Caption.clear();
    EXPECT_TRUE(l.Caption.empty());
    l.Font.Size = 10;
    l.Font.Size -= 2;
    EXPECT_EQ(l.Font.Size, 8);
    l.Align = ui::Alignment::Center;
    EXPECT_EQ(l.Align, ui::Alignment::Center);
}

TEST(Properties, AChangeMarksTheFormAndAnEqualAssignmentDoesNot) {
    struct Row {
        const char* what;
        std::function<void(Scene&)> step;
        bool marks;
    };
    // The equal assignments include Move to where the label already is (all zero on a new label),
    // appending an empty string and clearing an empty tooltip. Structural changes such as add,
    // remove and ZOrder count as changes, and so do changes to controls nested two boxes deep.
    const Row rows[] = {
        {"a new position", [](Scene& s) { s.label.Left = 5; }, true},
        {"the same position", [](Scene& s) { s.label.Left = 0; }, false},
        {"Move to where it is", [](Scene& s) { s.label.Move(0, 0, 0, 0); }, false},
        {"a caption appended to", [](Scene& s) { s.label.Caption += "c"; }, true},
        {"nothing appended", [](Scene& s) { s.label.Caption += ""; }, false},
        {"the same caption", [](Scene& s) { s.label.Caption = std::string("ab"); }, false},
        {"the same caption from a literal", [](Scene& s) { s.label.Caption = "ab"; }, false},
        {"another caption from a literal", [](Scene& s) { s.label.Caption = "abc"; }, true},
        {"a tag cleared", [](Scene& s) { s.label.Tag.clear(); }, true},
        {"an empty tooltip cleared", [](Scene& s) { s.label.ToolTipText.clear(); }, false},
        {"a font member", [](Scene& s) { s.label.Font.Size -= 2; }, true},
        {"a font member to its value", [](Scene& s) { s.label.Font.Bold = true; }, false},
        {"a whole font", [](Scene& s) { s.label.Font = ui::Font(); }, true},
        {"a copy of the font",
         [](Scene& s) {
             // A plain font taken out of the property. Changing it must leave the label's font and
             // the form alone.
             ui::Font f = s.label.Font;
             f.Size = 30;
         },
         false},
        {"a copy of a property",
         [](Scene& s) {
             // Whatever type auto gives here, assigning to the copy must not mark the form.
             auto c = s.label.Caption;
             c = "x";
         },
         false},
        {"the form's own caption", [](Scene& s) { s.form.Caption = "W"; }, true},
        {"the window state", [](Scene& s) { s.form.setWindowState(ui::WindowState::Maximized); },
         true},
        {"a drag request", [](Scene& s) { s.form.requestDrag(); }, true},
        {"an image deep inside the boxes", [](Scene& s) { s.deep.Top = 3; }, true},
        {"the inner box hidden", [](Scene& s) { s.inner.Visible = false; }, true},
        {"a picture", [](Scene& s) { s.image.setPicture(gif(4, 5)); }, true},
        {"a list item", [](Scene& s) { s.list.AddItem("x"); }, true},
        {"an empty list cleared", [](Scene& s) { s.list.Clear(); }, false},
        {"the canvas painted", [](Scene& s) { s.inner.PaintPicture(gif(2, 2), 0, 0, 2, 2); }, true},
        {"an empty canvas cleared", [](Scene& s) { s.form.Cls(); }, false},
        {"a control brought to the front", [](Scene& s) { s.label.ZOrder(0); }, true},
        {"the frontmost brought to the front", [](Scene& s) { s.outer.ZOrder(0); }, false},
        {"a control added", [](Scene& s) { s.outer.add(s.image); }, true},
        {"a control removed", [](Scene& s) { s.inner.remove(s.deep); }, true},
    };
    // A new Scene for each row keeps the rows independent. The "same" values compare against the
    // constructor's, and a change in one row cannot hide the next.
    for (const Row& row : rows) {
        Scene s;
        const auto before = s.form.changeCount();
        row.step(s);
        // Only whether the count moved is checked, not by how much.
        EXPECT_EQ(s.form.changeCount() != before, row.marks) << row.what;
    }
}

// The rows share one Scene. Each row checks that the revision of whatever draws the changed
// control moves, while the revision of a chosen other control stays.
TEST(Properties, TheRevisionOfWhatDrawsAControlMoves) {
    Scene s;
    struct Row {
        const char* what;
        std::function<void()> step;
        const ui::Control* moved;
        const ui::Control* still;
    };
    const Row rows[] = {
        {"a lightweight control: its container draws it", [&] { s.deep.Left = 7; }, &s.inner,
         &s.outer},
        {"a box: its own look", [&] { s.inner.BackColor = 0x123456; }, &s.inner, &s.form},
        {"a list: itself", [&] { s.list.ListIndex = 0; }, &s.list, &s.form},
        {"a label on the form: the form", [&] { s.label.ForeColor = 0xFF; }, &s.form, &s.outer},
    };
    for (const Row& row : rows) {
        // Both revisions are read just before the step, because the shared Scene still carries the
        // earlier rows' changes.
        const auto moved = row.moved->revision(), still = row.still->revision();
        row.step();
        EXPECT_NE(row.moved->revision(), moved) << row.what;
        EXPECT_EQ(row.still->revision(), still) << row.what;
    }
}

// Element 0 is set up before load(1), so the values the copy inherits can be checked. The copy
// comes hidden.
TEST(Properties, ACopyOfAControlHasItsOwnProperties) {
    ui::Desktop desk;
    ui::Form form(desk, "F");
    ui::ControlArray<ui::Label> labels(form, "labels");
    labels[0].Caption = "zero";
    labels[0].Font.Size = 12;
    labels[0].ForeColor = 0xFF;
    ui::Label& copy = labels.load(1);
    EXPECT_EQ(copy.Caption, "zero");
    EXPECT_EQ(copy.Font.Size, 12);
    EXPECT_EQ(copy.ForeColor, 0xFFu);
    EXPECT_FALSE(copy.Visible);

    struct Row {
        const char* what;
        std::function<void()> step;
    };
    const Row rows[] = {
        {"caption", [&] { copy.Caption = "one"; }},
        {"font member", [&] { copy.Font.Size = 8; }},
        {"position", [&] { copy.Left = 40; }},
    };
    for (const Row& row : rows) {
        // The copy must get its own revision and still mark the form, while element 0's revision
        // stays. This shows the two do not share property storage.
        const auto own = copy.revision(), first = labels[0].revision();
        const auto count = form.changeCount();
        row.step();
        EXPECT_NE(copy.revision(), own) << row.what;
        EXPECT_EQ(labels[0].revision(), first) << row.what << ": element 0 is not told";
        EXPECT_NE(form.changeCount(), count) << row.what;
    }
    EXPECT_EQ(labels[0].Caption, "zero");
    EXPECT_EQ(labels[0].Font.Size, 12);
}

// The fixed-width measure: at 9 points a character below U+0080 is 6 pixels wide, any other 11,
// a line 13 high; at 10 points 6, 12 and 14; at 12 points 8, 15 and 17.
TEST(AutoSize, ALabelTakesTheMeasuredSizeOfItsCaption) {
    // width is the starting width. With WordWrap it is also the width the text wraps to.
    struct Row {
        const char* caption;
        double size;
        bool wrap;
        double width;  // before, and kept with WordWrap
        double wantWidth, wantHeight;
    };
    // "Ravolt" is 6 x 6 = 36 wide. Three CJK characters at 9 points are 3 x 11 = 33. "ab\r\ncde"
    // at 10 points is two lines, the longer 3 x 6 = 18 wide, 2 x 14 = 28 high. An empty caption is
    // 0 wide and one line, 13, high. Ten letters at 10 points in 25 fit four per line (24), so
    // three lines are 42 high. Six CJK characters at 12 points in 40 fit two per line (30), so
    // three lines are 51 high.
    const Row rows[] = {
        {"Ravolt", 9, false, 1, 36, 13},        {"第一级", 9, false, 1, 33, 13},
        {"ab\r\ncde", 10, false, 1, 18, 28},    {"", 9, false, 50, 0, 13},
        {"abcdefghij", 10, true, 25, 25, 42},    // four characters to a line
        {"第一级第一级", 12, true, 40, 40, 51},  // two to a line
    };
    for (const Row& row : rows) {
        fakes::TextMeasure measure;
        ui::Desktop desk;
        desk.setMeasure(&measure);
        ui::Form form(desk, "F");
        ui::Label l("l");
        // Move sets a height of 2, which the measure must replace, and a Left of 3, which
        // measuring must keep.
        l.Move(3, 4, row.width, 2);
        l.Font.Size = row.size;
        l.WordWrap = row.wrap;
        l.Caption = row.caption;
        l.AutoSize = true;
        EXPECT_EQ(l.Width, row.width) << row.caption << ": not on a form, not measured";
        // Adding the label to a form whose desktop has a measure is what triggers the measuring.
        form.add(l);
        EXPECT_EQ(l.Width, row.wantWidth) << row.caption;
        EXPECT_EQ(l.Height, row.wantHeight) << row.caption;
        EXPECT_EQ(l.Left, 3) << row.caption;
    }
}

TEST(AutoSize, ALabelIsMeasuredAgainWhenWhatItShowsChanges) {
    fakes::TextMeasure measure;
    ui::Desktop desk;
    desk.setMeasure(&measure);
    ui::Form form(desk, "F");
    ui::Label l("l");
    form.add(l);
    l.Font.Size = 10;
    l.Caption = "ab";
    l.AutoSize = true;
    // At 10 points "ab" is 2 x 6 = 12 wide.
    ASSERT_EQ(l.Width, 12);
    struct Row {
        const char* what;
        std::function<void()> step;
        double width, height;
    };
    // The rows run in order on one label. A default Font measures like 9 points, so "abcd" is 24 x
    // 13. Width 12 with word wrap fits two characters per line, giving two lines, 26 high. Turning
    // AutoSize off freezes 12 x 26, even for a longer caption. Turning it on again wraps
    // "abcdefgh" into four lines, 52 high. Without word wrap the text is one line, 8 x 6 = 48
    // wide. After that an explicit Width is not measured again.
    const Row rows[] = {
        {"caption", [&] { l.Caption = "abcd"; }, 24, 14},
        {"font size", [&] { l.Font.Size = 12; }, 32, 17},
        {"font size lowered", [&] { l.Font.Size -= 2; }, 24, 14},
        {"whole font", [&] { l.Font = ui::Font(); }, 24, 13},
        {"word wrap: the width stays", [&] { l.WordWrap = true; }, 24, 13},
        {"width with word wrap", [&] { l.Width = 12; }, 12, 26},
        {"auto-size off: sizes stay", [&] { l.AutoSize = false; }, 12, 26},
        {"caption while not auto-sized", [&] { l.Caption = "abcdefgh"; }, 12, 26},
        {"auto-size on again", [&] { l.AutoSize = true; }, 12, 52},
        {"word wrap off", [&] { l.WordWrap = false; }, 48, 13},
        {"width without word wrap: kept", [&] { l.Width = 20; }, 20, 13},
    };
    for (const Row& row : rows) {
        row.step();
        EXPECT_EQ(l.Width, row.width) << row.what;
        EXPECT_EQ(l.Height, row.height) << row.what;
    }
}

TEST(AutoSize, LabelsAreMeasuredWhenTheyComeOntoAFormWithAMeasure) {
    fakes::TextMeasure measure;
    ui::Desktop desk;
    ui::Form form(desk, "F");
    ui::PictureBox box("box");
    ui::Label l("l");
    l.AutoSize = true;
    l.Caption = "abc";  // 9 points: 18 x 13
    // The label sits inside a box, so measuring must reach labels nested in containers.
    box.add(l);
    form.add(box);
    EXPECT_EQ(l.Width, 0) << "a desktop without a measure leaves the size";
    // Setting the measure measures labels already on loaded forms: "abc" is 3 x 6 = 18 wide.
    desk.setMeasure(&measure);
    EXPECT_EQ(l.Width, 18) << "labels of loaded forms are measured when the measure comes";
    EXPECT_EQ(l.Height, 13);
    form.remove(box);
    // Off the form a caption change is not measured. When the box comes back, "abcdef" is measured
    // at 6 x 6 = 36.
    l.Caption = "abcdef";
    EXPECT_EQ(l.Width, 18) << "off the form";
    form.add(box);
    EXPECT_EQ(l.Width, 36) << "its box brought it back onto the form";
}
