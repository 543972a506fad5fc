/*
 * Sends a system message to the chat history and to the two-line strip under the table. ShowSysMsg
 * wraps the text into the history, then PutSysmsgLine cuts it to 45 characters for
 * PutSysmsgWholeLine, which shifts the strip.
 */
#include "foundations/sysmsg.h"

#include "app/client.h"
#include "foundations/helpers.h"
#include "platform/gbk.h"

namespace foundations {

void ShowSysMsg(app::Client& client, const std::string& text) {
    // Only spaces count as blanks here: a text of tabs is still shown.
    if (text.find_first_not_of(' ') == std::string::npos)
        return;

    ui::ListBox& history = client.Talk().Text1;
    AddWrappedText(history, text, 44);
    if (history.ListCount() >= 1)
        history.TopIndex = history.ListCount() - 1;
    PutSysmsgLine(client, text);
}

void PutSysmsgLine(app::Client& client, const std::string& text) {
    PutSysmsgWholeLine(client, platform::leftChars(text, 45));
}

void PutSysmsgWholeLine(app::Client& client, const std::string& line) {
    auto& strip = client.MainForm().Sysmsg;
    ui::ListBox& upper = strip[0];
    ui::ListBox& lower = strip[1];
    // Three lines A, B, C in turn give: upper A; then upper A, lower B; then upper B, lower C.
    if (lower.ListCount() > 0) {
        const std::string moved = lower.List(0);
        upper.Clear();
        upper.AddItem(moved);
        lower.Clear();
        lower.AddItem(line);
    } else if (upper.ListCount() > 0) {
        lower.Clear();
        lower.AddItem(line);
    } else {
        upper.Clear();
        upper.AddItem(line);
    }
}

}  // namespace foundations
