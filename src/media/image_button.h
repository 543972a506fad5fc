// The image button control: one of four state pictures (normal, mouse in, selected, disabled)
// with an optional caption over it; it changes picture as the mouse enters and presses it and
// raises mouse events to its host. Its shape is the non-white part of the picture shown: white
// pixels are see-through and let the mouse through to what lies beneath.
//
// The control lives in a host container as two lightweight controls the host draws: the face
// (the picture, stretched over the control) and the caption (a label above it).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "media/color_key.h"
#include "ui/control.h"

namespace media {

// What a host keeps of a control between runs, by key: pictures and values as text.
struct StoredProperties {
    std::map<std::string, ui::Picture> pictures;
    std::map<std::string, std::string> values;
};

class ImageButton {
  public:
    // Created in `host`, enabled, in state 0, as loaded without stored properties.
    ImageButton(ui::Container& host, const std::string& name);
    ImageButton(const ImageButton&) = delete;
    ImageButton& operator=(const ImageButton&) = delete;
    ~ImageButton();

    // Reads "inPic", "outPic", "Selectpic", "wColor", "wFontSize" and "Word".
    void ReadProperties(const StoredProperties& bag);

    // Geometry in the host's pixels; a change of size refreshes the drawing.
    void Move(double left, double top, double width, double height);
    double Left() const { return face_.Left; }
    double Top() const { return face_.Top; }
    double Width() const { return face_.Width; }
    double Height() const { return face_.Height; }
    void setVisible(bool on);
    bool Visible() const { return face_.Visible; }
    // 0: the picture and its caption to the front of their kind in the host; 1: to the back.
    void ZOrder(int position = 0);
    // A text the host keeps on the control.
    std::string Tag;

    // Properties.
    std::string istyle() const { return std::to_string(istyle_); }
    void setIstyle(const std::string& text);
    void setAlignment(std::int32_t v) { alignment_ = v; }
    std::int32_t alignment() const { return alignment_; }
    std::uint8_t iState() const { return state_; }
    void setIState(std::uint8_t s);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool on);
    const std::string& iCaption() const { return caption_; }
    void setICaption(const std::string& text);
    const std::string& iFont() const { return fontName_; }
    void setIFontName(const std::string& name) { fontName_ = name; }
    std::int16_t iFontSize() const { return fontSize_; }
    void setIFontSize(std::int16_t size) { fontSize_ = size; }
    ui::Color iColor() const { return color_; }
    void setIColor(ui::Color c) { color_ = c; }
    const ui::Picture& MouseInPic() const { return inPic_; }
    void setMouseInPic(const ui::Picture& p) { inPic_ = p; }
    const ui::Picture& MouseIcon() const { return icon_; }
    void setMouseIcon(const ui::Picture& p) { icon_ = p; }
    const ui::Picture& MouseOriPic() const { return oriPic_; }
    // Let: stored and painted at once. Set: the control also takes the picture's size first.
    void letMouseOriPic(const ui::Picture& p);
    void setMouseOriPic(const ui::Picture& p);
    const ui::Picture& iSelectPic() const { return selectPic_; }
    void setISelectPic(const ui::Picture& p) { selectPic_ = p; }
    const ui::Picture& iNotPic() const { return notPic_; }
    void setINotPic(const ui::Picture& p) { notPic_ = p; }

    // Methods.
    void init();
    void MouseIn();
    void SelectItem();
    void MouseOut();
    void Refresh();

    // Events.
    std::function<void(int button, int shift, double x, double y)> MouseMove, MouseUp, MouseDown;
    std::function<void()> Click, DblClick;

    // What the host draws: the picture shown and the caption over it.
    const ui::Image& face() const { return face_; }
    const ui::Label& caption() const { return label_; }
    // Whether the point (x, y) of the control takes the mouse.
    bool hits(double x, double y) const;

  private:
    void paint(const ui::Picture& p);
    void clear();

    ui::Container& host_;
    ui::Image face_;
    ui::Label label_;
    Mask mask_;
    bool painted_ = false;
    // The pictures last painted, keyed for drawing.
    static constexpr std::size_t kKeptPictures = 5;
    std::vector<std::pair<ui::Picture, KeyedPicture>> keyed_;

    std::string caption_;
    std::string fontName_;
    std::int16_t fontSize_ = 0;
    ui::Color color_ = 0;
    ui::Picture notPic_, oriPic_, inPic_, selectPic_, icon_;
    std::uint8_t state_ = 0;
    std::int32_t alignment_ = 0;
    std::uint8_t istyle_ = 0;
    bool enabled_ = true;
};

}  // namespace media
