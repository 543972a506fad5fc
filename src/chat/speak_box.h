// The speech bubble: a borderless top-level window shaped like its bubble picture, one per
// relative seat, that shows a quick phrase beside the seat, fades in, stays and fades out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/client_fwd.h"
#include "platform/runtime.h"
#include "ui/control_array.h"
#include "ui/form.h"
#include "ui/timer.h"

namespace chat {

// The bubble pictures of relative seats 0..3: numbered GIF pictures.
inline constexpr int kSpeakBoxPicture = 400;
// The fade's tick: the window timer's finest granularity.
inline constexpr int kFadeTickMs = platform::kTimerGranularityMs;

class SpeakBox : public ui::Form {
  public:
    SpeakBox(ui::Desktop& desktop, platform::Runtime& rt);

    ui::ControlArray<ui::Image> imgSpeakBox{*this, "imgSpeakBox"};  // the four seats' pictures
    ui::PictureBox picSplash{"picSplash"};  // sizes the window to the chosen picture
    ui::Label labPhrase{"labPhrase"};
    ui::Timer tmrFadeIn;

    // The fade: counter grows by step each tick up to alpha, holds for `hold` more, then alpha
    // falls by fadeStep each tick.
    std::int16_t counter = 0;
    std::int16_t alpha = 0;
    std::int16_t step = 0;
    std::int16_t fadeStep = 0;
    std::int16_t hold = 0;
};

// The tag that names a seat's bubble window.
std::string SpeakBoxTag(int seat);

// Run of pixels of one row that are not the transparent colour, as the window's region keeps
// it: the rows from the top, right edges excluded. `rgb` holds width x height colours
// (0x00BBGGRR), rows from the top. A transColor below 1 takes the colour of the top-left pixel.
// The rightmost column never belongs to the region.
std::vector<ui::Rect> RegionFromPixels(int width, int height, const std::vector<std::uint32_t>& rgb,
                                       std::uint32_t transColor);

// Makes sure the seat's bubble window exists: created, shaped, parked off the screen and shown.
void ShowSpeakBox(app::Client& c, int seat);
// Prepares a new bubble window for the seat and shapes it from its picture; false when the seat
// has a bubble already.
bool MakeRegionFromPicture(app::Client& c, SpeakBox& box, int seat, std::uint32_t transColor);
// The window's opacity; values outside 0..255 change nothing.
bool SetTranslucent(ui::Form& form, int alpha);
void SetTopmost(ui::Form& form, bool topmost);
// Moves the bubble to its seat, shows the text and starts the fade.
void showMe(app::Client& c, SpeakBox& box, int seat, const std::string& text, int alpha, int step,
            int fadeStep, int hold);
void tmrFadeIn_Timer(app::Client& c, SpeakBox& box);
// The seat's bubble window, or null.
SpeakBox* FindSpeakBox(app::Client& c, int seat);

}  // namespace chat
