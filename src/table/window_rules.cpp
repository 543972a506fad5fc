/*
 * Implements the table window's fixed rules as functions of their arguments. They cover the
 * boss-key rows per handler, the function-key filters, the Alt+C latch (whose state the caller
 * keeps between keys), the exit-warning priorities, the toolbar picture indices, the chat line,
 * the player card and the size-limited GBK rules text.
 */
#include "table/window_rules.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "foundations/helpers.h"
#include "foundations/numbers.h"
#include "platform/gbk.h"
#include "table/seat_rules.h"

namespace table {

namespace {

using W = BossWindow;

// The number a tag begins with, truncated; 0 when it begins with none; held within +-10^9.
long leadingWhole(const std::string& text) {
    // Clamping before the cast keeps the double within the range of long, so a huge number in a
    // tag cannot make the conversion undefined.
    const double v = foundations::LeadingNumber(text, foundations::NumberRules::kTyped);
    return static_cast<long>(std::clamp(v, -1e9, 1e9));
}

}  // namespace

// Each row is built once, on the first call, and returned by reference, so callers may keep it;
// Pic3 and Pic4 share one row.
const BossKeyRow& BossKeyFor(BossKeySource source) {
    static const BossKeyRow form{
        false,
        true,
        false,
        {},
        {W::Information, W::Talk, W::VosSet, W::frmExit, W::Hero, W::Score, W::huifu},
        true};
    static const BossKeyRow pictures{
        false,
        true,
        false,
        {},
        {W::Information, W::Talk, W::huifu, W::VosSet, W::frmExit, W::Hero, W::Score},
        false};
    static const BossKeyRow sysmsg{
        true,
        false,
        false,
        {W::Information, W::frmExit},
        {W::Talk, W::VosSet, W::Hero, W::Score, W::huifu, W::rule, W::frmBiaoqing},
        false};
    static const BossKeyRow chat{
        true,
        true,
        true,
        {},
        {W::Information, W::Talk, W::huifu, W::VosSet, W::frmExit, W::Hero, W::Score},
        true};
    static const BossKeyRow pic1{true,
                                 true,
                                 true,
                                 {W::Information, W::VosSet, W::frmExit},
                                 {W::Talk, W::huifu, W::Hero, W::Score, W::rule},
                                 false};
    static const BossKeyRow pic2{true,
                                 true,
                                 true,
                                 {W::Information, W::frmExit},
                                 {W::Talk, W::huifu, W::VosSet, W::Hero, W::Score},
                                 false};
    switch (source) {
        case BossKeySource::Form:
            return form;
        case BossKeySource::Pic3:
        case BossKeySource::Pic4:
            return pictures;
        case BossKeySource::Sysmsg:
            return sysmsg;
        case BossKeySource::Chat:
            return chat;
        case BossKeySource::Pic1:
            return pic1;
        case BossKeySource::Pic2:
            // Pic2, and any value outside the enumerators, leaves the switch and gets the pic2
            // row.
            break;
    }
    return pic2;
}

bool FormForwardsKey(int keyCode, bool chatFocus) {
    if (keyCode == kKeyF1)
        return true;
    // F2..F6 are 113..117; for example, F3 (114) passes only while chatFocus is false.
    return keyCode > kKeyF1 && keyCode <= kKeyF6 && !chatFocus;
}

bool ChatForwardsKey(int keyCode) {
    return keyCode >= kKeyF1 && keyCode <= kKeyF6;
}

// The marks outlive the call in the caller's array, so order does not matter: Alt then C, or C
// then Alt, fires, and a repeated key keeps its mark. Alt, X, C does not fire, because X clears
// both marks.
bool LatchAltC(std::array<std::int16_t, 2>& state, int keyCode) {
    if (keyCode == kKeyAlt) {
        state[0] = 1;
    } else if (keyCode == kKeyC) {
        state[1] = 1;
    } else {
        state = {0, 0};
    }
    if (state[0] == 1 && state[1] == 1) {
        state = {0, 0};
        return true;
    }
    return false;
}

std::string NotYetLevelWarning(std::int16_t target) {
    return "还没有打到" + std::to_string(target) + "级！退出将扣分！";
}

ExitWarning ToolbarExitWarning(bool playing, bool spectator, std::int16_t levelState,
                               bool notYetLevel) {
    if (playing && !spectator)
        return ExitWarning::Playing;
    if (levelState == 2 && notYetLevel)
        return ExitWarning::NotYetLevel;
    return ExitWarning::None;
}

ExitWarning EscExitWarning(bool startAni, bool playing, bool spectator, bool roundDone,
                           std::int32_t juNum, bool onTable) {
    // Checked in priority order: the start countdown first, then a hand in play, then an
    // unfinished round, which only counts on the table.
    if (startAni)
        return ExitWarning::StartSoon;
    if (playing && !spectator)
        return ExitWarning::Playing;
    if (onTable && !roundDone && juNum > 0)
        return ExitWarning::Unfinished;
    return ExitWarning::None;
}

int ToolbarNormalPicture(int index, std::int32_t juNum, bool noClickYet) {
    if (index < 0 || index > 8)
        return -1;
    if (index == 2)
        return juNum < 1 && noClickYet ? 4 : 6;
    // Each button owns a normal/hover pair, and button 2 owns two pairs (4 and 6), so later
    // buttons shift by two: index 0 gives 0, 1 gives 2, 3 gives 8 and 8 gives 18.
    return index < 2 ? 2 * index : 2 * index + 2;
}

int ToolbarHoverPicture(int index, std::int32_t juNum, bool noClickYet) {
    const int normal = ToolbarNormalPicture(index, juNum, noClickYet);
    return normal < 0 ? -1 : normal + 1;
}

ChatLine ToolbarChatLine(const std::string& typed, const std::string& whisperName,
                         std::int16_t whisperSeat, const std::string& ownName) {
    ChatLine line;
    if (typed.empty() || foundations::trimBlanks(typed) == whisperName)
        return line;
    line.send = true;
    // rfind at position 0 is a starts-with test; a line that does not begin with the prefix goes
    // out public, led by the own name.
    if (whisperName.empty() || typed.rfind(whisperName, 0) != 0) {
        line.text = ownName + "说道： " + typed;
        return line;
    }
    const std::string said = typed.substr(whisperName.size());
    line.target = whisperSeat;
    // With seat flag 0, the prefix minus its first character, as leftChars measures it, names the
    // addressee in the line sent to all.
    if (whisperSeat == 0) {
        const std::string addressee =
            whisperName.substr(platform::leftChars(whisperName, 1).size());
        line.text = ownName + addressee + said;
    } else {
        line.text = said;
    }
    return line;
}

std::string MemberLevelName(double memberLevel) {
    static const char* names[7] = {"非会员",   "初级会员", "高级会员", "白银会员",
                                   "黄金会员", "铂金会员", "钻石会员"};
    // This is an exact comparison, so only whole levels 0..6 have a name; 2.5 or 7 give an empty
    // name.
    for (int i = 0; i < 7; ++i)
        if (memberLevel == i)
            return names[i];
    return {};
}

std::string SexText(std::uint8_t sex) {
    return sex != 0 ? "男" : "女";
}

std::array<std::string, 9> PlayerCardValues(const DetailRec& d) {
    return {d.username,
            SexText(d.sex),
            d.area,
            AmountText(d.gameScore),
            MemberLevelName(d.memberLevel),
            std::to_string(d.logins),
            std::to_string(d.drops),
            std::to_string(d.wins),
            std::to_string(d.losses)};
}

CardPlace PlayerCardPlace(int seat, const ScreenRect& mainWindow, double pic1Left, double pic1Top,
                          double scaleX) {
    constexpr double kTwips = 15;
    CardPlace place;
    place.left = mainWindow.left + pic1Left;
    if (seat == 0) {
        place.top = mainWindow.top + pic1Top + (scaleX < 1.0 ? 0.3 : 0.42) * mainWindow.height;
        return place;
    }
    // The window's thirds are taken in twips, the product rounded before the whole division.
    const auto product =
        static_cast<long long>(std::nearbyint((seat - 1) * mainWindow.width * kTwips));
    // For example, seat 2 on an 800-pixel window: 1*800*15 = 12000 twips, /3 = 4000, /15 = 266.67
    // pixels right of Pic1; seat 3 gives 533.33. Integer division drops any remainder in twips.
    place.left += static_cast<double>(product / 3) / kTwips;
    place.top = mainWindow.top + pic1Top + 0.11 * mainWindow.height;
    return place;
}

std::string WealthTooltip(const std::string& caption) {
    return "财富加倍 ×" + caption;
}

CardPlace CentredOver(const ScreenRect& over, double width, double height) {
    // nearbyint follows the current rounding mode, by default to nearest with ties to even. For
    // example, a 100-wide window over a 300-wide one at left 100 lands at 200.
    return {std::nearbyint((over.width - width) / 2 + over.left),
            std::nearbyint((over.height - height) / 2 + over.top)};
}

AniStep NextAniStep(const std::string& tag) {
    AniStep step;
    // An empty or non-numeric tag reads as 0 and gives frame 1; tag 2 gives frame 3, which is not
    // shown.
    step.frame = static_cast<int>(leadingWhole(tag) + 1);
    step.show = step.frame >= 0 && step.frame <= 2;
    return step;
}

std::string RulesText(std::span<const std::uint8_t> gbk) {
    std::size_t end = 0;
    while (end < gbk.size()) {
        const bool lead = gbk[end] >= 0x81 && gbk[end] <= 0xFE && end + 1 < gbk.size();
        const std::size_t next = end + (lead ? 2 : 1);
        // The limit is checked against the end of the whole character, so a two-byte character
        // straddling 64 KB is left out, not split. A lead byte with no following byte counts as
        // one byte.
        if (next > kMaxRulesBytes)
            break;
        end = next;
    }
    return platform::fromGbk(std::string_view(reinterpret_cast<const char*>(gbk.data()), end));
}

}  // namespace table
