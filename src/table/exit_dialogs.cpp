// The exit confirmation and the forced-leave notice, and the way back to the lobby that both
// take. A leave sequence waits while events run; it runs once at a time, and it ends where the
// table was left by someone else meanwhile (the leave count moved): what comes after belongs
// to that leave.
#include "app/client.h"
#include "economy/props.h"
#include "foundations/helpers.h"
#include "foundations/pictures.h"
#include "protocol/leave.h"
#include "protocol/link_queries.h"
#include "protocol/lobby_link.h"
#include "protocol/login.h"
#include "result/hero_form.h"
#include "table/around.h"
#include "table/leave_reset.h"
#include "table/main_window.h"
#include "table/table_controls.h"

namespace table {

namespace {

// Marks a leave sequence as running for as long as it lives.
class LeaveRun {
  public:
    explicit LeaveRun(State& t) : t_(t) { t_.leavingTable = true; }
    ~LeaveRun() { t_.leavingTable = false; }
    LeaveRun(const LeaveRun&) = delete;
    LeaveRun& operator=(const LeaveRun&) = delete;

  private:
    State& t_;
};

void loadDialogButton(app::Client& c, int entry, ui::Image& button) {
    foundations::LoadPicIdGif(c, c.foundations.DialogPicId[static_cast<std::size_t>(entry)],
                              button);
}

}  // namespace

void BackToLobby(app::Client& c) {
    auto& main = c.MainForm();
    if (!foundations::trimBlanks(protocol::HallCaption(c)).empty())
        protocol::CheckLobbyWindow(c);
    main.setWindowState(ui::WindowState::Minimized);
    protocol::RestoreHall(c);
}

// --- The exit confirmation ---

void frmExit_Form_Load(app::Client& c, ExitForm& f) {
    f.Alpha = 200;
    foundations::LoadResGif(c, kExitBackground, kDesignType, f);
    f.pbCloseMe.Width = 65;
    f.pbCloseMe.Height = 30;
    loadDialogButton(c, 0, f.pbCloseMe);
    f.pbCancel.Width = 65;
    f.pbCancel.Height = 30;
    loadDialogButton(c, 2, f.pbCancel);
    f.Label2.Visible = c.table.g_bPlaying && !c.table.g_bSpectator;
}

void frmExit_Form_MouseDown(app::Client& c, int button) {
    if (button != ui::kLeftButton)
        return;
    if (ExitForm* f = c.frmExit.ifLoaded())
        f->requestDrag();
}

void frmExit_pbCancel_Click(app::Client& c) {
    c.frmExit.unload();
}

void frmExit_pbCloseMe_Click(app::Client& c) {
    State& t = c.table;
    if (t.leavingTable)
        return;
    LeaveRun run(t);
    const std::uint32_t generation = protocol::LeaveCount(c);
    auto leftMeanwhile = [&] { return protocol::LeaveCount(c) != generation; };

    t.g_LevelState = 0;
    t.g_bNotYetLevel = false;
    if (economy::PropsLoaded(c)) {
        economy::UpdataMyProp(c, false);
        foundations::Delay(c, 0.25f);
        if (leftMeanwhile())
            return;
    }
    t.g_bPlaying = false;
    protocol::TellServerLeaving(c);
    if (leftMeanwhile())
        return;
    t.g_HandCount = 0;
    // The reset unloads this window; nothing of it is touched from here on.
    if (!LeaveAndClearTable(c))
        return;
    result::ClearHeroTotals(c);
    BackToLobby(c);
    if (t.g_bStartAni) {
        StopStartAnimation(c);
        t.g_bStartAni = false;
    }
    c.frmExit.unload();
}

void ShowExitWarning(app::Client& c, ExitForm& f, ExitWarning warning, bool onTable) {
    switch (warning) {
        case ExitWarning::StartSoon:
            f.Label1.Visible = false;
            f.Label2.Visible = false;
            f.Label3.Caption = kStartSoonWarning;
            f.Label3.Visible = true;
            break;
        case ExitWarning::Playing:
            // The toolbar and the table set the caption; the second table box keeps it.
            if (onTable)
                f.Label2.Caption = kPlayingWarning;
            f.Label2.Visible = true;
            break;
        case ExitWarning::NotYetLevel:
            f.Label2.Caption = NotYetLevelWarning(c.table.g_LevelTarget);
            f.Label1.Caption = kExitQuestion;
            f.Label2.Visible = true;
            break;
        case ExitWarning::Unfinished:
            f.Label2.Caption = kUnfinishedWarning;
            f.Label2.Visible = true;
            break;
        case ExitWarning::None:
            break;
    }
}

// --- The forced-leave notice ---

void frmOtherExit_Form_Load(app::Client& c, OtherExitForm& f) {
    f.Alpha = 200;
    foundations::LoadResGif(c, kOtherExitBackground, kDesignType, f);
    loadDialogButton(c, 0, f.imgOK);
    loadDialogButton(c, 2, f.imgCancel);
    for (ui::Image* b : {&f.imgOK, &f.imgCancel}) {
        b->Width = 70;
        b->Height = 30;
    }
    result::ClearHeroTotals(c);
}

void frmOtherExit_imgOK_Click(app::Client& c) {
    State& t = c.table;
    if (t.leavingTable)
        return;
    LeaveRun run(t);
    // The reset unloads this window; nothing of it is touched from here on.
    if (!LeaveAndClearTable(c))
        return;
    t.g_HandCount = 0;
    result::ClearHeroTotals(c);
    c.frmOtherExit.unload();
    BackToLobby(c);
}

void frmOtherExit_imgCancel_Click(app::Client& c) {
    c.table.g_bOtherExitCancel = true;
    c.frmOtherExit.unload();
}

// The ready button after a dismissed notice: the table is left without a leave frame.
void LeaveAfterDismissedNotice(app::Client& c) {
    State& t = c.table;
    if (t.leavingTable)
        return;
    LeaveRun run(t);
    if (LeaveAndClearTable(c))
        BackToLobby(c);
}

}  // namespace table
