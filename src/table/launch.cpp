/*
 * Converts launch-line text: it splits on "$", parses with the launch number rules, and narrows
 * values to a short integer or a port. Values that cannot be used raise LaunchError.
 */
#include "table/launch.h"

#include <cmath>
#include <cstdlib>

#include "foundations/helpers.h"
#include "foundations/numbers.h"

namespace table {

std::vector<std::string> splitPieces(std::string_view line) {
    return foundations::splitOn(line, '$');
}

using foundations::NumberRules;

std::optional<double> parseNumber(std::string_view text) {
    return foundations::WholeNumber(text, NumberRules::kLaunch);
}

std::int16_t toInt16(std::string_view text) {
    auto v = parseNumber(text);
    if (!v)
        throw LaunchError("not a number");
    // For example "2.5" gives 2 and "3.5" gives 4; the range is checked after rounding, so
    // "32767.5" rounds to 32768 and throws.
    double r = std::nearbyint(*v);  // the default rounding mode: half to even
    if (r < -32768 || r > 32767)
        throw LaunchError("number out of range");
    return static_cast<std::int16_t>(r);
}

std::uint16_t toPort(std::string_view text, int lowest) {
    const auto v = parseNumber(text);
    // A fraction such as "80.5" is refused, not truncated.
    if (!v || *v != std::trunc(*v))
        throw LaunchError("bad port");
    if (*v < lowest || *v > 65535)
        throw LaunchError("port out of range");
    return static_cast<std::uint16_t>(*v);
}

double leadingValue(std::string_view text) {
    return foundations::LeadingNumber(text, NumberRules::kLaunch);
}

}  // namespace table
