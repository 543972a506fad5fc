#include "foundations/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

using foundations::NumberRules;

constexpr double kInf = std::numeric_limits<double>::infinity();

// The rules the program's readers use.
const NumberRules plain{};                         // " ", sign, digits, fraction
const NumberRules withExponent{.exponent = true};  // and an exponent
const NumberRules wholeDigits{.fraction = false};  // sign and digits only
const NumberRules tabs{.blanks = " \t"};           // spaces and tabs in front
const NumberRules anywhere{.blanks = " \t", .blanksInside = true, .exponent = true};
const NumberRules basic{
    .blanks = " \t\r\n", .blanksInside = true, .exponent = true, .radixPrefix = true};

struct LeadingCase {
    const char* text;
    const NumberRules* rules;
    std::optional<double> want;
};

TEST(Numbers, LeadingNumber) {
    const std::string nines(400, '9');
    const LeadingCase cases[] = {
        {"12.5", &plain, 12.5},
        {"12.5abc", &plain, 12.5},
        {"  -3.25 coins", &plain, -3.25},
        {"+7", &plain, 7},
        {".5", &plain, 0.5},
        {"5.", &plain, 5},
        {"1.2.3", &plain, 1.2},
        {"12,5", &plain, 12},  // a comma is never a decimal point
        {"", &plain, std::nullopt},
        {"   ", &plain, std::nullopt},
        {"abc", &plain, std::nullopt},
        {".", &plain, std::nullopt},
        {"-", &plain, std::nullopt},
        {"+-5", &plain, std::nullopt},
        {"\t5", &plain, std::nullopt},  // only the rules' blanks are skipped
        {"\t5", &tabs, 5},
        {"1 2", &plain, 1},
        {"1e3", &plain, 1},
        {"1e3", &withExponent, 1000},
        {"2.5E-1x", &withExponent, 0.25},
        {"1e", &withExponent, 1},  // an exponent without digits ends before the "e"
        {"1e+", &withExponent, 1},
        {".e5", &withExponent, std::nullopt},
        {"inf", &withExponent, std::nullopt},
        {"0x10", &withExponent, 0},
        {"12.9", &wholeDigits, 12},
        {"-0042", &wholeDigits, -42},
        {"1 2 3.5", &anywhere, 123.5},
        {" - 1 e 2", &anywhere, -100},
        {"1\n2", &anywhere, 1},
        {"1\n2", &basic, 12},
        {"&H1F", &basic, 31},
        {"&h ff", &basic, 255},
        {"&O17", &basic, 15},
        {"&H", &basic, std::nullopt},
        {"&O8", &basic, std::nullopt},
        {"&H10", &plain, std::nullopt},
        {"1e400", &withExponent, kInf},
        {"-1e400", &withExponent, -kInf},
        {"1e-400", &withExponent, 0},
        {"1e-400x", &withExponent, 0},
        {"-1e-400", &withExponent, 0},
        {"5e-324", &withExponent, 5e-324},  // the smallest double still reads
        {"0e-400", &withExponent, 0},
        {"0.000e999999999999999999999", &withExponent, 0},
        {"0.000e-999999999999999999999", &withExponent, 0},
        {"1e-999999999999999999999", &withExponent, 0},
        {nines.c_str(), &plain, kInf},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(foundations::ReadLeadingNumber(c.text, *c.rules), c.want);
        EXPECT_EQ(foundations::LeadingNumber(c.text, *c.rules), c.want.value_or(0));
    }
}

TEST(Numbers, WholeNumber) {
    const LeadingCase cases[] = {
        {"12.5", &plain, 12.5},
        {"  12.5  ", &plain, 12.5},
        {"-0.25", &plain, -0.25},
        {"+3", &plain, 3},
        {"5.", &plain, 5},
        {".5", &plain, 0.5},
        {"", &plain, std::nullopt},
        {"  ", &plain, std::nullopt},
        {"12.5abc", &plain, std::nullopt},
        {"12,5", &plain, std::nullopt},
        {"1 2", &plain, std::nullopt},
        {"\t12\t", &plain, std::nullopt},
        {"\t12\t", &tabs, 12},
        {"1e3", &plain, std::nullopt},
        {"1e3", &withExponent, 1000},
        {"1e", &withExponent, std::nullopt},
        {"0x10", &withExponent, std::nullopt},
        {"inf", &withExponent, std::nullopt},
        {"nan", &withExponent, std::nullopt},
        {"12.5", &wholeDigits, std::nullopt},
        {"&H1F", &basic, 31},
        {"1e999", &withExponent, kInf},
        {"1e-400", &withExponent, 0},
        {"-1e-400", &withExponent, 0},
        {"0e-400", &withExponent, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(foundations::WholeNumber(c.text, *c.rules), c.want);
    }
}

// Each kind of text the program reads numbers from, by the cases that tell the kinds apart.
TEST(Numbers, EachKindOfText) {
    using R = NumberRules;
    const std::string nines(400, '9');
    const struct {
        std::string text;
        const NumberRules* rules;
        std::optional<double> leading, whole;
    } cases[] = {
        // A typed box, a tag, a caption: blanks and tabs around; no exponent, no &H; a number
        // too large for a double is an infinity, which the callers hold within their ranges.
        {"\t12.5\t", &R::kTyped, 12.5, 12.5},
        {"1 2", &R::kTyped, 1, std::nullopt},
        {"1e3", &R::kTyped, 1, std::nullopt},
        {"&H10", &R::kTyped, std::nullopt, std::nullopt},
        {nines, &R::kTyped, kInf, kInf},
        // The launch line: spaces only, anywhere in a leading number; no exponent.
        {" 8080 ", &R::kLaunch, 8080, 8080},
        {" 1 2 ", &R::kLaunch, 12, std::nullopt},
        {"\t1", &R::kLaunch, std::nullopt, std::nullopt},
        {"1e3", &R::kLaunch, 1, std::nullopt},
        // A file's or a frame's number: spaces around, an exponent; a value too large for a
        // double is an infinity (beyond every field's range), one too small is 0.
        {" 1e3 ", &R::kWritten, 1000, 1000},
        {"\t5", &R::kWritten, std::nullopt, std::nullopt},
        {"&H10", &R::kWritten, std::nullopt, std::nullopt},
        {"1 2", &R::kWritten, 1, std::nullopt},
        {"1\n", &R::kWritten, 1, std::nullopt},
        {"1e400", &R::kWritten, kInf, kInf},
        {"-1e400x", &R::kWritten, -kInf, std::nullopt},
        {nines, &R::kWritten, kInf, kInf},
        {"1e-400", &R::kWritten, 0, 0},
        {"-1e-400", &R::kWritten, 0, 0},
        {"0e-400", &R::kWritten, 0, 0},
        // A number that must be one as a whole: as written, but too large for a double is
        // none; too small is 0.
        {" 1e3 ", &R::kStrict, 1000, 1000},
        {"&H10", &R::kStrict, std::nullopt, std::nullopt},
        {"1e400", &R::kStrict, std::nullopt, std::nullopt},
        {nines, &R::kStrict, std::nullopt, std::nullopt},
        {"1e-400", &R::kStrict, 0, 0},
        {"0e-400", &R::kStrict, 0, 0},
        // The lenient number: blanks, tabs and line ends anywhere ignored; &H and &O.
        {" 1 2\r\n3x", &R::kLenient, 123, std::nullopt},
        {"\t&H1F\n", &R::kLenient, 31, 31},
        {"&o17", &R::kLenient, 15, 15},
        {"-3e2", &R::kLenient, -300, -300},
        {"-1e400", &R::kLenient, -kInf, -kInf},
        {"1e-400", &R::kLenient, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20));
        EXPECT_EQ(foundations::ReadLeadingNumber(c.text, *c.rules), c.leading);
        EXPECT_EQ(foundations::LeadingNumber(c.text, *c.rules), c.leading.value_or(0));
        EXPECT_EQ(foundations::WholeNumber(c.text, *c.rules), c.whole);
    }
}

TEST(Numbers, AmountAndDecimalTexts) {
    const struct {
        double value;
        const char* amount;
        const char* twoDecimals;
    } cases[] = {
        {0, "0", "0"},
        {-0.0, "0", "0"},
        {2.5, "2.5", "2.5"},
        {-2.5, "-2.5", "-2.5"},
        {12345678, "12345678", "12345678"},
        {123456789012345, "123456789012345", "123456789012345"},
        {1e15, "1e+15", "1000000000000000"},
        {0.1 + 0.2, "0.3", "0.3"},
        {1.0 / 3, "0.333333333333333", "0.33"},
        {2.999, "2.999", "3"},
        {-0.001, "-0.001", "0"},
        {1e-5, "1e-05", "0"},
        {kInf, "0", "0"},
        {std::nan(""), "0", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(foundations::AmountText(c.value), c.amount);
        EXPECT_EQ(foundations::DecimalText(c.value, 2), c.twoDecimals);
    }
    EXPECT_EQ(foundations::DigitsText(1e20), "100000000000000000000");
    EXPECT_EQ(foundations::DigitsText(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(foundations::DigitsText(-2.5), "-2.5");
    EXPECT_EQ(foundations::DigitsText(-0.0), "0");
    EXPECT_EQ(foundations::DecimalText(2.75, 0), "3");
    EXPECT_EQ(foundations::DecimalText(-2.75, 0), "-3");
    EXPECT_EQ(foundations::TwoDigits(0), "00");
    EXPECT_EQ(foundations::TwoDigits(7), "07");
    EXPECT_EQ(foundations::TwoDigits(59), "59");
    EXPECT_EQ(foundations::TwoDigits(2026), "2026");
    EXPECT_EQ(foundations::TwoDigits(-5), "-5");
}

// What the readers and writers give does not depend on the process locale, whatever it is
// (the comma-locale run of this program sets one that writes "2,5").
TEST(Numbers, SameUnderTheProcessLocale) {
    EXPECT_EQ(foundations::WholeNumber("12.5"), 12.5);
    EXPECT_EQ(foundations::LeadingNumber("2.5 coins"), 2.5);
    EXPECT_EQ(foundations::AmountText(2.5), "2.5");
    EXPECT_EQ(foundations::DecimalText(2.5, 2), "2.5");
    EXPECT_EQ(foundations::WholeNumber("1.5e1", NumberRules::kWritten), 15);
}

}  // namespace
