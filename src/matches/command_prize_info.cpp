// Command 95: prize-pool news: the pool's amount, system messages, coloured broadcasts, the
// player's own prize and the wealth odds.
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "app/client.h"
#include "foundations/sysmsg.h"
#include "matches/match_commands.h"
#include "matches/match_frame.h"

namespace matches {

namespace {

struct PrizeInfoFrame {
    std::int16_t type = 0;
    std::string text;
    ui::Color colour = 0;  // type 6 only
};

std::optional<PrizeInfoFrame> ReadPrizeInfo(const Frame& frame) {
    MatchReader r(frame);
    PrizeInfoFrame s;
    s.type = r.le16Signed(16);
    s.text = r.text(s.type == 7 || s.type == 8 ? 19 : 18, 255);
    s.colour = ui::rgb(r.byte(9), r.byte(10), r.byte(11));
    if (!r.ok())
        return std::nullopt;
    return s;
}

// A decimal number; a text that is not one reads as 0.
double NumberOf(const std::string& text) {
    const std::size_t a = text.find_first_not_of(' ');
    if (a == std::string::npos)
        return 0;
    const std::size_t b = text.find_last_not_of(' ');
    const std::string t = text.substr(a, b - a + 1);
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    if (end != t.c_str() + t.size() || !std::isfinite(v))
        return 0;
    return v;
}

std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(sep, from)) != std::string::npos; from = at + 1)
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
    for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += with.size())
        text.replace(at, what.size(), with);
    return text;
}

void PoolAmount(app::Client& c, const std::string& text) {
    auto& e = c.economy;
    const double amount = NumberOf(text);
    if (e.g_PrizePool > 0 && e.g_PrizePool != amount) {
        // The digits roll to the new amount.
        e.g_PrizePool = amount;
        e.g_PoolAniTime = 0;
        e.g_PoolAniState = 0;
        e.g_PoolAniDigit = 0;
        e.g_bPoolAni = true;
        return;
    }
    e.g_bPoolAni = false;
    e.g_PrizePool = amount;
    if (c.matches.hooks.RefreshPrizePool)
        c.matches.hooks.RefreshPrizePool(c);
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

void OwnPrize(app::Client& c, const std::string& text) {
    const std::vector<std::string> parts = Split(text, ';');
    if (parts.size() < 4)
        return;
    auto& e = c.economy;
    const double prize = NumberOf(parts[1]);
    e.g_MyPrize = prize < 1000 ? 0 : prize;
    e.g_JadeAmount = parts[3];
    if (NumberOf(parts[3]) > 0 && c.matches.hooks.ShowJadePrize)
        c.matches.hooks.ShowJadePrize(c);
    if (e.g_MyPrize > 0)
        e.g_bJadePrize = true;
    else
        e.g_bPoolAni = false;
}

}  // namespace

void DecodePrizeInfo(app::Client& c, const Frame& frame) {
    const auto s = ReadPrizeInfo(frame);
    if (!s)
        return;
    switch (s->type) {
        case 1:
            PoolAmount(c, s->text);
            break;
        case 5:
            foundations::ShowSysMsg(c, ReplaceAll(s->text, "XX游戏XX", "Ravolt"));
            break;
        case 6:
            Broadcast(c, s->text, s->colour);
            break;
        case 7:
            OwnPrize(c, s->text);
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
