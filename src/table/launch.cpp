#include "table/launch.h"

#include <cmath>
#include <cstdlib>

#include "foundations/helpers.h"

namespace table {

std::vector<std::string> splitPieces(std::string_view line) {
    return foundations::splitOn(line, '$');
}

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads [sign] digits [. digits] from the start of s; the number of characters used, 0 when
// there is no digit.
std::size_t scanNumber(std::string_view s, double& value) {
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    double v = 0;
    int digits = 0;
    while (i < s.size() && isDigit(s[i])) {
        v = v * 10 + (s[i++] - '0');
        ++digits;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        double scale = 0.1;
        while (i < s.size() && isDigit(s[i])) {
            v += (s[i++] - '0') * scale;
            scale /= 10;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    value = negative ? -v : v;
    return i;
}

}  // namespace

std::optional<double> parseNumber(std::string_view text) {
    std::string t = foundations::trimBlanks(text);
    double v = 0;
    std::size_t used = scanNumber(t, v);
    if (used == 0 || used != t.size())
        return std::nullopt;
    return v;
}

std::int16_t toInt16(std::string_view text) {
    auto v = parseNumber(text);
    if (!v)
        throw LaunchError("not a number");
    double r = std::nearbyint(*v);  // the default rounding mode: half to even
    if (r < -32768 || r > 32767)
        throw LaunchError("number out of range");
    return static_cast<std::int16_t>(r);
}

std::uint16_t toPort(std::string_view text, int lowest) {
    std::string t = foundations::trimBlanks(text);
    if (t.empty() || t.size() > 5)
        throw LaunchError("bad port");
    long v = 0;
    for (char c : t) {
        if (!isDigit(c))
            throw LaunchError("bad port");
        v = v * 10 + (c - '0');
    }
    if (v < lowest || v > 65535)
        throw LaunchError("port out of range");
    return static_cast<std::uint16_t>(v);
}

double leadingValue(std::string_view text) {
    std::string t;
    for (char c : text)
        if (c != ' ' && c != '\t')
            t += c;
    double v = 0;
    return scanNumber(t, v) ? v : 0;
}

}  // namespace table
