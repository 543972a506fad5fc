// Routines whose real work comes with the match panels, the configuration file and the match
// commands. Each does what its callers rely on and records its call for the tests.
#include "app/client.h"
#include "matches/matches.h"
#include "protocol/rings.h"

namespace matches {

namespace {

void record(app::Client& c, std::string_view call) {
    // Each routine here logs its name, and some add their argument, to the probe.
    c.svc.probe.record(call);
}

}  // namespace

void MsgDecode_47(app::Client& c, const foundations::Frame&) {
    record(c, "MsgDecode_47");
    // The command only turns off the keep-alive timer.
    c.MainForm().TimerKeepAlive.setEnabled(false);
}

void refreshLeftTime(app::Client&) {}

void HideMatchPanels(app::Client& c) {
    record(c, "HideMatchPanels");
}

// An empty match list: every room is a normal room.
void initMatchData(app::Client& c) {
    record(c, "initMatchData");
    // With AllMatchNum at 0, FindMatchIndex finds no id.
    c.matches.AllMatchNum = 0;
}

std::int16_t GetMatchType(app::Client&, std::int32_t) {
    // Every id is reported as type 1, which ShowMainFormByMatchType treats as a normal room.
    return 1;
}

void ShowMainFormByMatchType(app::Client& c) {
    auto& f = c.MainForm();
    // A type above 1 shows the four seats' score and rank labels and hides cash and level.
    // Otherwise the reverse holds, the prize panel shows and the match time is cleared. A seat
    // with no control is skipped.
    const bool match = c.matches.G_MatchType > 1;
    for (int i = 0; i < 4; ++i) {
        if (auto* l = f.lbl_score.get(i))
            l->Visible = match;
        if (auto* l = f.lbl_sort.get(i))
            l->Visible = match;
        if (auto* l = f.Cash.get(i))
            l->Visible = !match;
        if (auto* l = f.Level.get(i))
            l->Visible = !match;
    }
    if (!match) {
        f.Pic_prize.Visible = true;
        f.pic_matchinfo.Visible = false;
        f.lbl_matchtime.Caption.clear();
        f.lbl_matchtime.Visible = false;
    }
}

// This and the next two routines report failure after logging.
bool GetMatchFileName(app::Client& c) {
    record(c, "GetMatchFileName");
    return false;
}

bool checkMd5(app::Client& c) {
    record(c, "checkMd5");
    return false;
}

bool GetAllMatch(app::Client& c) {
    record(c, "GetAllMatch");
    return false;
}

void DownloadMatchFile(app::Client& c) {
    record(c, "DownloadMatchFile");
}

std::int16_t FindMatchIndex(const State& m, std::int32_t id) {
    // The scan is 1-based, so 0 is left free to mean not found; id 0 is never searched. For
    // example, id 7 at AllMatch[2] gives 2.
    for (std::int16_t i = 1; id != 0 && i <= m.AllMatchNum; ++i)
        if (m.AllMatch[static_cast<std::size_t>(i)].id == id)
            return i;
    return 0;
}

std::int16_t FindCurMatchIndex(const State& m, std::int32_t id) {
    for (std::int16_t i = 1; id != 0 && i <= m.CurMatchNum; ++i)
        if (m.CurMatch[static_cast<std::size_t>(i)].CId == id)
            return i;
    return 0;
}

std::string TimeNumToStr(app::Client&, std::int64_t t, bool) {
    // The seconds come back as plain digits, whatever the moment flag.
    return std::to_string(t);
}

void splitMatchInfo(State&) {}

bool InitMatchPrize(State&, std::int32_t, std::int32_t, const std::string&) {
    return false;
}

void initMatchUI(app::Client& c) {
    record(c, "initMatchUI");
}

bool InitCurMatchShow(app::Client& c, std::int16_t page) {
    record(c, "InitCurMatchShow " + std::to_string(page));
    return false;
}

bool ShowMatchDetail(app::Client& c, std::int16_t index) {
    record(c, "ShowMatchDetail " + std::to_string(index));
    return false;
}

bool DrawSortList(app::Client& c, ui::PictureBox&, const std::vector<RankRowRec>&, std::string&,
                  std::string&, std::string&, std::int16_t&) {
    record(c, "DrawSortList");
    return false;
}

void ZoomShowPic(app::Client& c, ui::PictureBox&, float, float, float, float, float, float) {
    record(c, "ZoomShowPic");
}

void SendMatchCmd(app::Client& c, foundations::Frame& frame) {
    // SendMatchCmd hands the frame straight to protocol::SendCommand.
    protocol::SendCommand(c, frame);
}

void SendSignUp(app::Client& c, std::int32_t id) {
    record(c, "SendSignUp " + std::to_string(id));
}

void SendGetSort(app::Client& c, std::int32_t id) {
    record(c, "SendGetSort " + std::to_string(id));
}

void SendGetServerTime(app::Client& c) {
    record(c, "SendGetServerTime");
}

}  // namespace matches
