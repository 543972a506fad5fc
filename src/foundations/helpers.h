// Shared small operations: suit and seat flags, waits that keep events running, text helpers
// for list boxes and captions, and placing a window over the main window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/client_fwd.h"
#include "platform/files.h"
#include "ui/control.h"
#include "ui/form.h"

namespace foundations {

// How many times value can be halved while above 1: the index 0..3 of a suit or seat flag.
// 0, 1 and negative values give 0.
std::uint8_t GetLog2(std::int16_t value);
// 1 doubled n times: the flag of index n; n of 0 or below gives 1. A flag that does not fit
// (n of 15 or more) gives 0, which matches no suit or seat.
std::int16_t GetPow2(std::int16_t n);

// Says why the program refuses or ends on standard error, as "ravolt: WHY".
void sayWhy(const std::string& why);
// The same at the program's end, unless it is what sayWhy said last: a refusal says why as its
// box comes up, and its end no more.
void sayWhyAtTheEnd(const std::string& why);

// Waits until more than `seconds` have passed on the time-of-day clock, pumping events.
void Delay(app::Client& client, float seconds);
// Waits until at least `ms` milliseconds have passed, pumping events; 0 or less returns at
// once without pumping.
void WaitMs(app::Client& client, int ms);

// Adds text (up to its first NUL) to the end of the list as lines of about `width` columns,
// a Chinese character counting two. Continuation lines start with one blank.
void AddWrappedText(ui::ListBox& list, const std::string& text, int width);
// Blanks in front of text until it is `width` characters long.
std::string PadSpaces(const std::string& text, int width);
// The text without leading and trailing blanks (spaces; tabs are kept).
std::string trimBlanks(std::string_view text);
// The text cut at every `sep`: n separators give n + 1 pieces, so an empty text gives one empty
// piece and a trailing separator an empty last piece.
std::vector<std::string> splitOn(std::string_view text, char sep);
// The first n characters of text when it is longer than n.
std::string CutString(const std::string& text, int n);

// Where a window of the given size stands centred over the main window, or over the table
// (the main window's Pic1), by their current places and sizes. A window larger than the area
// overhangs it equally on both sides; nothing keeps it on the screen.
struct WindowPlace {
    double left = 0, top = 0;
};
WindowPlace CentredOverMainWindow(app::Client& c, double width, double height);
WindowPlace CentredOverTable(app::Client& c, double width, double height);
// The window moved there.
void CentreOverMainWindow(app::Client& c, ui::Form& window);
void CentreOverTable(app::Client& c, ui::Form& window);

// True when path names a regular file whose own name is exactly `name`.
using platform::IsFileNamed;

}  // namespace foundations
