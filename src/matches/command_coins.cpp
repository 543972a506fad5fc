// Commands 91 and 92: a coin change of the own seat, with its message, and of another seat
// named by its user id. Both carry a sign and an unsigned 64-bit amount.
#include <cctype>

#include "app/client.h"
#include "foundations/sysmsg.h"
#include "matches/match_commands.h"
#include "matches/match_frame.h"

namespace matches {

namespace {

struct CoinFrame {
    double amount = 0;  // negative when the sign byte asks for a subtraction
    double magnitude = 0;
    std::string text;  // the message (91) or the seat's user id (92)
};

CoinFrame ReadCoins(const Frame& frame, std::size_t textLast) {
    MatchReader r(frame);
    CoinFrame s;
    const std::uint64_t raw = std::uint64_t{r.le32Unsigned(17)} | std::uint64_t{r.le32Unsigned(21)}
                                                                      << 32;
    s.magnitude = static_cast<double>(raw);
    s.amount = r.byte(16) == 0 ? s.magnitude : -s.magnitude;
    s.text = r.text(25, textLast);
    return s;
}

// Coins move by the amount and never go below 0; the seat's label shows them.
void ApplyCoins(app::Client& c, int seat, double amount) {
    double& coin = c.foundations.Detail[static_cast<std::size_t>(seat)].coin;
    coin += amount;
    if (coin < 0)
        coin = 0;
    if (auto* cash = c.MainForm().Cash.get(seat))
        cash->Caption = NumberText(coin) + "金币";
}

// Every "%d", in either case, replaced by the amount.
std::string WithAmount(const std::string& text, const std::string& amount) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == 'd' || text[i + 1] == 'D')) {
            out += amount;
            i += 2;
        } else {
            out += text[i++];
        }
    }
    return out;
}

}  // namespace

void DecodeOwnCoins(app::Client& c, const Frame& frame) {
    const CoinFrame s = ReadCoins(frame, 255);
    ApplyCoins(c, 0, s.amount);
    foundations::ShowSysMsg(c, WithAmount(s.text, NumberText(s.magnitude)));
}

void DecodeSeatCoins(app::Client& c, const Frame& frame) {
    const CoinFrame s = ReadCoins(frame, 41);
    for (int seat = 1; seat <= 3; ++seat) {
        if (c.foundations.Detail[static_cast<std::size_t>(seat)].uid == s.text) {
            ApplyCoins(c, seat, s.amount);
            return;
        }
    }
}

}  // namespace matches
