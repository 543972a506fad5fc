// The seats as the hands know them: each relative seat's account (0 the own seat) and seat
// flag (1, 2, 4 or 8; 0 while the own seat is not known). The table's seating sets them; the
// other subsystems read them here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/client_fwd.h"

namespace cards {

std::uint8_t OwnSeatFlag(const app::Client& c);
std::uint8_t SeatFlag(const app::Client& c, int seat);
const std::string& SeatAccount(const app::Client& c, int seat);
// The seat flag of the first seat whose account is the name.
std::optional<std::uint8_t> SeatFlagOfAccount(const app::Client& c, const std::string& name);

void SetSeatFlag(app::Client& c, int seat, std::uint8_t flag);
// Every seat's flag forgotten, the own one included (the match room seats the table anew).
void ClearSeatFlags(app::Client& c);
void SetSeatAccount(app::Client& c, int seat, const std::string& account);

}  // namespace cards
