// Command 22 received: the server removes the own player from the table.
#include "app/client.h"
#include "economy/props.h"
#include "foundations/helpers.h"
#include "protocol/login.h"
#include "result/board_windows.h"
#include "result/hero_form.h"
#include "table/commands.h"
#include "table/leave_reset.h"
#include "table/main_window.h"
#include "table/table_controls.h"
#include "table/wire_text.h"

namespace table {

namespace {

constexpr int kNoticeMs = 5000;

struct KickOut {
    std::string text;  // the server's reason, shown as plain text
};

// The text runs from byte 16 up to its first zero byte or byte 215; a lead byte at 215 takes
// byte 216 as its trail.
KickOut readKickOut(const foundations::Frame& m) {
    return {DbcsText(m, 16, 216, true)};
}

}  // namespace

void DecodeKickOut(app::Client& c, const foundations::Frame& message) {
    const KickOut frame = readKickOut(message);
    State& t = c.table;
    t.g_bPlaying = false;
    t.g_DealsSinceSeated = 0;
    if (!t.g_bBossKey) {
        result::ShowHeroCentred(c);
    }

    economy::State& e = c.economy;
    if (e.g_PropResultState == 1)
        e.g_bPropExitPending = true;
    else if (e.g_PropState > 0)
        economy::ExitProp(c, 0);
    result::ClearHeroTotals(c);
    t.g_LevelState = 0;

    auto& notice = c.frmOtherExit();
    notice.Label1.Caption = frame.text;
    notice.TopMost = true;
    foundations::CentreOverMainWindow(c, notice);
    notice.Visible = true;

    // Events keep running while the notice is up; its buttons may leave the table meanwhile.
    foundations::WaitMs(c, kNoticeMs);

    t.g_HandCount = 0;
    result::ClearHeroTotals(c);
    c.MainForm().setWindowState(ui::WindowState::Minimized);
    protocol::RestoreHall(c);
    // The last step: nothing follows that another leave would own.
    static_cast<void>(LeaveAndClearTable(c));
}

}  // namespace table
