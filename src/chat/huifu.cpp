// The quick-phrase window: its list from chat.ini, the button that opens it and the send.
#include <algorithm>
#include <cmath>

#include "app/client.h"
#include "cards/seats.h"
#include "chat/chat_input.h"
#include "chat/chat_text.h"
#include "chat/huifu_form.h"
#include "foundations/ini_file.h"
#include "foundations/pictures.h"
#include "platform/files.h"
#include "protocol/command_rec.h"
#include "protocol/link_queries.h"

namespace chat {

namespace {

// The chat.ini section that holds num and the numbered phrase keys 1..num.
constexpr const char* kPhraseSection = "Phrase1";
constexpr int kMostPhrases = 255;

}  // namespace

HuifuForm::HuifuForm(ui::Desktop& desktop) : ui::Form(desktop, "huifu") {
    Width = 319;
    Height = 180;
    BackColor = ui::rgb(44, 74, 124);
    add(Label1);
    Label1.Move(8, 0, 305, 17);
    Label1.BackStyle = 0;
    Label1.MousePointer = 99;
    add(List1);
    List1.Move(8, 16, 305, 156);
    List1.Font.Name = "宋体";
    List1.Font.Size = 14.25;
    List1.BackColor = ui::rgb(192, 255, 255);
}

std::int16_t PhraseCount(const std::string& value) {
    // Examples: "2.5" gives 2, "3.7" gives 4, "-3" clamps to 0, "900" clamps to 255, and text with
    // no leading number gives 0.
    const double n = std::nearbyint(LeadingNumber(value));  // halves to the even neighbour
    return static_cast<std::int16_t>(std::clamp(n, 0.0, static_cast<double>(kMostPhrases)));
}

void huifu_Form_Load(app::Client& c) {
    auto& w = c.huifu();
    w.Hide();
    w.Alpha = 200;
    foundations::LoadResGif(c, kPopupBackground, kChatDesignType, w);
    const std::string path = platform::joinPath(platform::programFolder(), "\\chat.ini");
    if (platform::fileExists(path, platform::FileOrigin::Own)) {
        foundations::classIniFile file;
        file.INIFileName(path);
        // One reading of the file for all the phrases, each read only as far as it is kept.
        const foundations::IniSection ini = file.ReadIniSection(kPhraseSection);
        const int n = PhraseCount(ini.GetIniKey("num"));
        // Phrase k lands at list entry k - 1. The sent number and the receiver's lookup both rely
        // on this order.
        for (int i = 1; i <= n; ++i) w.List1.AddItem(ini.GetIniKey(std::to_string(i)));
    }
    w.List1.Visible = true;
    w.bringToFront(w.List1);
}

void huifu_Label1_Click(app::Client& c) {
    c.huifu().Hide();
}

// The phrase travels as its number, not as its text. param[3] is the list index plus one, and a
// receiver shows entry number - 1 of its own list.
void huifu_List1_DblClick(app::Client& c) {
    if (!protocol::InRoom(c))
        return;
    protocol::CommandRec rec;
    rec.cmd = 19;
    rec.seatFlag = cards::OwnSeatFlag(c);
    auto& w = c.huifu();
    ui::ListBox& list = w.List1;
    // An empty list sends nothing. The room check and the record set-up above have no effect by
    // then.
    if (list.ListCount() == 0)
        return;
    rec.param[0] = 1;
    rec.param[3] = static_cast<std::int16_t>(list.ListIndex + 1);
    const std::string phrase = list.List(list.ListIndex);

    State& chat = c.chat;
    auto& f = c.MainForm();
    const std::string box = f.Chat.Text;
    const std::string& ownName = c.foundations.Detail[0].username;
    // StartsWith is false for an empty g_WhisperName. So without a whisper prefix the phrase goes
    // as a public line with the own name in front.
    if (StartsWith(box, chat.g_WhisperName)) {
        chat.g_ChatText = phrase;
        rec.param[1] = chat.g_WhisperSeat;
        // Without a seated target everybody reads who was addressed.
        if (chat.g_WhisperSeat == 0)
            chat.g_ChatText = ownName + DropFirstChars(chat.g_WhisperName, 1) + phrase;
    } else {
        chat.g_ChatText = ownName + "说道： " + phrase;
    }
    // The box and the whisper are cleared whatever the box held, so a half-typed body is dropped.
    f.Chat.Text = "";
    chat.g_WhisperName.clear();
    protocol::SendCommandRec(c, rec);
    w.Hide();
    FocusChatBox(c);
}

// Hides the chat history window and the emoticon window first, so the phrase window never opens
// over them.
void imgword2_Click(app::Client& c) {
    if (auto* talk = c.Talk.ifLoaded(); talk && talk->Visible)
        talk->Hide();
    if (auto* faces = c.frmBiaoqing.ifLoaded(); faces && faces->Visible)
        faces->Hide();
    auto& w = c.huifu();
    if (w.Visible) {
        w.Hide();
        return;
    }
    w.TopMost = true;
    const auto& main = c.MainForm();
    const auto& table = main.Pic1;
    // At scale 1.0 the window sits at 30 % and 62 % of the table picture. Otherwise it sits at 22
    // % and 52 % of the main window, measured from the table's corner.
    if (c.foundations.g_ScaleX == 1.0) {
        w.Left = main.Left + table.Left + 0.3 * table.Width;
        w.Top = main.Top + table.Top + 0.62 * table.Height;
    } else {
        w.Left = main.Left + table.Left + 0.22 * main.Width;
        w.Top = main.Top + table.Top + 0.52 * main.Height;
    }
    w.List1.Visible = true;
    w.requestRaise();
    w.Show();
}

void imgword2_MouseMove(app::Client& c) {
    auto& button = c.MainForm().imgword2;
    // Tag "1" marks the hover picture as loaded. Further moves skip the reload while the Tag's
    // leading number is non-zero.
    if (button.Enabled && LeadingNumber(button.Tag) == 0) {
        button.Tag = "1";
        foundations::LoadResGif(c, 788, "GIF", button);
    }
}

}  // namespace chat
