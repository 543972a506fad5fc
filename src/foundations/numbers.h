// Numbers in text: the one reader and the one writer of the program. The wire, the files and
// the program's own texts always write the decimal point as "."; these routines never consult
// the process locale (which the toolkit sets from the environment).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace foundations {

// How a number may be written, and which blanks are passed over. A number is an optional sign,
// digits, and (when `fraction`) a "." with more digits; at least one digit in all.
struct NumberRules {
    // The characters that count as blanks: skipped in front of a leading number, and around a
    // whole number.
    std::string_view blanks = " ";
    // A leading number: blanks anywhere in the text are ignored, not only in front.
    bool blanksInside = false;
    // A "." and a fraction may follow the digits.
    bool fraction = true;
    // An exponent may follow: "e" or "E", an optional sign and digits. An "e" without digits
    // after it ends the number before the "e".
    bool exponent = false;
    // "&H" and hexadecimal digits, or "&O" and octal digits, in place of the sign and decimals.
    bool radixPrefix = false;
    // A value too large for a double (it would read as an infinity) counts as no number.
    bool hugeIsNone = false;

    // The kinds of text the program reads numbers from; each serves both readers below.
    //
    // A box the player types into, or a tag or caption the program keeps its state in: blanks
    // and tabs around, a sign, digits and a fraction. A number too large for a double is an
    // infinity, which the callers hold within their ranges.
    static const NumberRules kTyped;
    // A field of the lobby's launch line, or a number on the command line: a sign, digits and a
    // fraction; spaces around a whole field, and anywhere in a leading number.
    static const NumberRules kLaunch;
    // A number as a file or a frame writes it (an XML attribute, an INI value, a frame's text,
    // a plug-in's output, the chat's phrase count and tags): spaces around, a sign, digits, a
    // fraction and an exponent. A value too large for a double is an infinity of its sign,
    // which fits no field: the reader refuses it, or caps it, as it does any value beyond its
    // field's range. One too small is a number, 0.
    static const NumberRules kWritten;
    // A number that must be a number as a whole, where a text that is none is refused (a strict
    // attribute, the catalogue's whole numbers, the score sheet's and the history file's
    // numbers, a stored property): as kWritten, but a value too large for a double is no
    // number.
    static const NumberRules kStrict;
    // The lenient leading number of the jade tables: blanks, tabs and line ends anywhere are
    // ignored; a sign, digits, a fraction and an exponent, or &H and &O numbers. A value too
    // large for a double is an infinity, which the tables' ranges refuse.
    static const NumberRules kLenient;
};

inline constexpr NumberRules NumberRules::kTyped{.blanks = " \t"};
inline constexpr NumberRules NumberRules::kLaunch{.blanksInside = true};
inline constexpr NumberRules NumberRules::kWritten{.exponent = true};
inline constexpr NumberRules NumberRules::kStrict{.exponent = true, .hugeIsNone = true};
inline constexpr NumberRules NumberRules::kLenient{
    .blanks = " \t\r\n", .blanksInside = true, .exponent = true, .radixPrefix = true};

// The number the text begins with (after its leading blanks); none when it begins with no
// number. Reading stops at the first character that cannot continue the number. A value too
// large for a double is an infinity of its sign (none with `hugeIsNone`), one too small is 0.
std::optional<double> ReadLeadingNumber(std::string_view text, const NumberRules& rules = {});
// The same, with 0 for a text that begins with no number.
double LeadingNumber(std::string_view text, const NumberRules& rules = {});
// The number a text is as a whole, blanks around it allowed; none for an empty text or one
// with anything else in it. Out-of-range values as for ReadLeadingNumber.
std::optional<double> WholeNumber(std::string_view text, const NumberRules& rules = {});

// The number a text box holds as the player typed it: its leading number by `kTyped`, 0 when
// none, held within -10^9..10^9 so that counts made from it stay in range.
double BoxNumber(std::string_view text);

// An amount as text: at most 15 significant digits, no grouping, "-" when negative (never
// "-0"); whole values below 10^15 as plain digits, larger or tinier ones with an exponent
// ("1e+15"). A value that is not finite gives "0".
std::string AmountText(double value);
// A value as its shortest decimal text that reads back exactly, never with an exponent (the
// digits of a whole value, however large); never "-0". A value that is not finite gives "0".
std::string DigitsText(double value);
// A value in fixed notation with at most `maxDecimals` decimals, rounded to the nearest (ties
// as the binary value lies), trailing zeros and a bare "." dropped; never an exponent, never
// "-0". A value that is not finite gives "0".
std::string DecimalText(double value, int maxDecimals);
// A whole number in decimal with a "0" in front of a single digit: "07", "12", "123".
std::string TwoDigits(std::int64_t value);

}  // namespace foundations
