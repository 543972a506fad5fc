/*
 * Checks that the host renderer turns Qt mouse, key, input-method and focus events on its windows
 * into calls of the ui model's handlers, and writes widget state back into the model. Scene builds
 * one form with two overlapping images, a picture box holding an image, a list box and a text box.
 * Log records each handler call as a string. Each test drives synthetic events through QTest or
 * sendEvent and compares the logged sequence or the model fields. After any model change the test
 * calls sync before sending events, so the widgets match the model.
 */
#include <gtest/gtest.h>

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QScrollBar>
#include <QtTest/QTest>
#include <functional>
#include <sstream>

#include "host/renderer.h"
#include "qt_app.h"
#include "ui/form.h"

namespace {

// Default stream formatting prints whole doubles without a fraction, so 10.0 becomes "10" and the
// expected strings stay short.
std::string fmt(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// Records every handler call of the controls it watches, in order.
struct Log {
    std::vector<std::string> lines;
    void watch(ui::Control& c) {
        const std::string n = c.Name;
        // Builds one mouse handler per event kind; the name is captured by value and the kind is a
        // string literal, so both outlive watch. Each line reads "name:kind button shift x y".
        auto mouse = [this, n](const char* what) {
            return [this, n, what](int b, int s, double x, double y) {
                lines.push_back(n + ":" + what + " " + std::to_string(b) + " " + std::to_string(s) +
                                " " + fmt(x) + " " + fmt(y));
            };
        };
        c.MouseDown = mouse("down");
        c.MouseUp = mouse("up");
        c.MouseMove = mouse("move");
        c.Click = [this, n] { lines.push_back(n + ":click"); };
        c.DblClick = [this, n] { lines.push_back(n + ":dbl"); };
        // Key handlers receive the code by reference so a handler could change it; this logger
        // only reads it.
        c.KeyDown = [this, n](int& k, int s) {
            lines.push_back(n + ":keydown " + std::to_string(k) + " " + std::to_string(s));
        };
        c.KeyUp = [this, n](int& k, int s) {
            lines.push_back(n + ":keyup " + std::to_string(k) + " " + std::to_string(s));
        };
        c.KeyPress = [this, n](int& a) { lines.push_back(n + ":keypress " + std::to_string(a)); };
    }
    // Hands back everything logged so far and leaves the log empty, so each check sees only the
    // events since the previous take.
    std::vector<std::string> take() { return std::exchange(lines, {}); }
    // What was logged besides moves (the test driver moves the pointer before it presses).
    std::vector<std::string> takeButMoves() {
        std::vector<std::string> out;
        for (auto& l : take())
            if (l.find(":move") == std::string::npos)
                out.push_back(l);
        return out;
    }
};

// Fixed layout in form pixels: a covers 10..60, b covers 30..80 and overlaps a, box covers
// 100..180 and holds inner at 10..30 of its own area, list sits at 10,120 and text at 100,10.
struct Scene {
    ui::Desktop desk;
    // Held by pointer so a test can destroy the form and unload its window while the Scene lives.
    std::unique_ptr<ui::Form> form = std::make_unique<ui::Form>(desk, "MainForm");
    ui::Image a{"a"}, b{"b"}, inner{"inner"};
    ui::PictureBox box{"box"};
    ui::ListBox list{"list"};
    ui::TextBox text{"text"};
    Log log;
    std::unique_ptr<host::Renderer> r;

    Scene() {
        form->Move(0, 0, 200, 200);
        a.Move(10, 10, 50, 50);
        b.Move(30, 30, 50, 50);
        box.Move(100, 100, 80, 80);
        inner.Move(10, 10, 20, 20);
        list.Move(10, 120, 60, 60);
        text.Move(100, 10, 80, 24);
        box.add(inner);
        // b is added after a, and the rows below show b winning where the two overlap.
        for (ui::Control* c : std::initializer_list<ui::Control*>{&a, &b, &box, &list, &text})
            form->add(*c);
        // The form is watched too, so a press on bare form area shows up as a MainForm line.
        for (ui::Control* c :
             std::initializer_list<ui::Control*>{form.get(), &a, &b, &inner, &box, &list, &text})
            log.watch(*c);
        form->Show();
        // The renderer is created only after the form is shown, and sync builds its widgets from
        // the model.
        r = std::make_unique<host::Renderer>(desk);
        r->sync();
    }
    // Mouse tests target the native window of the form's top-level widget.
    QWindow* window() { return r->window(*form)->windowHandle(); }
};

}  // namespace

TEST(Input, MousePressReachesTheTopmostEnabledVisibleControlInItsOwnPixels) {
    hosttest::app();
    struct Row {
        const char* what;
        std::function<void(Scene&)> setup;
        QPoint at;
        Qt::MouseButton button;
        Qt::KeyboardModifiers mods;
        std::string want;
    };
    // Expected coordinates are relative to the hit control: 40,40 on b at 30,30 gives 10 10; inner
    // starts at 100+10=110, so 115 gives 5. Buttons map left 1, right 2, middle 4; shift 1, ctrl
    // 2, alt 4, so shift with ctrl is 3.
    const Row rows[] = {
        {"front image", nullptr, {40, 40}, Qt::LeftButton, {}, "b:down 1 0 10 10"},
        {"back image", nullptr, {15, 15}, Qt::LeftButton, {}, "a:down 1 0 5 5"},
        {"right button, shift and ctrl",
         nullptr,
         {40, 40},
         Qt::RightButton,
         Qt::ShiftModifier | Qt::ControlModifier,
         "b:down 2 3 10 10"},
        {"middle button, alt",
         nullptr,
         {40, 40},
         Qt::MiddleButton,
         Qt::AltModifier,
         "b:down 4 4 10 10"},
        {"disabled front passes to the back",
         [](Scene& s) { s.b.Enabled = false; },
         {40, 40},
         Qt::LeftButton,
         {},
         "a:down 1 0 30 30"},
        {"hidden front passes to the back",
         [](Scene& s) { s.b.Visible = false; },
         {40, 40},
         Qt::LeftButton,
         {},
         "a:down 1 0 30 30"},
        {"the form where no control is",
         nullptr,
         {5, 5},
         Qt::LeftButton,
         {},
         "MainForm:down 1 0 5 5"},
        {"an image inside a picture box",
         nullptr,
         {115, 115},
         Qt::LeftButton,
         {},
         "inner:down 1 0 5 5"},
        {"the picture box itself", nullptr, {150, 150}, Qt::LeftButton, {}, "box:down 1 0 50 50"},
        {"a disabled picture box lets the click through",
         [](Scene& s) { s.box.Enabled = false; },
         {150, 150},
         Qt::LeftButton,
         {},
         "MainForm:down 1 0 150 150"},
        {"a list box", nullptr, {20, 130}, Qt::LeftButton, {}, "list:down 1 0 10 10"},
    };
    // A fresh Scene per row keeps one row's setup from reaching the next; sync pushes the changed
    // flags to the widgets.
    for (const Row& row : rows) {
        Scene s;
        if (row.setup) {
            row.setup(s);
            s.r->sync();
        }
        // Only the first non-move entry is checked; the release afterwards leaves no button held.
        QTest::mousePress(s.window(), row.button, row.mods, row.at);
        auto got = s.log.takeButMoves();
        ASSERT_FALSE(got.empty()) << row.what;
        EXPECT_EQ(got.front(), row.want) << row.what;
        QTest::mouseRelease(s.window(), row.button, row.mods, row.at);
    }
}

TEST(Input, ClickFollowsAReleaseOverTheSameControl) {
    hosttest::app();
    Scene s;
    // The pointer is moved first and its move discarded, so only the click's own calls remain.
    QTest::mouseMove(s.window(), QPoint(15, 15));
    s.log.take();
    QTest::mouseClick(s.window(), Qt::LeftButton, {}, QPoint(15, 15));
    EXPECT_EQ(s.log.take(),
              (std::vector<std::string>{"a:down 1 0 5 5", "a:up 1 0 5 5", "a:click"}));
    // The pressed control keeps the mouse: the move and the release outside it are its own,
    // and no click follows.
    QTest::mousePress(s.window(), Qt::LeftButton, {}, QPoint(15, 15));
    // While a holds the mouse, the position stays relative to a: 5-10 and 6-10 give -5 -4.
    QTest::mouseMove(s.window(), QPoint(5, 6));
    QTest::mouseRelease(s.window(), Qt::LeftButton, {}, QPoint(5, 6));
    EXPECT_EQ(s.log.take(),
              (std::vector<std::string>{"a:down 1 0 5 5", "a:move 1 0 -5 -4", "a:up 1 0 -5 -4"}));
    // Right clicks raise the mouse events only.
    QTest::mouseClick(s.window(), Qt::RightButton, {}, QPoint(15, 15));
    EXPECT_EQ(s.log.takeButMoves(), (std::vector<std::string>{"a:down 2 0 5 5", "a:up 2 0 5 5"}));
}

TEST(Input, MovesWithoutButtonsGoToTheControlUnderThePointer) {
    hosttest::app();
    Scene s;
    QTest::mouseMove(s.window(), QPoint(45, 50));
    QTest::mouseMove(s.window(), QPoint(12, 14));
    // With no button held the button field is 0; 45,50 on b gives 15 20 and 12,14 on a gives 2 4.
    EXPECT_EQ(s.log.take(), (std::vector<std::string>{"b:move 0 0 15 20", "a:move 0 0 2 4"}));
}

TEST(Input, DoubleClickReplacesTheSecondDownAndClick) {
    hosttest::app();
    Scene s;
    QTest::mouseMove(s.window(), QPoint(15, 15));
    s.log.take();
    QTest::mouseDClick(s.window(), Qt::LeftButton, {}, QPoint(15, 15));
    // The second press arrives as dbl instead of a second down and click; its release still gives
    // up.
    EXPECT_EQ(s.log.take(), (std::vector<std::string>{"a:down 1 0 5 5", "a:up 1 0 5 5", "a:click",
                                                      "a:dbl", "a:up 1 0 5 5"}));
}

TEST(Input, KeysArriveWithTheirCodesAndShiftStates) {
    hosttest::app();
    struct Row {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        std::string down;
    };
    // Return and keypad Enter both give 13; letters and digits give their upper-case character
    // codes; F1 is 112 and F6 is 117.
    const Row rows[] = {
        {Qt::Key_Return, {}, "keydown 13 0"},
        {Qt::Key_Enter, Qt::KeypadModifier, "keydown 13 0"},
        {Qt::Key_Escape, {}, "keydown 27 0"},
        {Qt::Key_Alt, Qt::AltModifier, "keydown 18 4"},
        {Qt::Key_F1, {}, "keydown 112 0"},
        {Qt::Key_F6, {}, "keydown 117 0"},
        {Qt::Key_A, {}, "keydown 65 0"},
        {Qt::Key_A, Qt::ShiftModifier, "keydown 65 1"},
        {Qt::Key_C, Qt::AltModifier, "keydown 67 4"},
        {Qt::Key_5, {}, "keydown 53 0"},
        {Qt::Key_Z, Qt::ControlModifier, "keydown 90 2"},
    };
    Scene s;
    QWidget* w = s.r->window(*s.form);
    for (const Row& row : rows) {
        QTest::keyPress(w, row.key, row.mods);  // presses the modifier keys first
        auto got = s.log.take();
        ASSERT_FALSE(got.empty()) << row.down;
        // A character key logs keypress after keydown, so the keydown then sits second from the
        // end; earlier entries come from the modifier presses.
        EXPECT_EQ(got.back().rfind("MainForm:keypress", 0) == 0 ? got[got.size() - 2] : got.back(),
                  "MainForm:" + row.down);
        // The release lines are dropped so the next row starts from an empty log.
        QTest::keyRelease(w, row.key, row.mods);
        s.log.take();
    }
    QTest::keyClick(w, Qt::Key_Return);
    EXPECT_EQ(s.log.take(),
              (std::vector<std::string>{"MainForm:keydown 13 0", "MainForm:keypress 13",
                                        "MainForm:keyup 13 0"}));
}

TEST(Input, KeysOnAPictureBoxAreItsOwnAndThePreviewingFormSeesThemFirst) {
    hosttest::app();
    Scene s;
    QWidget* box = s.r->widgetOf(s.box);
    ASSERT_NE(box, nullptr);
    QTest::keyPress(box, Qt::Key_Escape);
    // Escape on the box yields keypress 27 as well as keydown.
    EXPECT_EQ(s.log.take(), (std::vector<std::string>{"box:keydown 27 0", "box:keypress 27"}));
    // With KeyPreview set the form's KeyDown runs before the box's; F1 logs no keypress.
    s.form->KeyPreview = true;
    QTest::keyPress(box, Qt::Key_F1);
    EXPECT_EQ(s.log.take(),
              (std::vector<std::string>{"MainForm:keydown 112 0", "box:keydown 112 0"}));
}

TEST(Input, TextBoxTakesTypingAndKeepsTheModelInStep) {
    hosttest::app();
    Scene s;
    int changes = 0;
    s.text.onChange = [&] { ++changes; };
    // Setting the character to 0 refuses it, so typing "axb" leaves "ab", two changes, and the
    // caret at 2.
    s.text.KeyPress = [&](int& ascii) {
        if (ascii == 'x')
            ascii = 0;  // a key-press handler refuses a character
    };
    auto* edit = qobject_cast<QLineEdit*>(s.r->widgetOf(s.text));
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, "axb");
    EXPECT_EQ(s.text.Text, "ab");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(s.text.SelStart, 2);
    // Chinese arrives through the input method.
    QInputMethodEvent ime;
    // Two characters committed at once move SelStart from 2 to 4, counting characters, not UTF-8
    // bytes.
    ime.setCommitString(QString::fromUtf8("你好"));
    QApplication::sendEvent(edit, &ime);
    EXPECT_EQ(s.text.Text, "ab你好");
    EXPECT_EQ(s.text.SelStart, 4);
    // The program sets the text; the box shows it, plain. MaxLength limits typing only.
    s.text.Text = "出牌";
    // The set text has two characters, so a limit of 5 admits only abc of abcd; the change count
    // reaches six by this point.
    s.text.MaxLength = 5;
    s.r->sync();
    EXPECT_EQ(edit->text(), QString::fromUtf8("出牌"));
    QTest::keyClicks(edit, "abcd");
    EXPECT_EQ(s.text.Text, "出牌abc");
    EXPECT_EQ(changes, 6);
    // Keys the box does not take are its own alone, not its form's.
    s.log.take();
    // Escape raises keydown and keyup on the text box with no keypress, and the form logs nothing.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(s.log.take(), (std::vector<std::string>{"text:keydown 27 0", "text:keyup 27 0"}));
    // Markup in the text is shown as literal characters.
    s.text.Text = "<b>出牌</b>";
    s.r->sync();
    EXPECT_EQ(edit->text(), QString::fromUtf8("<b>出牌</b>"));
}

TEST(Input, ListBoxShowsItsItemsAndReportsTheChosenOne) {
    hosttest::app();
    Scene s;
    for (int i = 0; i < 20; ++i) s.list.AddItem("line " + std::to_string(i));
    // TopIndex 5 becomes scroll bar value 5 once synced.
    s.list.TopIndex = 5;
    s.r->sync();
    auto* lw = qobject_cast<QListWidget*>(s.r->widgetOf(s.list));
    ASSERT_NE(lw, nullptr);
    ASSERT_EQ(lw->count(), 20);
    EXPECT_EQ(lw->item(7)->text(), "line 7");
    EXPECT_EQ(lw->verticalScrollBar()->value(), 5);
    QRect row = lw->visualItemRect(lw->item(6));
    // Clicking the row of item 6 writes ListIndex 6, and the last logged call is the list's click.
    QTest::mouseClick(lw->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(s.list.ListIndex, 6);
    auto got = s.log.take();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back(), "list:click");
    // Scrolling in the widget writes the new top row back into TopIndex.
    lw->verticalScrollBar()->setValue(8);
    EXPECT_EQ(s.list.TopIndex, 8);
}

TEST(Input, HandlersMayUnloadTheirOwnWindow) {
    hosttest::app();
    Scene s;
    // The handler destroys the form that is dispatching its own press.
    s.a.MouseDown = [&](int, int, double, double) { s.form.reset(); };
    // The window handle is taken before the press, since the form is gone once the handler has
    // run.
    QWindow* win = s.window();
    QTest::mousePress(win, Qt::LeftButton, {}, QPoint(15, 15));
    QTest::mouseRelease(win, Qt::LeftButton, {}, QPoint(15, 15));
    s.r->sync();
    // Runs any pending deferred deletions so destroyed widgets are really gone before the log is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(s.log.takeButMoves().empty()) << "the release of an unloaded control goes nowhere";
}

TEST(Input, HandlersStayCallableFromCode) {
    hosttest::app();
    Scene s;
    // Handlers are plain callable members, so calling them from code logs exactly as a real event
    // does.
    s.a.MouseDown(2, 0, 1, 2);
    int key = 112;
    s.form->KeyDown(key, 0);
    EXPECT_EQ(s.log.take(), (std::vector<std::string>{"a:down 2 0 1 2", "MainForm:keydown 112 0"}));
}

TEST(Input, FocusIsReportedAndRemembered) {
    hosttest::app();
    Scene s;
    s.text.GotFocus = [&] { s.log.lines.push_back("text:got"); };
    s.text.LostFocus = [&] { s.log.lines.push_back("text:lost"); };
    QWidget* edit = s.r->widgetOf(s.text);
    QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
    QApplication::sendEvent(edit, &in);
    // The form keeps the focused control's name in FocusedControl.
    EXPECT_EQ(s.form->FocusedControl, "text");
    QApplication::sendEvent(edit, &out);
    EXPECT_EQ(s.log.take(), (std::vector<std::string>{"text:got", "text:lost"}));
}

TEST(Input, WindowedControlsComeAndGoWithTheModel) {
    hosttest::app();
    Scene s;
    auto extra = std::make_unique<ui::ListBox>("extra");
    extra->Move(0, 0, 10, 10);
    // A control added after the window exists gets its widget on the next sync.
    s.form->add(*extra);
    s.r->sync();
    QPointer<QWidget> w = s.r->widgetOf(*extra);
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(w->isVisible());
    // Moved into the picture box: its widget follows.
    s.box.add(*extra);
    s.r->sync();
    EXPECT_EQ(w->parentWidget(), s.r->widgetOf(s.box));
    EXPECT_TRUE(w->isVisible());
    // Destroying the model control, then sync and a deferred-delete pass, destroy its widget,
    // which the guarded pointer reports as null.
    extra.reset();
    s.r->sync();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}
