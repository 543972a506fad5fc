#include "matches/text_util.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace matches {

double leadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    double v = 0;
    double scale = 0;
    bool any = false;
    for (; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch >= '0' && ch <= '9') {
            any = true;
            if (scale == 0) {
                v = v * 10 + (ch - '0');
            } else {
                v += (ch - '0') * scale;
                scale /= 10;
            }
        } else if (ch == '.' && scale == 0) {
            scale = 0.1;
        } else {
            break;
        }
    }
    if (!any || !std::isfinite(v))
        return 0;
    return negative ? -v : v;
}

std::int64_t leadingInt(std::string_view text, std::int64_t lo, std::int64_t hi) {
    const double v = std::trunc(leadingNumber(text));
    if (v <= static_cast<double>(lo))
        return lo;
    if (v >= static_cast<double>(hi))
        return hi;
    return static_cast<std::int64_t>(v);
}

std::size_t codePoints(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char ch) {
        return (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    }));
}

std::string firstCodePoints(std::string_view text, std::size_t n) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (seen == n)
                return std::string(text.substr(0, i));
            ++seen;
        }
    }
    return std::string(text);
}

std::string NumberText(double v) {
    if (!std::isfinite(v))
        return "0";
    char buf[400];
    if (std::fabs(v) < 9e18 && v == std::trunc(v)) {
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
        return buf;
    }
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.')
            s.pop_back();
    }
    return s;
}

}  // namespace matches
