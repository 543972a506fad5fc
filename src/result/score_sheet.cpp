/*
 * Builds the score board's text from a hand result. Each seat's sheet gets a five-line header,
 * then the props plug-in's lines padded to equal length, then each record's points, role, wealth
 * and totals, with the final-score line in list 4 + seat. BuildScoreSheet works on its own copy of
 * the seats' coins and changes it record by record, so a later record of the same seat sees the
 * earlier one's result. The smaller functions convert seat flags, numbers, colours, levels and
 * kitty cards for the board and the hero list.
 */
#include "result/score_sheet.h"

#include <algorithm>
#include <cmath>

#include "foundations/helpers.h"
#include "platform/gbk.h"
#include "rules/card.h"

namespace result {

namespace {

using Lines = std::vector<std::string>;

const std::string kSheetRule = " -------------------  ";     // one blank, 19 hyphens, two blanks
const std::string kHeaderRule = "------------------------";  // 24 hyphens
const std::string kPointsRule = "----------------------";    // 22 hyphens
const std::string kWinnerRule = "-----------------------";   // 23 hyphens
const std::string kLoserRule = "------------------------";   // 24 hyphens

std::string number(int v) {
    return std::to_string(v);
}

void addHeader(Lines& sheet, double coins, std::uint32_t baseCoins) {
    sheet.push_back("   初始：" + AmountText(coins));
    sheet.push_back(kSheetRule);
    sheet.push_back("");
    sheet.push_back("房间底金：" + std::to_string(baseCoins) + "金币");
    sheet.push_back(kHeaderRule);
}

void addEmpty(Lines& sheet, int n) {
    for (int i = 0; i < n; ++i) sheet.push_back("");
}

// The plug-in's text of a seat: each part without its colour digits, then an empty line.
// Returns the number of lines written; the last valid colour of the parts colours the sheet.
int addPropLines(Lines& sheet, Colour& colour, const std::string& text) {
    int lines = 0;
    for (const std::string& part : foundations::splitOn(text, '|')) {
        if (auto c = PartColour(part))
            colour = *c;
        const std::size_t chars = platform::charCount(part);
        // The last eight characters hold the colour digits and are cut off. They are counted with
        // platform::charCount, not in bytes. A part of fewer than eight characters is kept whole.
        sheet.push_back(chars >= 8 ? platform::leftChars(part, chars - 8) : part);
        ++lines;
    }
    sheet.push_back("");
    // The count includes the trailing blank line, so two parts report 3.
    return lines + 1;
}

}  // namespace

int RelativeSeat(std::uint8_t seatFlag, std::uint8_t ownSeatFlag) {
    const int d = foundations::GetLog2(seatFlag) - foundations::GetLog2(ownSeatFlag);
    // The remainder is lifted into 0..3 even when the difference is negative: -2 gives ((-2 % 4) +
    // 4) % 4 = 2.
    return ((d % 4) + 4) % 4;
}

std::optional<double> ParseNumber(std::string_view text) {
    return foundations::WholeNumber(text, foundations::NumberRules::kStrict);
}

Colour ScoreNameColor(const std::optional<std::string>& gradeEntry) {
    if (!gradeEntry)
        return kYellow;
    std::string_view entry = *gradeEntry;
    // Only leading white space is removed here. An all-blank entry becomes empty, because the npos
    // from find_first_not_of is capped at the size. ParseNumber rejects an empty entry, so such a
    // seat is yellow.
    entry.remove_prefix(std::min(entry.find_first_not_of(" \t\n\v\f\r"), entry.size()));
    const auto v = ParseNumber(entry);
    return v && *v > 0 ? kRed : kYellow;
}

double RoundHalfEven(double v) {
    // The default rounding mode rounds halves to even.
    return std::nearbyint(v);
}

std::optional<Colour> PartColour(std::string_view part) {
    const std::size_t chars = platform::charCount(part);
    // A part of more than eight characters is cut to its last eight code points before parsing; a
    // shorter part is parsed whole.
    const std::string tail =
        chars > 8 ? platform::fromCodePoints(platform::toCodePoints(part).substr(chars - 8))
                  : std::string(part);
    const auto v = ParseNumber(tail);
    // The range is checked before the cast, so the cast never sees a negative value or one above
    // three colour bytes.
    if (!v || *v < 0 || *v > 16777215)
        return std::nullopt;
    return static_cast<Colour>(RoundHalfEven(*v));
}

std::string LevelName(int level) {
    static const char* const digits[] = {"", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
    if (level < 1 || level > 40)
        return {};
    // For 10, tens is 1 and units 0, so only 十 is written and the result is 第十级. In the same way
    // 23 gives 二十三 and 40 gives 四十.
    const int tens = level / 10, units = level % 10;
    std::string name;
    if (tens > 1)
        name += digits[tens];
    if (tens > 0)
        name += "十";
    name += digits[units];
    return "第" + name + "级";
}

std::string HeroEntry(std::uint8_t result, double amount) {
    if (result == 1)
        return AmountText(amount);
    return amount == 0 ? "0" : "-" + AmountText(amount);
}

int KittyPictureCode(std::uint8_t face, std::uint8_t suitFlag) {
    if (face < 2 || face > 16)
        return 0;
    // The face is remapped as in rules::pictureCode, but the suit position comes from GetLog2.
    // With a GetLog2 of 1, face 2 gives 16 + 15 = 31.
    const int r = face == 2 ? 15 : face == 15 ? 16 : face == 16 ? 17 : face;
    const int code = 16 * foundations::GetLog2(suitFlag) + r;
    return rules::isValidPictureCode(code) ? code : 0;
}

ScoreSheet BuildScoreSheet(const HandResult& hand, const SheetContext& context) {
    ScoreSheet out;
    // This is a working copy of the coins. Each record changes it, and both the rebuilt headers
    // and coinAfter read it.
    std::array<double, 4> coins = context.coins;

    for (int s = 0; s < 4; ++s) addHeader(out.lists[s], coins[s], hand.baseCoins);

    std::array<int, 4> propLines{};
    std::array<double, 4> chip{};
    for (int s = 0; s < 4; ++s) {
        out.colours[s] = kBlack;
        if (context.propText[s].empty())
            continue;
        propLines[s] = addPropLines(out.lists[s], out.colours[s], context.propText[s]);
        chip[s] = context.propChip[s];
        out.hadPropText[s] = true;
    }
    const int most = *std::max_element(propLines.begin(), propLines.end());
    // Every sheet is padded to the longest plug-in block, so all four sheets start the records
    // with the same number of lines. For example, 3 lines at seat 0 and none elsewhere give seats
    // 1..3 three blanks each.
    for (int s = 0; s < 4; ++s) addEmpty(out.lists[s], most - propLines[s]);

    for (const HandRecord& rec : hand.records) {
        if (rec.role == 1 || rec.role == 2) {
            out.bankerSeat = RelativeSeat(rec.seatFlag, context.ownSeatFlag);
            break;
        }
    }
    // The first record with role 1 or 2 names the banker; without one, seat 0 stays. The partner
    // starts across from the banker, and role 2 and role 3 records below may move either seat.
    out.partnerSeat = (out.bankerSeat + 2) % 4;

    // The wealth multiplier: a text that is no number counts as none.
    const std::optional<double> odds = ParseNumber(context.wealthOdds);
    const double oddsWhole = odds ? RoundHalfEven(*odds) : 0;
    // A multiplier text of 2.5 divides by its rounded value 2, while the sheet still shows 2.5. A
    // text that does not parse gives 0: the subtotal is left out, but ×0 is still shown when
    // wealthRate is set.
    const std::string oddsText = odds ? context.wealthOdds : "0";

    for (std::size_t r = 0; r < hand.records.size(); ++r) {
        const HandRecord& rec = hand.records[r];
        const int s = RelativeSeat(rec.seatFlag, context.ownSeatFlag);
        Lines& sheet = out.lists[s];
        Lines& finalLine = out.lists[4 + s];
        // Discards every line written for this seat so far, including the plug-in lines, the
        // padding and the point lines pushed just above. It then rewrites only the header from the
        // current coins.
        auto rebuildRed = [&] {
            out.colours[s] = kRed;
            sheet.clear();
            addHeader(sheet, coins[s], hand.baseCoins);
        };

        sheet.push_back("面 上 分：" + number(rec.tablePoints));
        sheet.push_back("");
        sheet.push_back("底 牌 分：" + number(rec.kittyPoints));
        sheet.push_back("");
        sheet.push_back("扣底倍数：" + number(rec.kittyMultiplier));
        sheet.push_back("");
        sheet.push_back("总 得 分：" + number(rec.totalPoints));
        sheet.push_back("");

        switch (rec.role) {
            case 1:
                rebuildRed();
                sheet.push_back("本局庄家");
                addEmpty(sheet, 7);
                break;
            case 2:
                rebuildRed();
                out.bankerSeat = s;
                sheet.push_back("本局庄家");
                sheet.push_back(" ");
                sheet.push_back("下庄");
                addEmpty(sheet, 7);
                break;
            case 3:
                rebuildRed();
                out.partnerSeat = s;
                addEmpty(sheet, 8);
                break;
            case 4:
                // Only a next banker with no table points gets the red, rebuilt sheet; otherwise
                // the point lines stay and just the label is added.
                if (rec.tablePoints == 0) {
                    rebuildRed();
                    addEmpty(sheet, 7);
                }
                sheet.push_back("下局庄家");
                break;
            default:
                break;
        }

        sheet.push_back(kPointsRule);
        if (rec.failedThrows != 0) {
            sheet.push_back("甩牌失败：" + number(rec.failedThrows) + "次");
            sheet.push_back("");
        }

        const double a = rec.amount;
        const bool won = rec.result == 1;
        const bool lostSome = !won && a != 0;
        auto addWealth = [&](const std::string& subtotalPrefix) {
            if (oddsWhole != 0 && context.wealthRate != 0)
                sheet.push_back(subtotalPrefix + AmountText(RoundHalfEven(a / oddsWhole)) + "金币");
            if (context.wealthRate != 0)
                sheet.push_back("财富加倍 ×" + oddsText);
        };
        const std::string lostTotal = (lostSome ? "总分：- " : "总分： ") + AmountText(a) + "金币";
        if (won) {
            sheet.push_back("");
            sheet.push_back("本局升" + number(rec.level) + "级");
            sheet.push_back("");
            addWealth("小计:");
            sheet.push_back("");
            sheet.push_back("总分：" + AmountText(a) + "金币");
            sheet.push_back(kWinnerRule);
            if (s == 0)
                out.ownSeatWon = true;
        } else {
            addEmpty(sheet, 3);
            addWealth(lostSome ? "小计: - " : "小计:");
            sheet.push_back("");
            sheet.push_back(lostTotal);
            sheet.push_back(kLoserRule);
        }

        double x = a;
        if (won) {
            sheet.push_back("");
            sheet.push_back(hand.coinCap == 1 ? "金币封顶" : "");
            if (hand.mode == 0) {
                // A mode-0 winner's final amount is the second amount plus the cigarette score.
                // That score is nonzero only for seats that had plug-in text.
                x = rec.second + chip[s];
                sheet.push_back(context.dealText);
                sheet.push_back("");
                sheet.push_back("总分：" + AmountText(rec.second) + "金币");
                if (chip[s] > 0)
                    sheet.push_back("香烟得分：" + AmountText(chip[s]) + "金币");
            } else {
                sheet.push_back("总分：" + AmountText(a) + "金币");
            }
            finalLine.push_back("最终分：" + AmountText(x) + "金币");
        } else {
            addEmpty(sheet, hand.mode == 0 ? 3 : 1);
            sheet.push_back(lostTotal);
            finalLine.push_back((lostSome ? "最终分：- " : "最终分： ") + AmountText(a) + "金币");
        }

        if (rec.result == 1 || rec.result == 0) {
            // Only results 0 and 1 touch the coins. A loss subtracts x and the balance is floored
            // at 0, so 100 coins losing 300 leave 0.
            coins[s] += won ? x : -x;
            if (coins[s] < 0)
                coins[s] = 0;
        }
        // r indexes the four-slot records array, so a hand may carry at most four records.
        out.records[r] = {s, rec.result, rec.level, x, coins[s]};
    }
    return out;
}

}  // namespace result
