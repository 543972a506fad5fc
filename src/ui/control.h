// The control model: every property the program reads or writes lives here, in pixels.
// Plain C++; the host draws it and feeds input to the handlers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/services.h"
#include "ui/canvas.h"
#include "ui/picture.h"
#include "ui/property.h"

namespace ui {

enum class ControlKind {
    Form,
    Image,
    Label,
    ListBox,
    TextBox,
    PictureBox,
    WebView,
    RichText,
    Shape,
    // A windowed control that draws itself (ui/user_control.h).
    UserControl
};

// Mouse buttons and shift states as the handlers receive them.
enum MouseButton { kLeftButton = 1, kRightButton = 2, kMiddleButton = 4 };
enum ShiftState { kShiftMask = 1, kCtrlMask = 2, kAltMask = 4 };

// Colours are 0x00BBGGRR, as the program's colour constants are written.
using Color = std::uint32_t;
inline constexpr Color rgb(int r, int g, int b) {
    return static_cast<Color>(r & 0xFF) | (static_cast<Color>(g & 0xFF) << 8) |
           (static_cast<Color>(b & 0xFF) << 16);
}

class Container;

struct MouseHandlers {
    std::function<void()> Click;
    std::function<void()> DblClick;
    std::function<void(int button, int shift, double x, double y)> MouseDown;
    std::function<void(int button, int shift, double x, double y)> MouseMove;
    std::function<void(int button, int shift, double x, double y)> MouseUp;
};

struct KeyHandlers {
    std::function<void(int& keyCode, int shift)> KeyDown;
    std::function<void(int& keyCode, int shift)> KeyUp;
    std::function<void(int& keyAscii)> KeyPress;
    std::function<void()> GotFocus;
    std::function<void()> LostFocus;
};

// A font as labels, lists and text boxes hold it. Within a control every member is a property
// of that control, so `label.Font.Size -= 2` marks the label; a Font of its own (a copy, a
// local) tells nobody.
struct Font {
    Property<std::string> Name{nullptr, "宋体"};
    Property<double> Size{nullptr, 9};
    Property<bool> Bold{nullptr, false};
    Property<bool> Italic{nullptr, false};
    Property<bool> Underline{nullptr, false};

    Font() = default;
    // The default font, its members bound to `owner`.
    explicit Font(Control* owner) : Font(owner, Font()) {}
    // A copy of `o` bound to `owner`.
    Font(Control* owner, const Font& o)
        : Name(owner, o.Name),
          Size(owner, o.Size),
          Bold(owner, o.Bold),
          Italic(owner, o.Italic),
          Underline(owner, o.Underline) {}
    Font(const Font& o) : Font(nullptr, o) {}
    // Member by member: the owner hears of each member that changes.
    Font& operator=(const Font& o) {
        Name = o.Name;
        Size = o.Size;
        Bold = o.Bold;
        Italic = o.Italic;
        Underline = o.Underline;
        return *this;
    }
    bool operator==(const Font& o) const {
        return Name == o.Name && Size == o.Size && Bold == o.Bold && Italic == o.Italic &&
               Underline == o.Underline;
    }

    // The font as the platform measures text in it.
    platform::FontSpec spec() const { return {Name, Size, Bold, Italic, Underline}; }
    // Whether `member` is one of this font's members.
    bool holds(const void* member) const {
        return member == &Name || member == &Size || member == &Bold || member == &Italic ||
               member == &Underline;
    }
};

class Form;

class Control : public MouseHandlers, public KeyHandlers {
  public:
    explicit Control(ControlKind kind, std::string name = {})
        : Name(std::move(name)), kind_(kind) {}
    virtual ~Control();
    // A copy has the same properties and handlers, bound to the copy, but belongs to no
    // container.
    Control(const Control& o);
    Control& operator=(const Control&) = delete;

    ControlKind kind() const { return kind_; }
    // Windowed controls lie above lightweight ones (images, labels, shapes) in their container.
    bool isWindowed() const;
    Container* parent() const { return parent_; }
    // The container of this control when it is one (forms and picture boxes).
    virtual Container* asContainer() { return nullptr; }
    // The form this control lies on, at any depth (itself for a form); null when none.
    Form* form() const;

    std::string Name;
    int Index = -1;  // element number within a control array, -1 when not in one
    Property<double> Left{this}, Top{this}, Width{this}, Height{this};
    Property<bool> Visible{this, true};
    Property<bool> Enabled{this, true};
    Property<std::string> Tag{this};
    Property<std::string> ToolTipText{this};
    Property<int> MousePointer{this, 0};  // 0 default, 99 custom (the hand)

    void Move(double left, double top);
    void Move(double left, double top, double width, double height);
    // 0: to the front of its kind; 1: to the back.
    void ZOrder(int position = 0);
    bool contains(double x, double y) const {
        return x >= Left && y >= Top && x < Left + Width && y < Top + Height;
    }
    // The control's own answer to a hit test at (x, y) in its own coordinates, for controls
    // whose shape is what they draw: a point it answers false for lets the mouse through to
    // what lies beneath. Empty: the whole rectangle hits. A copy of the control has none.
    std::function<bool(double x, double y)> HitShape;
    // Whether (x, y) in the container's coordinates lies inside the rectangle and the shape.
    bool hits(double x, double y) const {
        return contains(x, y) && (!HitShape || HitShape(x - Left, y - Top));
    }

    // Moves whenever what the control shows changes: any of its properties, its picture, items
    // or drawing; for forms and picture boxes also the lightweight controls they draw and the
    // order of their children. Revisions and change counts are taken from one rising sequence
    // for the whole program, so no value repeats: a control built where another one was is
    // never mistaken for it.
    std::uint64_t revision() const { return revision_; }
    // Moves when the control's own look changes: its properties, picture, items or drawing;
    // not when a lightweight control it draws changes, nor the order or set of its children.
    std::uint64_t ownRevision() const { return ownRevision_; }
    // An auto-sized label takes the size of its caption from its desktop's text measure;
    // containers pass this on to everything they hold.
    virtual void refitText() {}

  protected:
    // One of the control's properties (`which`) has changed.
    virtual void propertyChanged(const void* which);
    // Moves the revision of the control, of the container that draws it when it is
    // lightweight, and the change count of every container holding it.
    void markChanged();

  private:
    // Moves the revision and the change counts as markChanged() does, with `mark`, leaving the
    // control's own revision: what it holds changed, not its look.
    void markHoldingChanged(std::uint64_t mark);
    friend class Container;
    friend void detail::propertyChanged(Control& owner, const void* which);
    // The next value of the sequence of revisions and change counts.
    static std::uint64_t nextMark();
    ControlKind kind_;
    Container* parent_ = nullptr;
    std::uint64_t revision_ = nextMark();
    std::uint64_t ownRevision_ = revision_;
};

// Holds child controls back to front; forms and picture boxes are containers.
class Container {
  public:
    // `self` is the control that is this container.
    explicit Container(Control* self) : self_(self) {}
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;
    virtual ~Container();

    void add(Control& c);
    void remove(Control& c);
    const std::vector<Control*>& children() const { return children_; }
    // Children in drawing order: lightweight ones first, then windowed ones, each back to front.
    std::vector<Control*> paintOrder() const;
    // The topmost visible, enabled control under (x, y) in this container's coordinates,
    // descending into nested containers; nullptr when none.
    Control* hitTest(double x, double y) const;
    void bringToFront(Control& c);
    void sendToBack(Control& c);

    // Moves whenever the container or anything it holds, at any depth, changes: a property,
    // a picture, items, a drawing, a child added, removed or re-ordered.
    std::uint64_t changeCount() const { return changes_; }

  private:
    friend class Control;
    Control* self_;
    std::vector<Control*> children_;
    std::uint64_t changes_ = Control::nextMark();
};

class Image : public Control {
  public:
    explicit Image(std::string name = {}) : Control(ControlKind::Image, std::move(name)) {}
    Image(const Image& o);
    Property<bool> Stretch{this, false};

    const ui::Picture& picture() const { return picture_; }
    // Without Stretch the control takes the picture's size.
    void setPicture(const ui::Picture& p);
    // The resource number shown, or -1.
    int pictureNumber() const { return picture_.resource; }

  private:
    ui::Picture picture_;
};

enum class Alignment { Left = 0, Right = 1, Center = 2 };

class Label : public Control {
  public:
    explicit Label(std::string name = {}) : Control(ControlKind::Label, std::move(name)) {}
    Label(const Label& o);
    Property<std::string> Caption{this};
    ui::Font Font{this};
    Property<Color> ForeColor{this, 0x000000};
    Property<Color> BackColor{this, 0xFFFFFF};
    Property<int> BackStyle{this, 0};  // 0 transparent, 1 opaque
    Property<Alignment> Align{this, Alignment::Left};
    // Takes the size of the caption: the width of its longest line and the height of its
    // lines, or with WordWrap its own width and the height of the wrapped caption. Measured
    // when the caption, font, AutoSize or WordWrap change (with WordWrap also the width), and
    // when the label comes onto a form of a desktop that has a text measure.
    Property<bool> AutoSize{this, false};
    Property<bool> WordWrap{this, false};

    void refitText() override;

  protected:
    void propertyChanged(const void* which) override;

  private:
    bool fitting_ = false;
};

class ListBox : public Control {
  public:
    explicit ListBox(std::string name = {}) : Control(ControlKind::ListBox, std::move(name)) {}
    ListBox(const ListBox& o);
    ui::Font Font{this};
    Property<Color> ForeColor{this, 0x000000};
    Property<Color> BackColor{this, 0xFFFFFF};

    void AddItem(const std::string& text, int index = -1);
    void RemoveItem(int index);
    void Clear();
    int ListCount() const { return static_cast<int>(items_.size()); }
    // The item at index, "" outside the list.
    std::string List(int index) const;
    const std::vector<std::string>& items() const { return items_; }
    Property<int> TopIndex{this, 0};
    Property<int> ListIndex{this, -1};

    std::function<void()> onChange;

  private:
    std::vector<std::string> items_;
};

class TextBox : public Control {
  public:
    explicit TextBox(std::string name = {}) : Control(ControlKind::TextBox, std::move(name)) {}
    TextBox(const TextBox& o);
    Property<std::string> Text{this};
    ui::Font Font{this};
    Property<Color> ForeColor{this, 0x000000};
    Property<Color> BackColor{this, 0xFFFFFF};
    Property<int> MaxLength{this, 0};  // characters, 0 unlimited
    Property<bool> Locked{this, false};
    Property<bool> MultiLine{this, false};
    Property<int> SelStart{this, 0};
    Property<int> SelLength{this, 0};
    std::function<void()> onChange;
    // Sets the text and raises the change event, as typing would.
    void setText(const std::string& t);
};

// A container with a picture and a canvas the program draws on.
class PictureBox : public Control, public Container, public Canvas {
  public:
    explicit PictureBox(std::string name = {})
        : Control(ControlKind::PictureBox, std::move(name)), Container(this) {}
    // A copy has the properties, picture and drawing but none of the children.
    PictureBox(const PictureBox& o);
    Container* asContainer() override { return this; }
    Property<bool> AutoSize{this, false};
    Property<Color> BackColor{this, 0xFFFFFF};
    Property<int> BorderStyle{this, 0};
    // 1 opaque (filled with BackColor); 0 transparent: what lies beneath shows wherever the
    // box's picture and drawing leave it uncovered.
    Property<int> BackStyle{this, 1};

    const ui::Picture& picture() const { return picture_; }
    // With AutoSize the box takes the picture's size.
    void setPicture(const ui::Picture& p);
    int pictureNumber() const { return picture_.resource; }

    void refitText() override;

  protected:
    void drawingChanged() override { markChanged(); }

  private:
    ui::Picture picture_;
};

class Shape : public Control {
  public:
    explicit Shape(std::string name = {}) : Control(ControlKind::Shape, std::move(name)) {}
    Shape(const Shape& o);
    Property<Color> BorderColor{this, 0x000000};
    Property<Color> FillColor{this, 0x000000};
    Property<int> FillStyle{this, 1};  // 1 transparent, 0 solid
    Property<int> BorderWidth{this, 1};
};

}  // namespace ui
