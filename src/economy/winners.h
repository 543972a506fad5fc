// The lottery winners list: the prize-ranking panel, its request (command 94) and the merge of
// the server's winner records into the latest winners and the big prizes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/client_fwd.h"
#include "economy/records.h"
#include "foundations/frame.h"

namespace economy {

// A command 94 reply as read from its frame.
struct PrizeListFrame {
    bool stale = false;  // byte 17 was 255: the list is incomplete
    std::vector<PrizeWinnerRec> records;
};
// Reads a reply of kind 4; nullopt for any other kind. Records are read only while they lie
// wholly inside the frame; the first one that would run past it ends the list.
std::optional<PrizeListFrame> ReadPrizeList(const foundations::Frame& frame);
// A 24-byte name field: the characters that lie wholly within its first 22 bytes, and "..."
// when a further character begins inside the field.
std::string ShortNickName(const std::uint8_t* field, std::size_t size);
// A win time as "MM-DD hh:mm", seconds after 1970-01-01 08:00.
std::string WinTimeText(std::int64_t seconds);

// Merges one winner into the winners (slots 1..9) and the big prizes (slots 1..3).
void InsertPrizeInfo(app::Client& c, const PrizeWinnerRec& record);
// Draws the rows of the panel from the two tables.
bool DrawPrizeSort(app::Client& c);
// Queues command 94 asking for the winners newer than fromId (0: all).
void Send94(app::Client& c, std::int64_t fromId);

// The prize-ranking button and panel.
void bt_prizesort_Click(app::Client& c);
void bt_prizesort_MouseMove(app::Client& c);
void Pic_prizesort_KeyDown(app::Client& c, int keyCode);

}  // namespace economy
