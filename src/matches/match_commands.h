// The branches of the match command decoder, one per server command (each in the file named
// after it), and the steps they share.
#pragma once

#include <cstdint>
#include <string>

#include "app/client_fwd.h"
#include "foundations/frame.h"
#include "matches/state.h"
#include "matches/text_util.h"

namespace matches {

using foundations::Frame;

void DecodeSignUp(app::Client& c, const Frame& frame);        // 72
void DecodeCancelSignUp(app::Client& c, const Frame& frame);  // 73
void DecodeMyMatchList(app::Client& c, const Frame& frame);   // 74
void DecodeMatchState(app::Client& c, const Frame& frame);    // 75
void DecodeMatchScore(app::Client& c, const Frame& frame);    // 77
void DecodeMatchFinal(app::Client& c, const Frame& frame);    // 78
void DecodeMatchRanking(app::Client& c, const Frame& frame);  // 79
void DecodeMatchConfig(app::Client& c, const Frame& frame);   // 80
void DecodeTimeSync(app::Client& c, const Frame& frame);      // 81
void DecodeMatchList(app::Client& c, const Frame& frame);     // 82
void DecodeNextRound(app::Client& c, const Frame& frame);     // 83
void DecodeMyItemList(app::Client& c, const Frame& frame);    // 85
void DecodeItemChanged(app::Client& c, const Frame& frame);   // 86
void DecodeMatchCount(app::Client& c, const Frame& frame);    // 87
void DecodeMatchRefresh(app::Client& c, const Frame& frame);  // 88
void DecodeChampion(app::Client& c, const Frame& frame);      // 89
void DecodeMatchParam(app::Client& c, const Frame& frame);    // 90
void DecodeOwnCoins(app::Client& c, const Frame& frame);      // 91
void DecodeSeatCoins(app::Client& c, const Frame& frame);     // 92
void DecodeMarquee(app::Client& c, const Frame& frame);       // 93
void DecodePrizeInfo(app::Client& c, const Frame& frame);     // 95

// Matches are available while the configuration is loaded or being fetched; the list is
// ready once it was built and its buttons shown.
inline bool MatchesAvailable(const State& m) {
    return m.g_bMatchDownload || m.g_bMatchOn;
}
inline bool ListReady(const State& m) {
    return m.g_bMatchOn && m.g_bMatchListReady;
}

// The opening the decoders of one match's frames share: the index of match `id` in the current
// list, 0 when the list does not hold it. With `ready` given, a frame that comes while `ready`
// is false switches matches off and finds nothing.
std::int16_t FrameMatchIndex(app::Client& c, std::int32_t id,
                             bool (*ready)(const State&) = nullptr);
// The record's next round becomes its current one, not joined and not started, with its prizes
// worked out afresh; `seconds` is the round's absolute start (0 when unknown).
void MakeNextRoundCurrent(State& m, CurMatchRec& r, std::int64_t seconds);

// The match buttons hidden and disabled.
void HideMatchButtons(app::Client& c);
// Matches off: the flags cleared and the buttons hidden.
void MatchSwitchOff(app::Client& c);
// The ranking button shown, enabled and in front, when it is hidden.
void ShowRankButton(app::Client& c);
// The ranking button shown, enabled and in front, whatever it showed.
void RaiseRankButton(app::Client& c);

// The match panel's detail kept on the match it showed: without `rebuild` it is shown again
// when it shows match `id`; with `rebuild` the list page is redrawn first and the detail goes
// back to its match, or to the first row when that is gone.
void RefreshShownDetail(app::Client& c, std::int32_t id, bool rebuild);
// The match panel is open with a list on it.
bool MatchPanelOpen(app::Client& c);
// The numeric value of a tag, truncated and held within the 16-bit range (0 when it is none).
std::int16_t TagNumber(const std::string& tag);

// Files an own round (command 74) as the record's current round or as its next one: the
// earlier of the two by time of day is the current one. `seconds` is the round's absolute start
// (0 when unknown); it goes with the text when the round becomes the current one.
void PlaceOwnRound(CurMatchRec& r, const std::string& start, std::int64_t seconds);

// The ranking panel's place, score and gap lines for record `r`.
void ShowRankSummary(app::Client& c, const CurMatchRec& r, double score);
// The prize of the rank label that holds the record's place; empty when none does.
std::string FindRankPrize(const CurMatchRec& r);
// Prize lines of one empty column.
inline PrizeTable EmptyPrizeTable() {
    PrizeTable t;
    for (auto& row : t) row.assign(1, std::string());
    return t;
}

}  // namespace matches
