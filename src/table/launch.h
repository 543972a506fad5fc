// Reading the lobby's command line: its pieces and the conversions of its numeric fields.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace table {

// A launch field that cannot be used; start-up takes its error path.
struct LaunchError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The pieces between "$" signs; a line ending in "$" gives an empty last piece.
std::vector<std::string> splitPieces(std::string_view line);

// A decimal number with optional sign, fraction and surrounding spaces; nullopt otherwise.
std::optional<double> parseNumber(std::string_view text);
// A number rounded half to even into -32768..32767; LaunchError otherwise.
std::int16_t toInt16(std::string_view text);
// A port: a whole number from `lowest` to 65535, spaces around it allowed; LaunchError
// otherwise.
std::uint16_t toPort(std::string_view text, int lowest);
// The value of the leading digits (sign and fraction allowed), spaces ignored; 0 when none.
double leadingValue(std::string_view text);

}  // namespace table
