// The scrolling text line: one message at a time moves from right to left across the control,
// taken from a 200-slot ring in the order added, or, with a priority, right after the message
// on show. Its surface is a transparent box: only the text (with its shadow) and the background
// picture show, pure red being see-through.
//
// Nothing here waits: the line's timer and Add never pump events. A priority message added
// between two messages goes right behind the message due at the next tick, and one added while
// nothing is on show or waiting is appended; when the ring is full the oldest waiting message
// is dropped.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "media/color_key.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "ui/control.h"
#include "ui/timer.h"

namespace media {

class MoveWord {
  public:
    static constexpr int kSlots = 200;
    static constexpr ui::Color kDefaultColor = 0xFFFF80;  // light cyan

    struct Message {
        double sequence = 0;
        std::string text;
        ui::Color foreColor = kDefaultColor;
        ui::Color shadeColor = kDefaultColor;
    };

    // `measure` gives the text's width in the line's font.
    MoveWord(ui::Container& host, platform::Runtime& rt, const platform::TextMeasure& measure,
             const std::string& name);
    MoveWord(const MoveWord&) = delete;
    MoveWord& operator=(const MoveWord&) = delete;
    ~MoveWord();

    void Move(double left, double top, double width, double height);
    ui::PictureBox& surface() { return box_; }
    const ui::PictureBox& surface() const { return box_; }

    // Members.
    void setFontSize(std::int16_t size);  // clamped to 8..24
    int fontSize() const { return fontSize_; }
    void setSpeed(std::int16_t ms) { speed_ = ms; }
    void setFontBold(bool shadow) { shadow_ = shadow; }
    const ui::Picture& BackPic() const { return backPic_; }
    void setBackPic(const ui::Picture& p);
    void PrintText(const std::string& text, ui::Color foreColor, ui::Color shadeColor);
    // Queues a message; its sequence number, 0 for an empty or all-blank text.
    double Add(const std::string& text, ui::Color foreColor = kDefaultColor,
               ui::Color shadeColor = kDefaultColor, std::uint8_t Pri = 0);

    // Raised with the sequence number of the message that has just scrolled out.
    std::function<void(double key)> EndShow;

    // State, for the host and tests.
    int tick() const { return tick_; }
    int length() const { return length_; }
    int step() const { return step_; }
    bool timerOn() const { return timer_.Enabled(); }
    int timerInterval() const { return timer_.Interval(); }
    const Message& current() const { return current_; }
    // Messages waiting, the one on show not counted.
    int waiting() const;
    // The text and its shadow as drawn.
    const ui::Label& text() const { return text_; }
    const ui::Label& shadow() const { return shade_; }
    // Runs one tick of the timer.
    void Timer1_Timer();

  private:
    void applyFont();
    bool hits(double x, double y) const;

    ui::Container& host_;
    const platform::TextMeasure& measure_;
    ui::PictureBox box_;
    ui::Label shade_, text_;
    ui::Timer timer_;

    std::array<Message, kSlots> ring_;
    int write_ = 0;
    int read_ = 0;
    double sequence_ = 0;
    Message current_;
    int tick_ = 0;
    int length_ = 0;
    int step_ = 6;
    int speed_ = 100;
    int fontSize_ = 16;
    bool shadow_ = false;
    ui::Picture backPic_;
    KeyedPicture keyedBack_;
};

}  // namespace media
