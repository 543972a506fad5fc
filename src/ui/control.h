// The control model: every property the program reads or writes lives here, in pixels.
// Plain C++; the host draws it and feeds input to the handlers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/canvas.h"
#include "ui/picture.h"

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
    Shape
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

struct Font {
    std::string Name = "宋体";
    double Size = 9;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool operator==(const Font&) const = default;
};

class Control : public MouseHandlers, public KeyHandlers {
  public:
    explicit Control(ControlKind kind, std::string name = {})
        : Name(std::move(name)), kind_(kind) {}
    virtual ~Control();
    // A copy has the same properties and handlers but belongs to no container.
    Control(const Control& o);
    Control& operator=(const Control&) = delete;

    ControlKind kind() const { return kind_; }
    // Windowed controls lie above lightweight ones (images, labels, shapes) in their container.
    bool isWindowed() const;
    Container* parent() const { return parent_; }
    // The container of this control when it is one (forms and picture boxes).
    virtual Container* asContainer() { return nullptr; }

    std::string Name;
    int Index = -1;  // element number within a control array, -1 when not in one
    double Left = 0, Top = 0, Width = 0, Height = 0;
    bool Visible = true;
    bool Enabled = true;
    std::string Tag;
    std::string ToolTipText;
    int MousePointer = 0;  // 0 default, 99 custom (the hand)

    void Move(double left, double top);
    void Move(double left, double top, double width, double height);
    // 0: to the front of its kind; 1: to the back.
    void ZOrder(int position = 0);
    bool contains(double x, double y) const {
        return x >= Left && y >= Top && x < Left + Width && y < Top + Height;
    }

  private:
    friend class Container;
    ControlKind kind_;
    Container* parent_ = nullptr;
};

// Holds child controls back to front; forms and picture boxes are containers.
class Container {
  public:
    Container() = default;
    Container(const Container&) : Container() {}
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

  private:
    std::vector<Control*> children_;
};

class Image : public Control {
  public:
    explicit Image(std::string name = {}) : Control(ControlKind::Image, std::move(name)) {}
    bool Stretch = false;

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
    std::string Caption;
    ui::Font Font;
    Color ForeColor = 0x000000;
    Color BackColor = 0xFFFFFF;
    int BackStyle = 0;  // 0 transparent, 1 opaque
    Alignment Align = Alignment::Left;
    bool AutoSize = false;
    bool WordWrap = false;
};

class ListBox : public Control {
  public:
    explicit ListBox(std::string name = {}) : Control(ControlKind::ListBox, std::move(name)) {}
    ui::Font Font;
    Color ForeColor = 0x000000;
    Color BackColor = 0xFFFFFF;

    void AddItem(const std::string& text, int index = -1);
    void RemoveItem(int index);
    void Clear();
    int ListCount() const { return static_cast<int>(items_.size()); }
    // The item at index, "" outside the list.
    std::string List(int index) const;
    const std::vector<std::string>& items() const { return items_; }
    int TopIndex = 0;
    int ListIndex = -1;

    std::function<void()> onChange;

  private:
    std::vector<std::string> items_;
};

class TextBox : public Control {
  public:
    explicit TextBox(std::string name = {}) : Control(ControlKind::TextBox, std::move(name)) {}
    std::string Text;
    ui::Font Font;
    Color ForeColor = 0x000000;
    Color BackColor = 0xFFFFFF;
    int MaxLength = 0;  // characters, 0 unlimited
    bool Locked = false;
    bool MultiLine = false;
    int SelStart = 0;
    int SelLength = 0;
    std::function<void()> onChange;
    // Sets the text and raises the change event, as typing would.
    void setText(const std::string& t);
};

// A container with a picture and a canvas the program draws on.
class PictureBox : public Control, public Container, public Canvas {
  public:
    explicit PictureBox(std::string name = {})
        : Control(ControlKind::PictureBox, std::move(name)) {}
    Container* asContainer() override { return this; }
    bool AutoSize = false;
    Color BackColor = 0xFFFFFF;
    int BorderStyle = 0;

    const ui::Picture& picture() const { return picture_; }
    // With AutoSize the box takes the picture's size.
    void setPicture(const ui::Picture& p);
    int pictureNumber() const { return picture_.resource; }

  private:
    ui::Picture picture_;
};

class Shape : public Control {
  public:
    explicit Shape(std::string name = {}) : Control(ControlKind::Shape, std::move(name)) {}
    Color BorderColor = 0x000000;
    Color FillColor = 0x000000;
    int FillStyle = 1;  // 1 transparent, 0 solid
    int BorderWidth = 1;
};

}  // namespace ui
