// The seats as the hands know them.
#include "cards/seats.h"

#include "app/client.h"

namespace cards {

std::uint8_t OwnSeatFlag(const app::Client& c) {
    return c.cards.custom[0].seat;
}

// The caller keeps seat within the range of custom.
std::uint8_t SeatFlag(const app::Client& c, int seat) {
    return c.cards.custom[static_cast<std::size_t>(seat)].seat;
}

const std::string& SeatAccount(const app::Client& c, int seat) {
    return c.cards.custom[static_cast<std::size_t>(seat)].name;
}

// Every seat is searched in order, the own one included; a shared account yields the first seat's
// flag, and an absent name yields none.
std::optional<std::uint8_t> SeatFlagOfAccount(const app::Client& c, const std::string& name) {
    for (const auto& seat : c.cards.custom)
        if (seat.name == name)
            return seat.seat;
    return std::nullopt;
}

void SetSeatFlag(app::Client& c, int seat, std::uint8_t flag) {
    c.cards.custom[static_cast<std::size_t>(seat)].seat = flag;
}

// The accounts are left as they are.
void ClearSeatFlags(app::Client& c) {
    for (auto& seat : c.cards.custom) seat.seat = 0;
}

void SetSeatAccount(app::Client& c, int seat, const std::string& account) {
    c.cards.custom[static_cast<std::size_t>(seat)].name = account;
}

}  // namespace cards
