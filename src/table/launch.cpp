#include "table/launch.h"

#include <cmath>
#include <cstdlib>

#include "foundations/helpers.h"
#include "foundations/numbers.h"

namespace table {

std::vector<std::string> splitPieces(std::string_view line) {
    return foundations::splitOn(line, '$');
}

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::optional<double> parseNumber(std::string_view text) {
    return foundations::WholeNumber(text);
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
    return foundations::LeadingNumber(text, {.blanks = " \t", .blanksInside = true});
}

}  // namespace table
