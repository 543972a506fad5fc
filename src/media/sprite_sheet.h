// The sprite-sheet animation control: plays an animation cut from one PNG sheet of CountX x
// CountY frames of equal size, drawing one frame at a time at a position inside itself and
// moving to the next frame on each tick of its own timer. Its surface is a transparent box; the
// host blends the frame by its alpha over what lies beneath. Every point of the control's
// area takes the mouse.
//
// A load with a column or row count below 1, or of a sheet that is missing or not a whole
// picture, changes nothing: the previous sheet stays and plays on. A sheet cut into frames
// less than a pixel in size is loaded but draws nothing.
#pragma once

#include <cstdint>
#include <string>

#include "platform/runtime.h"
#include "ui/control.h"
#include "ui/resources.h"
#include "ui/timer.h"

namespace media {

class SpriteSheet {
  public:
    SpriteSheet(ui::Container& host, platform::Runtime& rt, const ui::ResourceStore& resources,
                const std::string& name);
    SpriteSheet(const SpriteSheet&) = delete;
    SpriteSheet& operator=(const SpriteSheet&) = delete;
    ~SpriteSheet();

    void Move(double left, double top, double width, double height);
    ui::PictureBox& surface() { return box_; }
    const ui::PictureBox& surface() const { return box_; }

    // The drawing library's start and end for this instance; 0 is success.
    std::int32_t InitGDIPlus();
    void TerminateGDIPlus();
    // Loads sheet ResId (resource type "GIF") cut into CountX x CountY frames drawn at (Left,
    // Top); the frame reached is kept. Always 0.
    std::int32_t LoadAnimation(std::int32_t ResId, std::int32_t Left, std::int32_t Top,
                               std::int32_t CountX, std::int32_t CountY);
    void Pause(std::int32_t FrameIndex = -1);
    void Start(std::int32_t FrameIndex = -1, std::int32_t Interval = 40);

    // State, for the host and tests.
    bool loaded() const { return !sheet_.isNull(); }
    std::int32_t currentFrame() const { return frame_; }
    std::int32_t frameWidth() const { return frameWidth_; }
    std::int32_t frameHeight() const { return frameHeight_; }
    std::int32_t countX() const { return countX_; }
    std::int32_t countY() const { return countY_; }
    const ui::Picture& sheet() const { return sheet_; }
    bool running() const { return timer_.Enabled(); }
    int interval() const { return timer_.Interval(); }
    bool started() const { return token_ != 0; }
    // Runs one tick of the timer.
    void Timer1_Timer();

  private:
    void clearSheet();
    void repaint();
    // Moves on by `frames`, wrapping at the sheet's frame count.
    void advance(std::int64_t frames);
    // Counts the frames a hidden sheet's resting timer let pass and draws the one reached.
    void countRestedFrames();

    ui::Container& host_;
    const ui::ResourceStore& resources_;
    ui::PictureBox box_;
    ui::Timer timer_;
    std::int32_t token_ = 0;
    ui::Picture sheet_;
    std::int32_t countX_ = 0, countY_ = 0, left_ = 0, top_ = 0;
    std::int32_t frameWidth_ = 0, frameHeight_ = 0;
    std::int32_t frame_ = 0;
};

}  // namespace media
