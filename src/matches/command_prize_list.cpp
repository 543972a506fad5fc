// Command 94: the prize winners list, decoded by the economy.
#include "app/client.h"
#include "matches/match_commands.h"

namespace matches {

void DecodePrizeList(app::Client& c, const Frame& frame) {
    if (c.matches.hooks.MsgDecode_94)
        c.matches.hooks.MsgDecode_94(c, frame);
}

}  // namespace matches
