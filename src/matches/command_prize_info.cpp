// Command 95: prize-pool news: the pool's amount, system messages, coloured broadcasts, the
// player's own prize and the wealth odds.
#include <optional>
#include <vector>

#include "app/client.h"
#include "foundations/helpers.h"
#include "foundations/numbers.h"
#include "foundations/sysmsg.h"
#include "matches/match_commands.h"
#include "matches/match_frame.h"

namespace matches {

namespace {

// A number as the frame writes it (an exponent allowed), blanks around it allowed; anything
// else is not one. A value too small for a double is a number, 0; one too large for a double
// fits no amount and counts as none.
std::optional<double> NumberOf(const std::string& text) {
    return foundations::WholeNumber(text, foundations::NumberRules::kStrict);
}

struct PrizeInfoFrame {
    std::int16_t type = 0;
    std::string text;
    ui::Color colour = 0;  // type 6 only
    double amount = 0;     // type 1: the pool; type 7: the own prize (part 1)
    std::string jade;      // type 7: the jade amount (part 3), as sent
    double jadeValue = 0;  // and its value
};

// The frame, checked whole: a pool or prize text that is not a number, or a prize text of fewer
// than four parts, drops the frame before anything changes.
std::optional<PrizeInfoFrame> ReadPrizeInfo(const Frame& frame) {
    MatchReader r(frame);
    PrizeInfoFrame s;
    s.type = r.le16Signed(16);
    s.text = r.text(s.type == 7 || s.type == 8 ? 19 : 18, 255);
    s.colour = ui::rgb(r.byte(9), r.byte(10), r.byte(11));
    if (!r.ok())
        return std::nullopt;
    if (s.type == 1) {
        const auto amount = NumberOf(s.text);
        if (!amount)
            return std::nullopt;
        s.amount = *amount;
    } else if (s.type == 7) {
        const std::vector<std::string> parts = foundations::splitOn(s.text, ';');
        if (parts.size() < 4)
            return std::nullopt;
        const auto prize = NumberOf(parts[1]);
        const auto jade = NumberOf(parts[3]);
        if (!prize || !jade)
            return std::nullopt;
        s.amount = *prize;
        s.jade = parts[3];
        s.jadeValue = *jade;
    }
    return s;
}

std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
    for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += with.size())
        text.replace(at, what.size(), with);
    return text;
}

void Broadcast(app::Client& c, std::string text, ui::Color colour) {
    // Two "XX" markers: only what follows the second one is shown.
    const std::size_t p1 = text.find("XX");
    if (p1 != std::string::npos) {
        const std::size_t p2 = text.find("XX", p1 + 2);
        if (p2 != std::string::npos)
            text = text.substr(p2 + 2);
    }
    auto& line = c.MainForm().moveWord1;
    if (colour > 0)
        line.Add(text, colour);
    else
        line.Add(text);
    foundations::ShowSysMsg(c, text);
}

}  // namespace

void DecodePrizeInfo(app::Client& c, const Frame& frame) {
    const auto s = ReadPrizeInfo(frame);
    if (!s)
        return;
    switch (s->type) {
        case 1:
            if (c.matches.hooks.SetPrizePool)
                c.matches.hooks.SetPrizePool(c, s->amount);
            break;
        case 5:
            foundations::ShowSysMsg(c, ReplaceAll(s->text, "XX游戏XX", "Ravolt"));
            break;
        case 6:
            Broadcast(c, s->text, s->colour);
            break;
        case 7:
            if (c.matches.hooks.SetOwnPrize)
                c.matches.hooks.SetOwnPrize(c, s->amount, s->jade, s->jadeValue > 0);
            break;
        case 8:
            c.MainForm().lbwealth.Caption = s->text;
            c.economy.g_WealthOdds = s->text;
            break;
        default:
            foundations::ShowSysMsg(c, s->text);
            break;
    }
}

}  // namespace matches
