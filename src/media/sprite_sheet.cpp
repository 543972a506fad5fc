#include "media/sprite_sheet.h"

#include <algorithm>

#include "media/color_key.h"

namespace media {

SpriteSheet::SpriteSheet(ui::Container& host, platform::Runtime& rt,
                         const ui::ResourceStore& resources, const std::string& name)
    : host_(host), resources_(resources), box_(name), timer_(rt) {
    box_.BackStyle = 0;
    timer_.onTimer = [this] { Timer1_Timer(); };
    // A hidden sheet shows no frame: its timer rests, and the frames it let pass are counted
    // at its next tick, or when it is paused or started again.
    timer_.restUntil([this] { return box_.Visible ? 0 : ui::Timer::kNever; });
    InitGDIPlus();
    host_.add(box_);
}

SpriteSheet::~SpriteSheet() {
    timer_.setEnabled(false);
    clearSheet();
    TerminateGDIPlus();
    host_.remove(box_);
}

void SpriteSheet::Move(double left, double top, double width, double height) {
    box_.Move(left, top, width, height);
}

std::int32_t SpriteSheet::InitGDIPlus() {
    if (token_ == 0)
        token_ = 1;
    return 0;
}

void SpriteSheet::TerminateGDIPlus() {
    token_ = 0;
}

std::int32_t SpriteSheet::LoadAnimation(std::int32_t ResId, std::int32_t Left, std::int32_t Top,
                                        std::int32_t CountX, std::int32_t CountY) {
    if (CountX < 1 || CountY < 1)
        return 0;
    // A sheet that is missing or not a whole picture leaves the previous one in place.
    const auto* bytes = resources_.find("GIF", ResId);
    if (!bytes)
        return 0;
    const ui::Picture sheet = ui::pictureFromBytes(*bytes, ResId);
    if (sheet.isNull() || (sheet.format == ui::PictureFormat::Png && !isWholePng(*bytes)))
        return 0;
    sheet_ = sheet;
    countX_ = CountX;
    countY_ = CountY;
    left_ = Left;
    top_ = Top;
    frameWidth_ = sheet.width / CountX;
    frameHeight_ = sheet.height / CountY;
    repaint();
    return 0;
}

void SpriteSheet::Pause(std::int32_t FrameIndex) {
    countRestedFrames();
    timer_.setEnabled(false);
    if (FrameIndex >= 0) {
        frame_ = FrameIndex;
        repaint();
    }
}

void SpriteSheet::Start(std::int32_t FrameIndex, std::int32_t Interval) {
    countRestedFrames();
    if (FrameIndex >= 0) {
        frame_ = FrameIndex;
        repaint();
    }
    if (Interval > 0)
        timer_.setInterval(Interval);
    timer_.setEnabled(true);
}

void SpriteSheet::Timer1_Timer() {
    advance(1 + timer_.beatsRested());
    repaint();
}

void SpriteSheet::advance(std::int64_t steps) {
    // Wraps before it could run past the largest frame number.
    const std::int64_t frames = std::int64_t{countX_} * countY_;
    frame_ = frames > 0 ? static_cast<std::int32_t>((std::int64_t{frame_} + steps) % frames)
                        : static_cast<std::int32_t>(
                              std::min<std::int64_t>(std::int64_t{frame_} + steps, INT32_MAX));
}

void SpriteSheet::countRestedFrames() {
    if (const std::int64_t passed = timer_.beatsRested(); passed > 0 && timer_.resting()) {
        advance(passed);
        repaint();
    }
}

void SpriteSheet::clearSheet() {
    sheet_ = {};
    countX_ = countY_ = frameWidth_ = frameHeight_ = 0;
}

void SpriteSheet::repaint() {
    box_.Cls();
    if (countX_ <= 0 || countY_ <= 0 || sheet_.isNull())
        return;
    const std::int64_t frames = std::int64_t{countX_} * countY_;
    frame_ = static_cast<std::int32_t>(((std::int64_t{frame_} % frames) + frames) % frames);
    // Frames less than a pixel in size (more columns than the sheet has pixels) show nothing.
    if (frameWidth_ < 1 || frameHeight_ < 1)
        return;
    const int column = frame_ % countX_, row = frame_ / countX_;
    box_.PaintPicture(sheet_, left_, top_, frameWidth_, frameHeight_,
                      static_cast<double>(frameWidth_) * column,
                      static_cast<double>(frameHeight_) * row, frameWidth_, frameHeight_);
}

}  // namespace media
