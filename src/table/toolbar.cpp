// The toolbar: the nine buttons of the bottom bar and their hover pictures.
#include "app/client.h"
#include "cards/card.h"
#include "cards/countdowns.h"
#include "cards/seats.h"
#include "chat/windows.h"
#include "economy/prizes.h"
#include "economy/props.h"
#include "economy/stakes.h"
#include "foundations/frame.h"
#include "foundations/helpers.h"
#include "foundations/pictures.h"
#include "media/settings_window.h"
#include "protocol/link_queries.h"
#include "protocol/rings.h"
#include "result/board_windows.h"
#include "result/result.h"
#include "table/around.h"
#include "table/main_window.h"
#include "table/table_controls.h"

namespace table {

namespace {

constexpr double kTwips = 15;

// Runs only while the props plug-in is loaded. The sound, score board, hero list and exit buttons
// each report bank state 2 to it.
void tellBankState(app::Client& c) {
    if (economy::PropsLoaded(c))
        economy::setbankstate(c, 2);
}

// Button 0: the typed line goes out as a chat frame (while in the room).
void sendChatLine(app::Client& c) {
    // Outside the room no frame is built and the typed text stays in the box.
    if (!protocol::InRoom(c))
        return;
    auto& f = c.MainForm();
    chat::State& chat = c.chat;
    foundations::FrameBuilder b;
    b.command(19).byte(6, cards::OwnSeatFlag(c));
    // The text is copied and the box emptied before ToolbarChatLine decides, so a line that is not
    // sent is still cleared from the box.
    const std::string typed = f.Chat.Text;
    f.Chat.setText("");
    const ChatLine line = ToolbarChatLine(typed, chat.g_WhisperName, chat.g_WhisperSeat,
                                          c.foundations.Detail[0].username);
    if (!line.send)
        return;
    chat.g_ChatText = line.text;
    // Target 0 leaves byte 11 unset, so the frame (command 19, own seat flag in byte 6) carries no
    // addressee.
    if (line.target != 0)
        b.byte(11, static_cast<std::uint8_t>(line.target));
    // The whisper name serves one sent line only.
    chat.g_WhisperName.clear();
    f.Chat.setText("");
    foundations::Frame frame = b.frame();
    protocol::SendCommand(c, frame);
}

// Button 2: ready for the next hand, or, after a dismissed forced-leave notice, leave.
void ready(app::Client& c) {
    State& t = c.table;
    HideWindow(c, BossWindow::Hero);
    HideWindow(c, BossWindow::Score);
    // After a dismissed forced-leave notice, this button leaves the table instead of readying, and
    // the ready steps below are skipped.
    if (t.g_bOtherExitCancel) {
        LeaveAfterDismissedNotice(c);
        return;
    }
    t.g_bNoClickYet = false;
    // A nonzero pressed state makes every further click do nothing while the state stays set.
    if (t.AnNiuState[2])
        return;
    auto& f = c.MainForm();
    // Picture 6 marks the pressed button; ResetReadyButton puts picture 4 back.
    ShowToolbarPicture(c, 2, 6);
    f.OK[0].Visible = true;
    f.Pic1.bringToFront(f.OK[0]);
    cards::StopReadyCountdown(c);
    f.Time_Img.Visible = false;
    f.Number.Visible = false;
    t.AnNiuState[2] = 1;
    result::DropContinuePrompt(c);
    // The table and cards are reset only on the first ready after g_bReady was false.
    if (!t.g_bReady) {
        ResetTable(c);
        cards::ClearCards(c);
        t.g_bReady = true;
    }
    // When the stake was already applied, this ready skips it and clears the flag, so the next
    // ready applies it.
    if (!c.economy.g_bStakeApplied)
        economy::ApplyStake(c, true);
    else
        c.economy.g_bStakeApplied = false;
    economy::ShowJadeNum(c);
    // Captions start only when an offer and its animation are both flagged. StartShuffleCaptions
    // clears the offer, so they start once per offer.
    if (t.g_bShuffleOffer && t.g_bShuffleAni)
        StartShuffleCaptions(c);
}

// Button 3: the sound settings window.
void soundSettings(app::Client& c) {
    tellBankState(c);
    media::ToggleSoundSettings(c);
}

// Button 5: the score board of the last hand, reloaded from the history file.
void scoreBoard(app::Client& c) {
    auto& s = c.Score();
    if (s.Visible) {
        s.Hide();
    } else {
        State& t = c.table;
        s.setWindowState(ui::WindowState::Normal);
        // Before any hand (g_JuNum below 1), every seat's name gets the colour for no entry.
        if (t.g_JuNum < 1) {
            for (int i = 0; i < 4; ++i)
                result::SetScoreNameColor(c, i, ScoreNameColor(std::nullopt));
        } else {
            // The hand number is capped for the 16-bit record number, so 40000 becomes 32767.
            // Grades are read at g_JuNum - 1, so hand 3 reads entry 2.
            const auto hand = static_cast<std::int16_t>(std::min<std::int32_t>(t.g_JuNum, 32767));
            result::LoadRoundRecord(c, hand);
            for (int i = 0; i < 4; ++i) {
                std::optional<std::string> entry;
                if (std::string grade; result::HeroGradeEntry(c, i, t.g_JuNum - 1, grade))
                    entry = grade;
                result::SetScoreNameColor(c, i, ScoreNameColor(entry));
            }
        }
        result::ShowScoreCentred(c);
    }
    tellBankState(c);
}

// Button 6: the hero list.
void heroList(app::Client& c) {
    HideWindow(c, BossWindow::Score);
    result::ToggleHeroList(c);
    tellBankState(c);
}

// Button 8: the exit confirmation, with the warning that applies.
void exitWindow(app::Client& c) {
    tellBankState(c);
    State& t = c.table;
    auto& f = c.frmExit();
    f.Label2.Visible = false;
    f.Label1.Visible = true;
    f.Label2.Caption = kPlayingWarning;
    f.Label1.Caption = kExitQuestion;
    // Both labels are reset before the window is either hidden or shown.
    if (f.Visible) {
        f.Hide();
    } else {
        foundations::CentreOverMainWindow(c, f);
        ShowExitWarning(
            c, f,
            ToolbarExitWarning(t.g_bPlaying, t.g_bSpectator, t.g_LevelState, t.g_bNotYetLevel),
            true);
        f.Show();
    }
    auto& main = c.MainForm();
    // In either branch the window is kept on top and placed centred over the main window's
    // position with Pic1's size. This placement is the one that remains after
    // CentreOverMainWindow.
    f.TopMost = true;
    const CardPlace place =
        CentredOver({main.Left, main.Top, main.Pic1.Width, main.Pic1.Height}, f.Width, f.Height);
    f.Left = place.left;
    f.Top = place.top;
}

}  // namespace

void AnNiu_Click(app::Client& c, int index) {
    switch (index) {
        case 0:
            sendChatLine(c);
            break;
        case 1:
            // The flag passed is true when the vertical scale is below 1.
            chat::ToggleTalkWindow(c, c.foundations.g_ScaleY < 1.0);
            break;
        case 2:
            ready(c);
            break;
        case 3:
            soundSettings(c);
            break;
        case 4:
            // Button 4 acts as a press of F1, then minimises the main window and hides five
            // windows.
            Form_KeyDown(c, kKeyF1, 0);
            c.MainForm().setWindowState(ui::WindowState::Minimized);
            for (BossWindow w : {BossWindow::Hero, BossWindow::Score, BossWindow::Talk,
                                 BossWindow::VosSet, BossWindow::huifu})
                HideWindow(c, w);
            break;
        case 5:
            scoreBoard(c);
            break;
        case 6:
            heroList(c);
            break;
        case 7: {
            auto& rules = c.rule();
            if (rules.Visible)
                rules.Hide();
            else
                rules.Show();
            break;
        }
        case 8:
            exitWindow(c);
            break;
        // Indexes outside 0..8 do nothing.
        default:
            break;
    }
}

void AnNiu_MouseMove(app::Client& c, int index) {
    State& t = c.table;
    // The hover picture loads only on the first move over a button; while its AnNiuHover flag
    // stays 1, further moves do nothing.
    if (index < 0 || index > 8 || t.AnNiuHover[static_cast<std::size_t>(index)])
        return;
    t.AnNiuHover[static_cast<std::size_t>(index)] = 1;
    ShowToolbarPicture(c, index, ToolbarHoverPicture(index, t.g_JuNum, t.g_bNoClickYet));
}

void StartShuffleCaptions(app::Client& c) {
    State& t = c.table;
    auto& f = c.MainForm();
    f.ImgShuffle.Visible = true;
    f.LblShuffle.Visible = true;
    f.Pic1.bringToFront(f.ImgShuffle);
    f.Pic1.bringToFront(f.LblShuffle);
    // Each tick of TimerShuffle_Timer, at interval 300, advances the caption.
    f.TimerShuffle.setInterval(300);
    f.TimerShuffle.setEnabled(true);
    // The seat-change page shows only when there is a page to show.
    if (!t.g_ShuffleUrl.empty()) {
        f.WebBrowser2.Navigate(t.g_ShuffleUrl);
        f.Pic1.bringToFront(f.WebBrowser2);
        f.WebBrowser2.Visible = true;
    }
    // Index 0 with caption 0 already shown means the first tick shows caption 0 again and then
    // moves on to 1.
    t.g_ShuffleIndex = 0;
    f.LblShuffle.Caption = t.ShuffleText[0];
    t.g_bShuffleOffer = false;
}

}  // namespace table
