/*
 * Draws a button from state pictures with a caption label over its image face. Most setters store
 * a value and call Refresh, which clears the face, paints the disabled picture or the one for
 * state 0, 1 or 2, then places the caption. paint keys each picture against white and keeps its
 * mask, which hits uses as the face's hit shape. The face's mouse handlers capture this and
 * forward events only while the button is enabled.
 */
#include "media/image_button.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "foundations/numbers.h"

namespace media {

namespace {

// A stored property's text as a whole number, rounded half to even; `fallback` when it is no
// number or lies beyond an int.
int toInt(const std::string& text, int fallback) {
    const auto v = foundations::WholeNumber(text, foundations::NumberRules::kStrict);
    const double r = v ? std::nearbyint(*v) : 0;
    // A rounded value outside the int range, such as 3000000000, gives fallback instead of an
    // out-of-range cast.
    return v && r >= INT_MIN && r <= INT_MAX ? static_cast<int>(r) : fallback;
}

}  // namespace

ImageButton::ImageButton(ui::Container& host, const std::string& name)
    : host_(host), face_(name), label_(name + ".caption") {
    face_.Stretch = true;
    face_.Move(0, 0, 108, 87);
    // The caption is part of the drawing: the mouse goes to the face beneath it.
    label_.AutoSize = true;
    label_.BackStyle = 0;
    label_.Enabled = false;
    label_.Visible = false;
    // Only pixels in the painted picture's mask take the mouse; before any paint, no pixel does.
    face_.HitShape = [this](double x, double y) { return hits(x, y); };
    // Events are dropped while the button is disabled; otherwise the host's handler runs before
    // the state changes.
    face_.MouseMove = [this](int b, int s, double x, double y) {
        if (!enabled_)
            return;
        if (MouseMove)
            MouseMove(b, s, x, y);
        MouseIn();
    };
    face_.MouseDown = [this](int b, int s, double x, double y) {
        if (!enabled_)
            return;
        if (MouseDown)
            MouseDown(b, s, x, y);
        SelectItem();
    };
    face_.MouseUp = [this](int b, int s, double x, double y) {
        if (enabled_ && MouseUp)
            MouseUp(b, s, x, y);
    };
    face_.DblClick = [this] {
        if (DblClick)
            DblClick();
    };
    host_.add(face_);
    host_.add(label_);
    // Applies the defaults: no pictures, white text, size 10 and caption "1". fontName_ is still
    // empty, so Refresh shows no caption until a font name is set.
    ReadProperties({});
}

ImageButton::~ImageButton() {
    host_.remove(label_);
    host_.remove(face_);
}

void ImageButton::ReadProperties(const StoredProperties& bag) {
    auto picture = [&](const char* key) {
        auto it = bag.pictures.find(key);
        return it == bag.pictures.end() ? ui::Picture{} : it->second;
    };
    auto value = [&](const char* key, const std::string& fallback) {
        auto it = bag.values.find(key);
        return it == bag.values.end() ? fallback : it->second;
    };
    setMouseInPic(picture("inPic"));
    letMouseOriPic(picture("outPic"));
    setISelectPic(picture("Selectpic"));
    // 16777215 is 0xFFFFFF, which is white; text that is not a number also falls back to white.
    setIColor(static_cast<ui::Color>(toInt(value("wColor", "16777215"), 0xFFFFFF)));
    setIFontSize(static_cast<std::int16_t>(toInt(value("wFontSize", "10"), 10)));
    setICaption(value("Word", "1"));
}

void ImageButton::Move(double left, double top, double width, double height) {
    face_.Move(left, top, width, height);
    Refresh();
}

void ImageButton::ZOrder(int position) {
    // When bringing to front, the label goes after the face so it ends on top. When sending to
    // back, the label goes first so the face ends lowest.
    if (position == 0) {
        host_.bringToFront(face_);
        host_.bringToFront(label_);
    } else {
        host_.sendToBack(label_);
        host_.sendToBack(face_);
    }
}

void ImageButton::setVisible(bool on) {
    face_.Visible = on;
    // The label has its own visibility; showing the button again calls Refresh, which puts the
    // caption back.
    if (!on)
        label_.Visible = false;
    else
        Refresh();
}

void ImageButton::setIstyle(const std::string& text) {
    // Only the low byte is kept, so "257" becomes 1.
    istyle_ = static_cast<std::uint8_t>(toInt(text, 0) & 0xFF);
}

void ImageButton::setIState(std::uint8_t s) {
    state_ = s;
    Refresh();
}

void ImageButton::setEnabled(bool on) {
    enabled_ = on;
    Refresh();
}

void ImageButton::setICaption(const std::string& text) {
    caption_ = text;
    Refresh();
}

void ImageButton::letMouseOriPic(const ui::Picture& p) {
    oriPic_ = p;
    if (!p.isNull())
        paint(p);
}

void ImageButton::setMouseOriPic(const ui::Picture& p) {
    oriPic_ = p;
    if (p.isNull())
        return;
    face_.Width = p.width;
    face_.Height = p.height;
    paint(p);
}

// Resets the fields but keeps state_ and notPic_, and paints nothing, so the face stays blank
// until Refresh.
void ImageButton::init() {
    enabled_ = true;
    clear();
    caption_.clear();
    fontName_ = "宋体";
    fontSize_ = 10;
    color_ = 0;
    istyle_ = 1;
    oriPic_ = inPic_ = selectPic_ = icon_ = {};
}

void ImageButton::MouseIn() {
    if (enabled_ && state_ == 0 && !inPic_.isNull()) {
        state_ = 1;
        Refresh();
    }
}

void ImageButton::SelectItem() {
    if (!enabled_)
        return;
    // Click is raised even when the state does not change, for example on a second press or when
    // there is no select picture.
    if (state_ != 2 && !selectPic_.isNull()) {
        state_ = 2;
        Refresh();
    }
    if (Click)
        Click();
}

void ImageButton::MouseOut() {
    if (enabled_ && state_ == 1 && !oriPic_.isNull()) {
        state_ = 0;
        Refresh();
    }
}

void ImageButton::Refresh() {
    // Because the face is cleared first, a null chosen picture or a state above 2 leaves it blank,
    // so no point hits it.
    clear();
    const ui::Picture* chosen = nullptr;
    if (!enabled_) {
        chosen = &notPic_;
    } else if (state_ == 0) {
        chosen = &oriPic_;
    } else if (state_ == 1) {
        chosen = &inPic_;
    } else if (state_ == 2) {
        chosen = &selectPic_;
    }
    if (chosen && !chosen->isNull())
        paint(*chosen);
    if (!fontName_.empty() && !caption_.empty() && fontSize_ > 0 && face_.Visible) {
        label_.Font.Name = fontName_;
        label_.Font.Size = fontSize_;
        label_.ForeColor = color_;
        label_.Caption = caption_;
        // With istyle 1 the caption is centred: a face 108 wide and a label 40 wide give x = 34.
        // Any other style puts it at the left edge.
        const double x = istyle_ == 1 ? (face_.Width - label_.Width) / 2 : 0;
        const double y = (face_.Height - label_.Height) / 2;
        label_.Move(face_.Left + x, face_.Top + y);
        label_.Visible = true;
    }
    face_.MousePointer = icon_.isNull() ? 0 : 99;
}

bool ImageButton::hits(double x, double y) const {
    return painted_ && mask_.hits(x, y, face_.Width, face_.Height);
}

void ImageButton::paint(const ui::Picture& p) {
    // The state pictures come back again and again: each is keyed once.
    auto it =
        std::find_if(keyed_.begin(), keyed_.end(), [&](const auto& k) { return k.first == p; });
    // Pictures are matched by equality; a new sixth picture evicts the oldest one added, not the
    // least recently used.
    if (it == keyed_.end()) {
        if (keyed_.size() == kKeptPictures)
            keyed_.erase(keyed_.begin());
        keyed_.emplace_back(p, keyPicture(p, kWhiteKey));
        it = std::prev(keyed_.end());
    }
    face_.setPicture(it->second.picture);
    mask_ = it->second.mask;
    painted_ = true;
}

void ImageButton::clear() {
    face_.setPicture({});
    mask_ = {};
    painted_ = false;
    label_.Visible = false;
}

}  // namespace media
