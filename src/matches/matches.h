// Matches: the match commands, the match data and the main window's match panels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/client_fwd.h"
#include "foundations/frame.h"
#include "matches/state.h"

namespace ui {
class PictureBox;
}

namespace matches {

// Command 47: the match room's seats.
void MsgDecode_47(app::Client& c, const foundations::Frame& frame);
// The match-room seat command 47 reported for an account (the last when several), or none.
const MatchSeatRec* MatchSeatOf(const app::Client& c, const std::string& account);
// Commands 72 to 99: the match, item, coin and prize commands.
void MatchMsgDecode(app::Client& c, const foundations::Frame& frame);

// The main timer's refresh of the match panels' times and the server clock.
void refreshLeftTime(app::Client& c);
// Whether the match clock is stopped (no configuration, no server time, out of the room).
bool MatchClockAtRest(app::Client& c);
// The match buttons and panels hidden when the table is left.
void HideMatchPanels(app::Client& c);

// Start-up: the match tables, the room type of a match id, and the main window for it.
void initMatchData(app::Client& c);
std::int16_t GetMatchType(app::Client& c, std::int32_t id);
void ShowMainFormByMatchType(app::Client& c);

// The configuration file: its name from the address, its digest check, its load, and the
// lookups by id (0 when the id is not there).
bool GetMatchFileName(app::Client& c);
bool checkMd5(app::Client& c);
bool GetAllMatch(app::Client& c);
// Fetches MatchFileUrl (command 80 found the file missing or different); the body is stored
// under MatchFileName only when it matches Md5_Server, and then loaded.
void DownloadMatchFile(app::Client& c);
std::int16_t FindMatchIndex(const State& m, std::int32_t id);
std::int16_t FindCurMatchIndex(const State& m, std::int32_t id);

// Seconds as a moment ("hh:mm:ss", "MM-DD hh:mm:ss" outside normal rooms) with `moment`, or as
// a duration ("1天2小时3分4秒") without.
std::string TimeNumToStr(app::Client& c, std::int64_t t, bool moment);
// Rebuilds CurMatchShow from CurMatch: a copy per current round and one per finished round.
void splitMatchInfo(State& m);
// Fills the prize lines of the current match `id` for `count` players (0: its own count);
// false without change when the match, its start or its configuration does not fit.
bool InitMatchPrize(State& m, std::int32_t id, std::int32_t count, const std::string& startText);

// The match panels: their layout, the list page, the detail of one shown match, the ranking
// page, and the zoom that opens a panel.
void initMatchUI(app::Client& c);
bool InitCurMatchShow(app::Client& c, std::int16_t page);
bool ShowMatchDetail(app::Client& c, std::int16_t index);
bool DrawSortList(app::Client& c, ui::PictureBox& panel, const std::vector<RankRowRec>& rows,
                  std::string& pageNo, std::string& pageCount, std::string& pageText,
                  std::int16_t& startRow);
// Draws `rows` on the ranking panel from `startRow`, with the page buttons and the page line
// shown when they take more than one page and hidden otherwise.
void DrawRankingRows(app::Client& c, const std::vector<RankRowRec>& rows, std::int16_t startRow);
void ZoomShowPic(app::Client& c, ui::PictureBox& panel, float width, float height, float targetLeft,
                 float targetTop, float startLeft, float startTop);

// The match frames: every match and prize frame goes through SendMatchCmd, which stamps the
// echo bytes and queues it (a frame that does not fit the send ring is dropped).
void SendMatchCmd(app::Client& c, foundations::Frame& frame);
// The same, telling whether the frame was queued.
bool SendMatchFrame(app::Client& c, foundations::Frame& frame);
void SendSignUp(app::Client& c, std::int32_t id);
void SendGetSort(app::Client& c, std::int32_t id);
void SendGetServerTime(app::Client& c);

}  // namespace matches
