/*
 * A picture control is built from an Image face and a Label, both added to the host at
 * construction and removed at destruction. setBackPic keys out pure red through keyPicture, sizes
 * the face to the picture and paints the keyed picture. Refresh clears the face, repaints it and
 * places the label at the face's bottom-right corner. Hit tests combine the keyed mask with the
 * visible label, and mouse moves are forwarded only while the face is enabled.
 */
#include "media/captioned_picture.h"

#include <algorithm>
#include <cmath>

namespace media {

CaptionedPicture::CaptionedPicture(ui::Container& host, const std::string& name)
    : host_(host), face_(name), label_(name + ".text") {
    face_.Stretch = true;
    face_.Move(0, 0, 320, 240);
    label_.AutoSize = true;
    label_.BackStyle = 0;
    label_.Enabled = false;
    label_.Visible = false;
    label_.ForeColor = 0xFFFFFF;
    label_.Font.Bold = true;
    label_.Font.Size = fontSize_;
    // The lambdas capture `this`, which is why copying is deleted: a copied object would leave
    // them pointing at the original.
    face_.HitShape = [this](double x, double y) { return hits(x, y); };
    face_.MouseMove = [this](int b, int s, double x, double y) {
        if (face_.Enabled && MouseMove)
            MouseMove(b, s, x, y);
    };
    host_.add(face_);
    host_.add(label_);
}

CaptionedPicture::~CaptionedPicture() {
    host_.remove(label_);
    host_.remove(face_);
}

void CaptionedPicture::ReadProperties(const StoredProperties& bag) {
    auto it = bag.pictures.find("inPic");
    setBackPic(it == bag.pictures.end() ? ui::Picture{} : it->second);
}

void CaptionedPicture::Move(double left, double top, double width, double height) {
    face_.Move(left, top, width, height);
    Refresh();
}

void CaptionedPicture::setBackPic(const ui::Picture& p) {
    backPic_ = p;
    // A null picture is only stored: the face and key stay as they were until the next Refresh,
    // which then leaves the face empty.
    if (p.isNull())
        return;
    keyed_ = keyPicture(p, kRedKey);
    face_.Width = p.width;
    face_.Height = p.height;
    // The picture covers the whole control, the text among it, until the next refresh.
    label_.Visible = false;
    paintPicture();
}

void CaptionedPicture::setText(const std::string& t) {
    text_ = t;
    Refresh();
}

int CaptionedPicture::FontSize() const {
    return static_cast<int>(std::nearbyint(fontSize_));
}

void CaptionedPicture::setFontSize(std::int16_t size) {
    // The size is clamped, so 20 becomes 12 and 3 becomes 8.
    fontSize_ = std::clamp<int>(size, 8, 12);
    label_.Font.Size = fontSize_;
    Refresh();
}

void CaptionedPicture::Refresh() {
    // The face is cleared and painted_ reset first, so with no background the control shows
    // nothing and hits nothing.
    face_.setPicture({});
    painted_ = false;
    label_.Visible = false;
    if (backPic_.isNull())
        return;
    paintPicture();
    if (!text_.empty()) {
        label_.Caption = text_;
        // The label is aligned after its caption is set, so its auto-sized width and height are
        // current; its right and bottom edges meet the face's.
        label_.Move(face_.Left + face_.Width - label_.Width,
                    face_.Top + face_.Height - label_.Height);
        label_.Visible = true;
    }
}

bool CaptionedPicture::hits(double x, double y) const {
    // An empty mask counts as the whole rectangle. The label test needs host coordinates, hence
    // the face's offset.
    if (painted_ && keyed_.mask.hits(x, y, face_.Width, face_.Height))
        return true;
    // The text is part of the shape (x, y are the face's own coordinates).
    return label_.Visible && label_.contains(face_.Left + x, face_.Top + y);
}

void CaptionedPicture::paintPicture() {
    face_.setPicture(keyed_.picture);
    painted_ = true;
}

}  // namespace media
