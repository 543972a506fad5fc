/*
 * Reads and writes numbers in text without consulting the locale. ReadLeadingNumber and
 * WholeNumber deal with blanks, then pass the text through scanInRange to scan. scan tries an &H
 * or &O form, then a sign, digits, an optional fraction and an exponent, and hands the unsigned
 * decimal slice to decimalValue. decimalValue uses from_chars and, on overflow or underflow,
 * judges the magnitude itself. The writers use to_chars in fixed or general form and never give
 * "-0" or text for values that are not finite.
 */
#include "foundations/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace foundations {

namespace {

// ch | 0x20 lower-cases an ASCII letter. Letters count only for base 16, and '8' or '9' fail for
// base 8 because their value is not below 8.
bool isDigitOf(char ch, int base) {
    if (ch >= '0' && ch <= '9')
        return ch - '0' < base;
    const char lower = static_cast<char>(ch | 0x20);
    return base == 16 && lower >= 'a' && lower <= 'f';
}

int digitValue(char ch) {
    // Only called after isDigitOf has passed: 'B' gives 'b' - 'a' + 10 = 11.
    return ch <= '9' ? ch - '0' : (ch | 0x20) - 'a' + 10;
}

struct Scanned {
    double value = 0;
    std::size_t end = 0;  // where the number ends; 0 when there is none
};

// "&H1F" or "&O17" at the start of t.
std::optional<Scanned> scanRadix(std::string_view t) {
    // Needs "&" and a kind letter. "&H" with no digits after it is refused at the i == 2 test. For
    // "&H1F" the loop gives 1*16 + 15 = 31 and end 4. The radix form takes no sign.
    if (t.size() < 2 || t[0] != '&')
        return std::nullopt;
    const char kind = static_cast<char>(t[1] | 0x20);
    if (kind != 'h' && kind != 'o')
        return std::nullopt;
    const int base = kind == 'h' ? 16 : 8;
    Scanned s;
    std::size_t i = 2;
    for (; i < t.size() && isDigitOf(t[i], base); ++i) s.value = s.value * base + digitValue(t[i]);
    if (i == 2)
        return std::nullopt;
    s.end = i;
    return s;
}

std::size_t skipDigits(std::string_view t, std::size_t i) {
    while (i < t.size() && isDigitOf(t[i], 10)) ++i;
    return i;
}

// The value of the unsigned decimal text t (already checked), correctly rounded; a value
// beyond the range of a double becomes an infinity or 0 by its size.
double decimalValue(std::string_view t) {
    double v = 0;
    // from_chars accepts "1.5e2" whole. It reports an error for a value beyond a double's range,
    // such as "1e999", and that case falls through.
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec == std::errc{})
        return v;
    // Out of range: the power of ten of the first significant digit tells which way.
    const std::size_t e = t.find_first_of("eE");
    const std::string_view mantissa = t.substr(0, e);
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_not_of("0.");
    if (first == std::string_view::npos)
        return 0;
    // "123.4": point 3, first 0, power 2. "0.005": point 1, first 4, power -3. Out of range, only
    // the sign of the total matters: positive means too large.
    long power =
        first < point ? static_cast<long>(point - first) - 1 : -static_cast<long>(first - point);
    if (e != std::string_view::npos) {
        // Integer from_chars takes no "+", so it is skipped. t[e + 1] exists because scan keeps an
        // "e" only when digits follow it. An exponent too long for a long becomes ±2^40 so that
        // its sign still decides.
        const char* from = t.data() + e + 1 + (t[e + 1] == '+' ? 1 : 0);
        long x = 0;
        if (std::from_chars(from, t.data() + t.size(), x).ec != std::errc{})
            x = *from == '-' ? -(1L << 40) : (1L << 40);
        power += x;
    }
    if (power > 0)
        return std::numeric_limits<double>::infinity();
    return 0;
}

// A number at the start of t by the rules (blanks already dealt with).
std::optional<Scanned> scan(std::string_view t, const NumberRules& rules) {
    if (rules.radixPrefix) {
        if (auto r = scanRadix(t))
            return r;
    }
    std::size_t i = 0;
    // The sign is noted but left out of the slice given to decimalValue, which sees only unsigned
    // text.
    const bool negative = i < t.size() && t[i] == '-';
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    const std::size_t from = i;
    i = skipDigits(t, i);
    std::size_t digits = i - from;
    // Digits on both sides of the point are counted together: "5." and ".5" are numbers, but "."
    // and "-" are none.
    if (rules.fraction && i < t.size() && t[i] == '.') {
        const std::size_t after = skipDigits(t, i + 1);
        digits += after - (i + 1);
        i = after;
    }
    if (digits == 0)
        return std::nullopt;
    // The exponent is taken only with digits after it: "2e" and "2e+" both end at 1 and read as 2.
    if (rules.exponent && i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-'))
            ++j;
        const std::size_t expDigits = skipDigits(t, j);
        if (expDigits > j)
            i = expDigits;
    }
    Scanned s;
    // "-1.5e2x" under kWritten: from 1, i 6, the slice "1.5e2" is 150, negated to -150, end 6.
    s.value = decimalValue(t.substr(from, i - from));
    if (negative)
        s.value = -s.value;
    s.end = i;
    return s;
}

// A number at the start of t by the rules, none when its value lies beyond a double's range
// and the rules refuse that.
std::optional<Scanned> scanInRange(std::string_view t, const NumberRules& rules) {
    auto s = scan(t, rules);
    // An infinity is refused under hugeIsNone. A long &H run that the double accumulation made
    // infinite is refused as well.
    if (s && rules.hugeIsNone && std::isinf(s->value))
        return std::nullopt;
    return s;
}

}  // namespace

std::optional<double> ReadLeadingNumber(std::string_view text, const NumberRules& rules) {
    // Every blank is removed first, so "1 2 3" reads as 123 under kLaunch. The scan then starts at
    // the first kept character.
    if (rules.blanksInside) {
        std::string kept;
        for (char ch : text)
            if (rules.blanks.find(ch) == std::string_view::npos)
                kept += ch;
        const auto s = scanInRange(kept, rules);
        return s ? std::optional<double>(s->value) : std::nullopt;
    }
    // Empty text or text of blanks only is no number.
    const std::size_t from = text.find_first_not_of(rules.blanks);
    if (from == std::string_view::npos)
        return std::nullopt;
    const auto s = scanInRange(text.substr(from), rules);
    return s ? std::optional<double>(s->value) : std::nullopt;
}

double LeadingNumber(std::string_view text, const NumberRules& rules) {
    return ReadLeadingNumber(text, rules).value_or(0);
}

std::optional<double> WholeNumber(std::string_view text, const NumberRules& rules) {
    const std::size_t from = text.find_first_not_of(rules.blanks);
    if (from == std::string_view::npos)
        return std::nullopt;
    const std::size_t to = text.find_last_not_of(rules.blanks);
    // Both ends are trimmed, and the scan must reach the end: " 12 " is 12, but "12x" is none.
    const std::string_view t = text.substr(from, to - from + 1);
    const auto s = scanInRange(t, rules);
    if (!s || s->end != t.size())
        return std::nullopt;
    return s->value;
}

double BoxNumber(std::string_view text) {
    constexpr double kCap = 1e9;
    // An infinity from a huge typed value is held to ±10^9 like any other out-of-range value.
    return std::clamp(LeadingNumber(text, NumberRules::kTyped), -kCap, kCap);
}

std::string AmountText(double value) {
    if (!std::isfinite(value))
        return "0";
    // -0.0 compares equal to 0, so assigning 0 turns it into positive zero.
    if (value == 0)
        value = 0;  // no "-0"
    char buf[64];
    // General form with 15 digits: 123.456 gives "123.456", 1e15 gives "1e+15", and trailing zeros
    // are dropped.
    const auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    return ec == std::errc{} ? std::string(buf, end) : "0";
}

std::string DigitsText(double value) {
    if (!std::isfinite(value))
        return "0";
    // Returning early here also turns -0.0 into "0".
    if (value == 0)
        return "0";
    // Fixed form without a precision gives the shortest exact digits; 400 bytes hold a double's
    // longest fixed text.
    char buf[400];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    return ec == std::errc{} ? std::string(buf, end) : "0";
}

std::string DecimalText(double value, int maxDecimals) {
    if (!std::isfinite(value))
        return "0";
    char buf[400];
    // A negative maxDecimals counts as 0. 2.5 with 3 decimals gives "2.500" and then "2.5"; 3.0
    // with 2 gives "3.00" and then "3".
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed,
                                         maxDecimals < 0 ? 0 : maxDecimals);
    if (ec != std::errc{})
        return "0";
    std::string s(buf, end);
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.')
            s.pop_back();
    }
    // -0.001 with 2 decimals rounds to "-0.00", which the stripping makes "-0".
    if (s == "-0")
        s = "0";
    return s;
}

std::string TwoDigits(std::int64_t value) {
    char buf[24] = {'0'};
    // buf starts with '0' and the rest zero. A digit 0 to 9 is written after that '0', so 7 gives
    // "07". Anything else is written from the start: -3 gives "-3", 12 gives "12".
    char* const first = value >= 0 && value < 10 ? buf + 1 : buf;
    char* const end = std::to_chars(first, buf + sizeof buf, value).ptr;
    return std::string(buf, end);
}

}  // namespace foundations
