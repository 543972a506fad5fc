// The captioned picture control: a background picture with an optional text over it in white
// bold letters at its bottom right corner. The picture (pure red see-through) and the text give
// the control its shape.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "media/color_key.h"
#include "media/image_button.h"
#include "ui/control.h"

namespace media {

class CaptionedPicture {
  public:
    CaptionedPicture(ui::Container& host, const std::string& name);
    CaptionedPicture(const CaptionedPicture&) = delete;
    CaptionedPicture& operator=(const CaptionedPicture&) = delete;
    ~CaptionedPicture();

    // Reads "inPic" as BackPic.
    void ReadProperties(const StoredProperties& bag);

    void Move(double left, double top, double width, double height);
    double Width() const { return face_.Width; }
    double Height() const { return face_.Height; }

    const ui::Picture& BackPic() const { return backPic_; }
    // Stored; a picture also becomes the shape, gives the control its size and is shown.
    void setBackPic(const ui::Picture& p);
    const std::string& text() const { return text_; }
    void setText(const std::string& t);
    int FontSize() const;
    void setFontSize(std::int16_t size);  // clamped to 8..12
    void Refresh();

    std::function<void(int button, int shift, double x, double y)> MouseMove;

    const ui::Image& face() const { return face_; }
    const ui::Label& caption() const { return label_; }
    bool hits(double x, double y) const;

  private:
    void paintPicture();

    ui::Container& host_;
    ui::Image face_;
    ui::Label label_;
    ui::Picture backPic_;
    KeyedPicture keyed_;
    std::string text_;
    double fontSize_ = 9;
    bool painted_ = false;
};

}  // namespace media
