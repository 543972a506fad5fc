/*
 * Small shared routines: the index and value of a flag, and two waits that keep events running. It
 * also wraps, pads, trims, splits and cuts text, and prints reasons on standard error. The
 * placement functions centre a window over the main window or over its table from their current
 * places and sizes.
 */
#include "foundations/helpers.h"

#include <cstdio>

#include "app/client.h"
#include "platform/gbk.h"

namespace foundations {

// Example: 8 halves to 4, 2 and 1, giving 3; 6 halves to 3 and 1, giving 2. So a value that is not
// a power of two gives the index of its highest bit.
std::uint8_t GetLog2(std::int16_t value) {
    std::uint8_t n = 0;
    while (value > 1) {
        value /= 2;
        ++n;
    }
    return n;
}

std::int16_t GetPow2(std::int16_t n) {
    if (n <= 0)
        return 1;
    // 1 << 15 does not fit in int16_t, hence 0 from 15 on.
    if (n >= 15)
        return 0;
    return static_cast<std::int16_t>(1 << n);
}

void Delay(app::Client& client, float seconds) {
    platform::Runtime& rt = client.runtime();
    // Elapsed time is summed step by step; a step that goes backwards has crossed midnight,
    // so the wait ends even when it spans the day's end.
    double previous = rt.secondsSinceMidnight();
    double elapsed = 0;
    // The test is <=, so the loop runs until the elapsed time exceeds `seconds`. Each wait targets
    // the time still left plus 1 ms.
    while (elapsed <= static_cast<double>(seconds)) {
        const double left = static_cast<double>(seconds) - elapsed;
        rt.wait(rt.nowMs() + static_cast<std::int64_t>(left * 1000.0) + 1);
        double now = rt.secondsSinceMidnight();
        double step = now - previous;
        // Example: a previous value of 86399.5 and a current value of 0.3 give a step of -86399.2,
        // plus 86400, which is 0.8.
        if (step < 0)
            step += 86400.0;
        elapsed += step;
        previous = now;
    }
}

void WaitMs(app::Client& client, int ms) {
    platform::Runtime& rt = client.runtime();
    // The monotonic 64-bit clock neither wraps nor jumps at midnight.
    const std::int64_t end = rt.nowMs() + ms;
    // A ms of zero or below puts end at or before now and returns without waiting. Otherwise the
    // loop waits again until the clock has reached end.
    if (end <= rt.nowMs())
        return;
    do {
        rt.wait(end);
    } while (end > rt.nowMs());
}

void AddWrappedText(ui::ListBox& list, const std::string& text, int width) {
    // Text after the first NUL is dropped, and widths are measured one code point at a time.
    const std::u32string chars = platform::toCodePoints(text.substr(0, text.find('\0')));
    const std::size_t count = chars.size();
    if (count == 0)
        return;
    auto slice = [&](std::size_t from, std::size_t to) {  // characters from..to, counted from 1
        return from > to ? std::string()
                         : platform::fromCodePoints(
                               std::u32string_view(chars).substr(from - 1, to - from + 1));
    };
    // The first line ends with the character at which the break is found; later lines begin
    // with a blank and end just before it, except the last, which takes the rest.
    int col = 0;
    std::size_t start = 1;
    // col sums the GBK column widths of the characters before i; when it reaches width, a line is
    // cut at i. Example: width 4 and text "abcdef": at i = 5 col is 4, so "abcde" is the first
    // line. At i = 6, the last, the rest becomes " f".
    for (std::size_t i = 1; i <= count; ++i) {
        if (col >= width || i == count) {
            std::string line;
            if (start == 1) {
                line = slice(1, i);
                start = i + 1;
            } else if (i == count) {
                line.assign(1, ' ').append(slice(start, count));
            } else {
                line.assign(1, ' ').append(slice(start, i - 1));
                start = i;
            }
            list.AddItem(line);
            col = 0;
        }
        col += platform::gbkColumns(chars[i - 1]);
    }
}

std::string PadSpaces(const std::string& text, int width) {
    const std::size_t have = platform::charCount(text);
    // Width counts characters, not columns; text that is already that long comes back unchanged.
    if (width <= 0 || have >= static_cast<std::size_t>(width))
        return text;
    return std::string(static_cast<std::size_t>(width) - have, ' ') + text;
}

namespace {
// The last reason sayWhy printed; sayWhyAtTheEnd compares against it so that the same reason is
// not printed twice in a row.
std::string saidLast;
}  // namespace

void sayWhy(const std::string& why) {
    saidLast = why;
    std::fprintf(stderr, "ravolt: %s\n", why.c_str());
}

void sayWhyAtTheEnd(const std::string& why) {
    if (why != saidLast)
        sayWhy(why);
}

std::string trimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    // Once a non-blank exists, last exists too, and the substring holds first..last inclusive.
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

std::vector<std::string> splitOn(std::string_view text, char sep) {
    std::vector<std::string> pieces;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(sep, from);
        if (at == std::string_view::npos) {
            pieces.emplace_back(text.substr(from));
            return pieces;
        }
        pieces.emplace_back(text.substr(from, at - from));
        from = at + 1;
    }
}

std::string CutString(const std::string& text, int n) {
    // An n of 0 or below gives empty text.
    if (n <= 0)
        return {};
    return platform::leftChars(text, static_cast<std::size_t>(n));
}

WindowPlace CentredOverMainWindow(app::Client& c, double width, double height) {
    const auto& main = c.MainForm();
    // Example: a main window at Left 100 and Width 800 and a window 200 wide give left 100 + 300 =
    // 400.
    return {main.Left + (main.Width - width) / 2, main.Top + (main.Height - height) / 2};
}

WindowPlace CentredOverTable(app::Client& c, double width, double height) {
    const auto& main = c.MainForm();
    const auto& table = main.Pic1;
    // Pic1's Left and Top are added to the main window's, as offsets inside it.
    return {main.Left + table.Left + (table.Width - width) / 2,
            main.Top + table.Top + (table.Height - height) / 2};
}

void CentreOverMainWindow(app::Client& c, ui::Form& window) {
    const WindowPlace place = CentredOverMainWindow(c, window.Width, window.Height);
    window.Left = place.left;
    window.Top = place.top;
}

void CentreOverTable(app::Client& c, ui::Form& window) {
    const WindowPlace place = CentredOverTable(c, window.Width, window.Height);
    window.Left = place.left;
    window.Top = place.top;
}

}  // namespace foundations
