// Numbers in text: the one reader and the one writer of the program. The wire, the files and
// the program's own texts always write the decimal point as "."; these routines never consult
// the process locale (which the toolkit sets from the environment).
#pragma once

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
    // A value too small for a double (not 0, yet it would read as 0) counts as no number.
    bool tinyIsNone = false;
};

// The number the text begins with (after its leading blanks); none when it begins with no
// number. Reading stops at the first character that cannot continue the number. A value too
// large for a double is an infinity of its sign, one too small is 0 (none with `tinyIsNone`).
std::optional<double> ReadLeadingNumber(std::string_view text, const NumberRules& rules = {});
// The same, with 0 for a text that begins with no number.
double LeadingNumber(std::string_view text, const NumberRules& rules = {});
// The number a text is as a whole, blanks around it allowed; none for an empty text or one
// with anything else in it. Out-of-range values as for ReadLeadingNumber.
std::optional<double> WholeNumber(std::string_view text, const NumberRules& rules = {});

// The number a text box holds as the player typed it: its leading number (spaces and tabs in
// front skipped; a sign, digits and a fraction), 0 when none, held within -10^9..10^9 so that
// counts made from it stay in range.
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

}  // namespace foundations
