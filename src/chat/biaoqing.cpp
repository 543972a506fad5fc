// The emoticon window: its pages, the send of an emoticon, and the button that opens it.
#include <algorithm>

#include "app/client.h"
#include "cards/seats.h"
#include "chat/biaoqing_form.h"
#include "chat/chat.h"
#include "chat/chat_text.h"
#include "chat/talk_form.h"
#include "foundations/pictures.h"
#include "foundations/sysmsg.h"
#include "media/gif_services.h"
#include "protocol/command_rec.h"

namespace chat {

namespace {

// Design positions are given in twips; dividing by 15 gives pixels, for example 4575 / 15 = 305.
constexpr double kTwips = 15.0;
// Three pages of eight cells make emoticons 1..24 reachable through paging.
constexpr int kPerPage = 8;
constexpr int kPages = 3;
constexpr double kLeastCoins = 1000;
// The minimum gap between two emoticon sends, in milliseconds.
constexpr std::int64_t kGapMs = 7000;

// Pictures of the page buttons.
enum {
    kPreviousNormal = 882,
    kPreviousHover = 884,
    kPreviousDisabled = 885,
    kNextNormal = 886,
    kNextHover = 888,
    kNextDisabled = 889,
};

// The emoticons' places on the page, in twips.
constexpr double kCellLeft[2][4] = {{0, 1100, 2200, 3300}, {0, 1100, 2205, 3300}};
constexpr double kCellTop[2] = {360, 1390};
constexpr double kCellSide = 975;

void gif(app::Client& c, int number, ui::Image& image) {
    foundations::LoadResGif(c, number, "GIF", image);
}

void showPage(app::Client& c, int page) {
    auto& w = c.frmBiaoqing();
    // All eight cells are cleared first, so a cell whose number exceeds kEmoticons stays blank on
    // the new page.
    for (int i = 0; i < kPerPage; ++i) w.ucAni_DBQ[i].setAnimatedGIF({});
    for (int i = 0; i < kPerPage; ++i) {
        // For example, page 2, index 3 gives emoticon 12.
        const int n = EmoticonNumber(page, i);
        if (n <= kEmoticons)
            w.ucAni_DBQ[i].LoadAnimatedGIF_Array(EmoticonBytes(c, n));
    }
    c.chat.g_BQPage = static_cast<std::int16_t>(page);
    w.Lbl_Dcp.Caption = std::to_string(page);
    // Each page button is enabled only when there is a page in its direction, and it gets the
    // normal or disabled picture to match.
    w.Cmd_Dpp.Enabled = page > 1;
    gif(c, page > 1 ? kPreviousNormal : kPreviousDisabled, w.Cmd_Dpp);
    w.Cmd_Dnp.Enabled = page < kPages;
    gif(c, page < kPages ? kNextNormal : kNextDisabled, w.Cmd_Dnp);
}

}  // namespace

BiaoqingForm::BiaoqingForm(ui::Desktop& desktop) : ui::Form(desktop, "frmBiaoqing") {
    Width = 319;
    Height = 180;
    BackColor = ui::rgb(44, 74, 124);

    add(Pic_dynamicBQ);
    Pic_dynamicBQ.Move(130 / kTwips, 240 / kTwips, 4575 / kTwips, 2415 / kTwips);
    Pic_dynamicBQ.BackColor = ui::rgb(192, 255, 255);
    Pic_dynamicBQ.add(Label_tishi);
    Label_tishi.Move(0, 0, 2655 / kTwips, 255 / kTwips);
    Label_tishi.BackStyle = 0;
    Label_tishi.Caption = "使用一次动态表情，扣除50金币";
    Pic_dynamicBQ.add(Cmd_Dpp);
    Cmd_Dpp.Move(3000 / kTwips, 0, 495 / kTwips, 255 / kTwips);
    Cmd_Dpp.MousePointer = 99;
    Pic_dynamicBQ.add(Lbl_Dcp);
    Lbl_Dcp.Move(3480 / kTwips, 0, 255 / kTwips, 255 / kTwips);
    Lbl_Dcp.BackStyle = 0;
    Lbl_Dcp.Align = ui::Alignment::Center;
    Pic_dynamicBQ.add(Cmd_Dnp);
    Cmd_Dnp.Move(3720 / kTwips, 0, 495 / kTwips, 255 / kTwips);
    Cmd_Dnp.MousePointer = 99;
    for (auto* tab : {&Img_dd, &Img_ds}) {
        Pic_dynamicBQ.add(*tab);
        tab->Visible = false;
    }
    // Only cell 0 of the animated array is laid out here; Form_Load loads and places all eight.
    auto& first = ucAni_DBQ[0];
    first.Move(kCellLeft[0][0] / kTwips, kCellTop[0] / kTwips, kCellSide / kTwips,
               kCellSide / kTwips);
    first.MousePointer = 99;

    // The still page lies below the window and stays hidden.
    add(Pic_staticBQ);
    Pic_staticBQ.Move(130 / kTwips, 3000 / kTwips, 4575 / kTwips, 2415 / kTwips);
    Pic_staticBQ.Visible = false;
    // Cells 1..59 are loaded to join cell 0, making 60 cells placed on a 12 by 5 grid with a
    // 24-pixel pitch. For example, i = 13 lands at (34, 48).
    for (int i = 1; i < 60; ++i) ucAni_SBQ.load(i);
    for (int i = 0; i < 60; ++i) {
        ucAni_SBQ[i].Move(10 + 24.0 * (i % 12), 24 + 24.0 * (i / 12), 22, 22);
        ucAni_SBQ[i].Visible = false;
    }
    Cmd_Spp.Caption = "上页";
    Cmd_Snp.Caption = "下页";
    for (auto* c : {&Cmd_Spp, &Cmd_Snp, &Lbl_Scp}) {
        Pic_staticBQ.add(*c);
        c->Enabled = false;
    }
    for (auto* tab : {&Img_ss, &Img_sd}) {
        Pic_staticBQ.add(*tab);
        tab->Visible = false;
    }
}

int EmoticonNumber(int page, int index) {
    // Numbers are 1-based: page 1, index 0 is 1, and page 3, index 7 is 24.
    return (page - 1) * kPerPage + index + 1;
}

bool CoinsAllowEmoticon(double coins) {
    // The comparison is strict, so exactly 1000 coins is not enough.
    return coins > kLeastCoins;
}

bool EmoticonGapOver(std::int64_t lastMs, std::int64_t nowMs) {
    // A lastMs of 0 or less means no emoticon has been sent yet, so the first send passes. For
    // example, last = 10000 and now = 16999 gives 6999, which is blocked.
    return lastMs <= 0 || nowMs - lastMs >= kGapMs;
}

void frmBiaoqing_Form_Load(app::Client& c) {
    auto& w = c.frmBiaoqing();
    w.Alpha = 200;
    foundations::LoadResGif(c, kPopupBackground, kChatDesignType, w);
    w.Pic_dynamicBQ.Move(130 / kTwips, 240 / kTwips, 4575 / kTwips, 2415 / kTwips);
    gif(c, kPreviousDisabled, w.Cmd_Dpp);
    // Tag "0" or "1" records whether the button currently shows its hover picture; the MouseMove
    // handlers read and flip it.
    w.Cmd_Dpp.Tag = "0";
    gif(c, kNextNormal, w.Cmd_Dnp);
    w.Cmd_Dnp.Tag = "0";
    media::attachGifControl(c, w.ucAni_DBQ[0]);
    for (int i = 0; i < kPerPage; ++i) {
        auto& cell = w.ucAni_DBQ.load(i);
        cell.Move(kCellLeft[i / 4][i % 4] / kTwips, kCellTop[i / 4] / kTwips, kCellSide / kTwips,
                  kCellSide / kTwips);
        cell.Visible = true;
        cell.LoadAnimatedGIF_Array(EmoticonBytes(c, i + 1));
    }
    // The window always opens on page 1, with the previous button disabled.
    c.chat.g_BQPage = 1;
    w.Lbl_Dcp.Caption = "1";
    w.Cmd_Dpp.Enabled = false;
}

void Cmd_Dnp_Click(app::Client& c) {
    if (!c.frmBiaoqing().Cmd_Dnp.Enabled)
        return;
    // Clicks on a disabled button are ignored, and the page is clamped to 1..3.
    showPage(c, std::min(c.chat.g_BQPage + 1, kPages));
}

void Cmd_Dpp_Click(app::Client& c) {
    if (!c.frmBiaoqing().Cmd_Dpp.Enabled)
        return;
    showPage(c, std::max(c.chat.g_BQPage - 1, 1));
}

void Cmd_Dpp_MouseMove(app::Client& c) {
    auto& button = c.frmBiaoqing().Cmd_Dpp;
    // The hover picture is loaded only on the first move over the button; Tag "1" stops it from
    // being reloaded on every move.
    if (button.Enabled && LeadingNumber(button.Tag) == 0) {
        button.Tag = "1";
        gif(c, kPreviousHover, button);
    }
}

void Cmd_Dnp_MouseMove(app::Client& c) {
    auto& button = c.frmBiaoqing().Cmd_Dnp;
    if (button.Enabled && LeadingNumber(button.Tag) == 0) {
        button.Tag = "1";
        gif(c, kNextHover, button);
    }
}

// Moving over the panel itself puts back the normal picture of any page button still in its hover
// state.
void Pic_dynamicBQ_MouseMove(app::Client& c) {
    auto& w = c.frmBiaoqing();
    if (w.Cmd_Dnp.Enabled && LeadingNumber(w.Cmd_Dnp.Tag) == 1) {
        w.Cmd_Dnp.Tag = "0";
        gif(c, kNextNormal, w.Cmd_Dnp);
    }
    if (w.Cmd_Dpp.Enabled && LeadingNumber(w.Cmd_Dpp.Tag) == 1) {
        w.Cmd_Dpp.Tag = "0";
        gif(c, kPreviousNormal, w.Cmd_Dpp);
    }
}

void Img_dd_Click(app::Client& c) {
    auto& w = c.frmBiaoqing();
    w.Pic_dynamicBQ.Visible = true;
    w.Pic_staticBQ.Visible = false;
    w.Img_dd.Enabled = false;
}

void ucAni_DBQ_Click(app::Client& c, int index) {
    if (!CoinsAllowEmoticon(c.foundations.Detail[0].coin)) {
        foundations::ShowSysMsg(c, "您的金币低于1000，不能发送表情!");
        return;
    }
    State& chat = c.chat;
    // The order matters here. A lack of coins shows a message, while a send inside the gap returns
    // silently.
    const std::int64_t now = c.runtime().nowMs();
    if (!EmoticonGapOver(chat.DBQ_click_time, now))
        return;
    // The time is stored before the emoticon number is checked, so an empty cell also starts the
    // gap.
    chat.DBQ_click_time = now;
    protocol::CommandRec rec;
    rec.cmd = 19;
    rec.seatFlag = cards::OwnSeatFlag(c);
    rec.param[0] = kChatEmoticon;
    const int n = EmoticonNumber(chat.g_BQPage, index);
    // An empty place of the last page sends nothing, yet the gap has started.
    if (n < 1 || n > kEmoticons)
        return;
    rec.param[3] = static_cast<std::int16_t>(n);
    // The sender queues nothing for an empty text: the emoticon carries a zero character.
    chat.g_ChatText = std::string(1, '\0');
    // The whisper target applies to this one send only: its name is cleared after its seat is put
    // in param 1.
    if (!chat.g_WhisperName.empty()) {
        rec.param[1] = chat.g_WhisperSeat;
        chat.g_WhisperName.clear();
    }
    // The own seat's emoticon is shown locally before the command is sent.
    PlaceSeatEmoticon(c, 0);
    ShowSeatEmoticon(c, 0, n);
    chat.DBQS_flag = true;
    chat.DBQS_Num = 0;
    protocol::SendCommandRec(c, rec);
    c.frmBiaoqing().Hide();
}

void imgword1_Click(app::Client& c) {
    if (auto* talk = c.Talk.ifLoaded(); talk && talk->Visible)
        talk->Hide();
    if (auto* phrases = c.huifu.ifLoaded(); phrases && phrases->Visible)
        phrases->Hide();
    auto& w = c.frmBiaoqing();
    // The button toggles the window: a second click hides it. The chat and quick-phrase windows
    // are put away first, if they are loaded and visible.
    if (w.Visible) {
        w.Hide();
        return;
    }
    w.Show();
    w.TopMost = true;
    const auto& main = c.MainForm();
    const auto& table = main.Pic1;
    // At scale 1.0 the window is placed by fractions of the table picture, and at other scales by
    // fractions of the main form. For example, with table Left 0 and Width 1000, Left becomes
    // main.Left + 300.
    if (c.foundations.g_ScaleX == 1.0) {
        w.Left = main.Left + table.Left + 0.3 * table.Width;
        w.Top = main.Top + table.Top + 0.62 * table.Height;
    } else {
        w.Left = main.Left + table.Left + 0.27 * main.Width;
        w.Top = main.Top + table.Top + 0.52 * main.Height;
    }
    w.Pic_dynamicBQ.Visible = true;
    gif(c, 768, w.Img_dd);
    w.Img_dd.Enabled = false;
}

void imgword1_MouseMove(app::Client& c) {
    auto& button = c.MainForm().imgword1;
    if (button.Enabled && LeadingNumber(button.Tag) == 0) {
        button.Tag = "1";
        gif(c, 784, button);
    }
}

void imgLocation_MouseMove(app::Client& c) {
    auto& f = c.MainForm();
    // Leaving for this area restores the bank picture and both word buttons' normal pictures, each
    // only if it is in its hover state.
    if (f.bBankHover) {
        f.bBankHover = false;
        gif(c, 450, f.Bank);
    }
    if (LeadingNumber(f.imgword1.Tag) == 1) {
        f.imgword1.Tag = "0";
        gif(c, 782, f.imgword1);
    }
    if (LeadingNumber(f.imgword2.Tag) == 1) {
        f.imgword2.Tag = "0";
        gif(c, 786, f.imgword2);
    }
}

}  // namespace chat
