#include "economy/box_numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace economy {

namespace {

constexpr double kCap = 1e9;

bool isDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

// Reads a number at `at`; returns the position after it, or `at` when there is none.
std::size_t scanNumber(std::string_view t, std::size_t at, double& value) {
    value = 0;
    std::size_t i = at;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        negative = t[i] == '-';
        ++i;
    }
    const std::size_t digits = i;
    double v = 0;
    while (i < t.size() && isDigit(t[i])) {
        v = std::min(v * 10 + (t[i] - '0'), 1e300);
        ++i;
    }
    bool any = i > digits;
    if (i < t.size() && t[i] == '.') {
        double scale = 0.1;
        std::size_t j = i + 1;
        while (j < t.size() && isDigit(t[j])) {
            v += (t[j] - '0') * scale;
            scale /= 10;
            ++j;
        }
        if (j > i + 1 || any) {
            any = true;
            i = j;
        }
    }
    if (!any)
        return at;
    value = negative ? -v : v;
    return i;
}

}  // namespace

double BoxValue(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    double v = 0;
    scanNumber(text, at, v);
    return std::clamp(v, -kCap, kCap);
}

bool IsWholeNumberText(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    double v = 0;
    std::size_t end = scanNumber(text, at, v);
    if (end == at)
        return false;
    while (end < text.size() && (text[end] == ' ' || text[end] == '\t')) ++end;
    return end == text.size();
}

std::string WholeText(double value) {
    if (!std::isfinite(value))
        return "0";
    const double t = std::trunc(value);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", t == 0 ? 0.0 : t);
    return buf;
}

std::string AmountText(double value) {
    if (!std::isfinite(value))
        return "0";
    if (value == std::trunc(value))
        return WholeText(value);
    char buf[400];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (ec != std::errc{})
        return WholeText(value);
    return std::string(buf, end);
}

}  // namespace economy
