#include "media/move_word.h"

#include <algorithm>
#include <cmath>

#include "foundations/helpers.h"

namespace media {

namespace {

constexpr ui::Color kRed = 0x0000FF;

}  // namespace

MoveWord::MoveWord(ui::Container& host, platform::Runtime& rt, const platform::TextMeasure& measure,
                   const std::string& name)
    : host_(host),
      measure_(measure),
      box_(name),
      shade_(name + ".shadow"),
      text_(name + ".text"),
      timer_(rt) {
    box_.BackStyle = 0;
    box_.BackColor = kRed;
    box_.Move(0, 0, 42, 34);
    box_.HitShape = [this](double x, double y) { return hits(x, y); };
    for (ui::Label* l : {&shade_, &text_}) {
        l->AutoSize = true;
        l->BackStyle = 0;
        l->Enabled = false;
        l->Visible = false;
        box_.add(*l);
    }
    applyFont();
    timer_.onTimer = [this] { Timer1_Timer(); };
    host_.add(box_);
}

MoveWord::~MoveWord() {
    host_.remove(box_);
}

void MoveWord::Move(double left, double top, double width, double height) {
    box_.Move(left, top, width, height);
}

void MoveWord::setFontSize(std::int16_t size) {
    fontSize_ = std::clamp<int>(size, 8, 24);
    applyFont();
}

void MoveWord::applyFont() {
    for (ui::Label* l : {&shade_, &text_}) {
        l->Font.Name = "宋体";
        l->Font.Size = fontSize_;
    }
}

void MoveWord::setBackPic(const ui::Picture& p) {
    backPic_ = p;
    if (p.isNull())
        return;
    keyedBack_ = keyPicture(p, kRedKey);
    box_.Width = p.width;
    box_.Height = p.height;
}

int MoveWord::waiting() const {
    const int queued = (write_ - read_ + kSlots) % kSlots;
    return tick_ > 0 ? queued - 1 : queued;
}

double MoveWord::Add(const std::string& text, ui::Color foreColor, ui::Color shadeColor,
                     std::uint8_t Pri) {
    const std::string trimmed = foundations::trimBlanks(text);
    if (trimmed.empty())
        return 0;
    sequence_ += 1;
    // A full ring drops its oldest waiting message: the slot after the one on show, or the next
    // one to show. Either way the read index moves on by one.
    if ((write_ + 1) % kSlots == read_)
        read_ = (read_ + 1) % kSlots;
    int slot;
    if (Pri > 0 && tick_ > 0) {
        // The slot of the message on show is free (its copy is on show): the new message takes
        // it and is read next.
        slot = read_;
        read_ = (read_ - 1 + kSlots) % kSlots;
    } else if (Pri > 0 && read_ != write_) {
        // Between two messages: the waiting message at the read index is due at the next tick
        // and counts as on show already, so the new message goes right behind it. The due
        // message moves back a slot and the new one takes its place.
        const int due = (read_ - 1 + kSlots) % kSlots;
        ring_[static_cast<std::size_t>(due)] = ring_[static_cast<std::size_t>(read_)];
        slot = read_;
        read_ = due;
    } else {
        slot = write_;
        write_ = (write_ + 1) % kSlots;
    }
    ring_[static_cast<std::size_t>(slot)] = {sequence_, trimmed, foreColor, shadeColor};
    if (timer_.Enabled() && timer_.Interval() == 0) {
        // Resting (below): the timer ticks again at the speed it was switched on with.
        timer_.setInterval(speed_);
    } else if (!timer_.Enabled()) {
        timer_.setInterval(speed_);
        timer_.setEnabled(true);
        tick_ = 0;
        length_ = 0;
    }
    return sequence_;
}

void MoveWord::Timer1_Timer() {
    if (tick_ == 0) {
        if (read_ == write_) {
            // Nothing to show: the timer stays on but rests (an interval of 0 never ticks) until
            // the next message, instead of waking the program ten times a second to find nothing.
            timer_.setInterval(0);
            return;
        }
        current_ = ring_[static_cast<std::size_t>(read_)];
        const int textWidth =
            measure_.measure("  " + current_.text, {"宋体", static_cast<double>(fontSize_)}, 0)
                .width;
        const double span = std::nearbyint(textWidth + box_.Width);
        length_ = static_cast<int>(span) / step_ + 1;
        PrintText(current_.text, current_.foreColor, current_.shadeColor);
        tick_ += 1;
    }
    if (tick_ > length_ && length_ > 0) {
        const double key = current_.sequence;
        read_ = (read_ + 1) % kSlots;
        tick_ = 0;
        if (EndShow)
            EndShow(key);
        return;
    }
    PrintText(current_.text, current_.foreColor, current_.shadeColor);
    tick_ += 1;
}

void MoveWord::PrintText(const std::string& text, ui::Color foreColor, ui::Color shadeColor) {
    box_.Cls();
    shade_.Visible = text_.Visible = false;
    if (!backPic_.isNull())
        box_.PaintPicture(keyedBack_.picture, 0, 0, box_.Width, box_.Height);
    if (text.empty())
        return;
    const double left = std::nearbyint(box_.Width - step_ * tick_);
    if (shadow_) {
        shade_.Caption = text;
        shade_.ForeColor = shadeColor;
        shade_.Move(left, 2);
        shade_.Visible = true;
    }
    text_.Caption = text;
    text_.ForeColor = foreColor;
    text_.Move(left - 1, 1);
    text_.Visible = true;
}

bool MoveWord::hits(double x, double y) const {
    if (!backPic_.isNull() && keyedBack_.mask.hits(x, y, box_.Width, box_.Height))
        return true;
    for (const ui::Label* l : {&shade_, &text_})
        if (l->Visible && l->contains(x, y))
            return true;
    return false;
}

}  // namespace media
