/*
 * Manages the speech bubbles over the seats, owned as SpeakBox objects in c.chat.speakBoxes and
 * found by the tag "<seat>speak". ShowSpeakBox builds a bubble, loads its four designs and shapes
 * the window to the seat's picture through MakeRegionFromPicture. That call refuses a seat that
 * already has a bubble, so each seat keeps its first bubble. showMe moves a bubble to its seat,
 * sets its text and starts tmrFadeIn, which fades it in, holds it, fades it out and parks it off
 * screen. HideSpeakBoxes, ResetSpeakBoxes and UnloadSpeechBubbles act on every bubble at once.
 */
#include "chat/speak_box.h"

#include <algorithm>
#include <optional>

#include "app/client.h"
#include "chat/chat.h"
#include "foundations/pictures.h"
#include "media/gif_control.h"

namespace chat {

namespace {

// Twips per pixel. For example, seat 2's place {6150, 1050} is 410 and 70 pixels before the scale
// factors.
constexpr double kTwips = 15.0;
const ui::Color kSplashGrey = ui::rgb(224, 224, 224);

// Where each relative seat's bubble stands on the screen, in twips from the main window's
// corner before the scale factors, and where its phrase lies inside it (twips, scaled too).
constexpr double kShownAt[4][2] = {{1500, 8550}, {1050, 3000}, {6150, 1050}, {11400, 3000}};
constexpr double kLabelAt[4][2] = {{260, 180}, {570, 350}, {450, 620}, {270, 470}};
// Used when g_ScaleX is below 1.
constexpr double kLabelAtReduced[4][2] = {{260, 180}, {620, 355}, {450, 645}, {270, 485}};

bool validSeat(int seat) {
    return seat >= 0 && seat <= 3;
}

// The colours of the picture's first frame as the window shows it: pixels the picture leaves
// transparent show the window's grey.
std::optional<std::vector<std::uint32_t>> pictureColors(const ui::Picture& picture) {
    // Only a GIF picture that still holds its bytes can be decoded; anything else gives no
    // colours.
    if (picture.format != ui::PictureFormat::Gif || !picture.bytes)
        return std::nullopt;
    media::ucAniGIF decoder;
    decoder.LoadAnimatedGIF_Array(std::span<const std::uint8_t>(*picture.bytes));
    const ui::Picture& frame = decoder.composedImage();
    // The decoded frame must match the picture's size so that pixel indexes line up with the
    // region's coordinates.
    if (frame.isNull() || frame.width != picture.width || frame.height != picture.height)
        return std::nullopt;
    const auto& rgba = *frame.bytes;
    std::vector<std::uint32_t> out(static_cast<std::size_t>(frame.width) *
                                   static_cast<std::size_t>(frame.height));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::uint8_t* p = &rgba[i * 4];
        // Pixels with alpha below 128 become the window's grey, and other pixels keep their
        // colour.
        out[i] = p[3] < 128 ? kSplashGrey : ui::rgb(p[0], p[1], p[2]);
    }
    return out;
}

// Loads pictures kSpeakBoxPicture + 0..3 into the four image controls, one design per seat.
void loadDesign(app::Client& c, SpeakBox& box) {
    for (int i = 0; i <= 3; ++i)
        foundations::LoadResGif(c, kSpeakBoxPicture + i, "GIF", box.imgSpeakBox[i]);
}

// Off the screen beside the seat's place, and the phrase's place inside the bubble.
void park(app::Client& c, SpeakBox& box, int seat) {
    const auto& main = c.MainForm();
    const double sx = c.foundations.g_ScaleX, sy = c.foundations.g_ScaleY;
    switch (seat) {
        case 0:
        case 1:
            box.Left = -box.Width;
            box.Top = main.Top + kShownAt[seat][1] / kTwips;
            break;
        default:
            box.Left = main.Left + kShownAt[seat][0] / kTwips;
            box.Top = -box.Height;
            break;
    }
    const auto& label = sx < 1.0 ? kLabelAtReduced : kLabelAt;
    box.labPhrase.Left = label[seat][0] / kTwips * sx;
    box.labPhrase.Top = label[seat][1] / kTwips * sy;
}

}  // namespace

SpeakBox::SpeakBox(ui::Desktop& desktop, platform::Runtime& rt)
    : ui::Form(desktop, "frmSpeakBox"), tmrFadeIn(rt, kFadeTickMs) {
    Caption = "speakbox";
    BackColor = kSplashGrey;
    // Creates controls 1..3 of the image array beside control 0, which stays hidden.
    for (int i = 1; i <= 3; ++i) imgSpeakBox.load(i);
    imgSpeakBox[0].Visible = false;
    add(picSplash);
    picSplash.Visible = false;
    picSplash.BackColor = kSplashGrey;
    picSplash.BorderStyle = 1;
    add(labPhrase);
    labPhrase.Move(270 / kTwips, 210 / kTwips, 2100 / kTwips, 750 / kTwips);
    labPhrase.BackStyle = 0;
    labPhrase.WordWrap = true;
    labPhrase.Font.Name = "宋体";
    labPhrase.Font.Size = 10.5;
}

std::string SpeakBoxTag(int seat) {
    return std::to_string(seat) + "speak";
}

// Builds the shape as runs of opaque pixels, one rectangle per run, each one pixel high. For
// example, a row T A A T T with T the clear colour gives the rectangle (1, y, 2, 1).
std::vector<ui::Rect> RegionFromPixels(int width, int height, const std::vector<std::uint32_t>& rgb,
                                       std::uint32_t transColor) {
    std::vector<ui::Rect> region;
    // An empty size, or a colour count that is not width × height, gives an empty region.
    if (width < 1 || height < 1 ||
        rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return region;
    // A transColor of 0 takes the top-left pixel's colour as the clear colour.
    if (transColor < 1)
        transColor = rgb[0];
    const int W = width - 1;
    for (int y = 0; y < height; ++y) {
        int x0 = -1;
        for (int x = 0; x <= W; ++x) {
            const bool clear = rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                   static_cast<std::size_t>(x)] == transColor;
            if (!clear && x0 == -1)
                x0 = x;
            if (x0 != -1 && (clear || x >= W)) {
                if (x > x0)
                    region.push_back({static_cast<double>(x0), static_cast<double>(y),
                                      static_cast<double>(x - x0), 1});
                x0 = -1;
            }
        }
    }
    return region;
}

// A linear search by tag; it returns null when no bubble has that seat's tag.
SpeakBox* FindSpeakBox(app::Client& c, int seat) {
    const std::string tag = SpeakBoxTag(seat);
    for (auto& box : c.chat.speakBoxes)
        if (box->Tag == tag)
            return box.get();
    return nullptr;
}

bool MakeRegionFromPicture(app::Client& c, SpeakBox& box, int seat, std::uint32_t transColor) {
    // A seat that already has a bubble leaves this box untouched and reports false.
    if (FindSpeakBox(c, seat))
        return false;
    box.Tag = SpeakBoxTag(seat);
    // A seat outside 0..3 gets an empty picture.
    const ui::Picture picture = validSeat(seat) ? box.imgSpeakBox[seat].picture() : ui::Picture{};
    box.picSplash.AutoSize = true;
    box.picSplash.setPicture(picture);
    box.setPicture(picture);
    box.picSplash.BorderStyle = 0;
    box.Hide();
    // The window takes its size from the auto-sized splash picture. The splash's picture is
    // emptied again afterwards.
    box.Width = box.picSplash.Width;
    box.Height = box.picSplash.Height;
    // A picture that cannot be read leaves the window unshaped.
    if (const auto colors = pictureColors(picture))
        box.Region = RegionFromPixels(picture.width, picture.height, *colors, transColor);
    box.picSplash.setPicture({});
    return true;
}

// An alpha outside 0..255 is ignored; the result is true either way.
bool SetTranslucent(ui::Form& form, int alpha) {
    if (alpha >= 0 && alpha <= 255)
        form.Alpha = alpha;
    return true;
}

void SetTopmost(ui::Form& form, bool topmost) {
    form.TopMost = topmost;
}

void ShowSpeakBox(app::Client& c, int seat) {
    // A new box is made on every call. If the seat already has one, this box is destroyed on
    // return and never shown.
    auto box = std::make_unique<SpeakBox>(c.desktop, c.runtime());
    loadDesign(c, *box);
    if (!MakeRegionFromPicture(c, *box, seat, 0))
        return;
    box->labPhrase.Caption = "  ";
    if (validSeat(seat))
        park(c, *box, seat);
    SpeakBox* shown = box.get();
    // The callback holds a raw pointer to the box; the box lives in speakBoxes until
    // UnloadSpeechBubbles clears the list.
    shown->tmrFadeIn.onTimer = [&c, shown] { tmrFadeIn_Timer(c, *shown); };
    c.chat.speakBoxes.push_back(std::move(box));
    SetTopmost(*shown, true);
    shown->Show();
}

void showMe(app::Client& c, SpeakBox& box, int seat, const std::string& text, int alpha, int step,
            int fadeStep, int hold) {
    if (validSeat(seat)) {
        const auto& main = c.MainForm();
        // The on-screen place is kShownAt in pixels, scaled and measured from the main window's
        // corner.
        box.Left = main.Left + c.foundations.g_ScaleX * kShownAt[seat][0] / kTwips;
        box.Top = main.Top + c.foundations.g_ScaleY * kShownAt[seat][1] / kTwips;
    }
    box.alpha = static_cast<std::int16_t>(alpha);
    box.step = static_cast<std::int16_t>(step);
    box.fadeStep = static_cast<std::int16_t>(fadeStep);
    box.hold = static_cast<std::int16_t>(hold);
    box.labPhrase.Caption = text;
    box.tmrFadeIn.setEnabled(true);
    // Restarting the counter replays the whole fade, even for a bubble still fading.
    box.counter = 0;
}

// With chat's values (alpha 210, step 8, fadeStep 4, hold 2000), opacity climbs 8, 16 and so on up
// to 208. It holds there until the counter passes 2210 at tick 277, then drops 4 per tick. About
// 53 ticks later the alpha is at or below 1, and the timer stops.
void tmrFadeIn_Timer(app::Client&, SpeakBox& box) {
    box.counter = static_cast<std::int16_t>(box.counter + box.step);
    if (box.counter < box.alpha)
        SetTranslucent(box, box.counter);
    if (box.counter > box.alpha + box.hold) {
        box.alpha = static_cast<std::int16_t>(box.alpha - box.fadeStep);
        SetTranslucent(box, box.alpha);
        if (box.alpha <= 1) {
            box.tmrFadeIn.setEnabled(false);
            box.labPhrase.Caption = "";
            // Moving the box off screen by twice its width hides it without unloading it, so
            // showMe can reuse it.
            box.Left = -2 * box.Width;
        }
    }
}

// Only hides the bubbles; their timers keep running.
void HideSpeakBoxes(app::Client& c) {
    for (auto& box : c.chat.speakBoxes) box->Hide();
}

// Stops each fade and leaves the bubble fully transparent, hidden and topmost, ready for showMe.
void ResetSpeakBoxes(app::Client& c) {
    for (auto& box : c.chat.speakBoxes) {
        box->tmrFadeIn.setEnabled(false);
        SetTranslucent(*box, 0);
        box->Hide();
        SetTopmost(*box, true);
    }
}

// Destroys every bubble, together with its timer and callback.
void UnloadSpeechBubbles(app::Client& c) {
    c.chat.speakBoxes.clear();
}

}  // namespace chat
