// The score sheet of a hand result, as pure text: what each list of the score board shows,
// the sheets' colours, the banker's side, and what each record brings its player.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundations/numbers.h"
#include "result/hand_result.h"

namespace result {

// Colours are blue x 65536 + green x 256 + red.
using Colour = std::uint32_t;
inline constexpr Colour kBlack = 0;
inline constexpr Colour kRed = 255;
inline constexpr Colour kYellow = 65535;
inline constexpr Colour kGreen = 65280;

// What the sheet reads besides the frame.
struct SheetContext {
    std::array<double, 4> coins{};  // each relative seat's coins before the hand
    std::uint8_t ownSeatFlag = 0;
    // The props plug-in's texts (parts separated by "|", each ending in an eight-digit
    // colour) and cigarette scores, by relative seat.
    std::array<std::string, 4> propText{};
    std::array<double, 4> propChip{};
    std::string dealText;    // shown on the winners' sheets in mode 0
    std::string wealthOdds;  // the wealth multiplier as text
    std::int32_t wealthRate = 0;
};

// What one record brings its player.
struct RecordOutcome {
    int seat = 0;  // relative seat
    std::uint8_t result = 0;
    std::uint8_t level = 0;
    double finalAmount = 0;
    double coinAfter = 0;  // the seat's coins once this record has counted
    bool operator==(const RecordOutcome&) const = default;
};

struct ScoreSheet {
    // State(0..3) the sheets, State(4..7) the final lines.
    std::array<std::vector<std::string>, 8> lists{};
    std::array<Colour, 4> colours{};  // of the sheets
    std::array<RecordOutcome, 4> records{};
    int bankerSeat = 0;
    int partnerSeat = 2;
    bool ownSeatWon = false;
    // Whether each seat had a plug-in text (and so took its cigarette score).
    std::array<bool, 4> hadPropText{};
};

ScoreSheet BuildScoreSheet(const HandResult& hand, const SheetContext& context);

// The relative seat of a seat flag as seen from the own seat flag: 0..3.
int RelativeSeat(std::uint8_t seatFlag, std::uint8_t ownSeatFlag);

// A floating-point amount as text: at most 15 significant digits, no grouping.
using foundations::AmountText;
// A decimal number written as text, blanks around it allowed; nullopt for anything else
// (an empty text, letters, "inf", hexadecimal, a number too large or too small for a double).
std::optional<double> ParseNumber(std::string_view text);
// The score board's name colour for a seat from its hero-list entry: red for a number above 0
// (white space in front of it allowed), yellow otherwise, also for an entry that is missing or
// no number.
Colour ScoreNameColor(const std::optional<std::string>& gradeEntry);
// The nearest whole number, ties to even.
double RoundHalfEven(double v);
// The colour that a plug-in part names in its last eight characters, when they are a number
// within 0..16777215.
std::optional<Colour> PartColour(std::string_view part);

// "第一级" .. "第四十级"; empty outside 1..40.
std::string LevelName(int level);
// The hero list's entry of a record: the amount won, or "-" and the amount lost ("0" for
// nothing lost).
std::string HeroEntry(std::uint8_t result, double amount);
// The card picture code of a kitty card, or 0 when the face and suit make no card.
int KittyPictureCode(std::uint8_t face, std::uint8_t suitFlag);

}  // namespace result
