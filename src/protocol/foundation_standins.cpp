/*
 * Waits by pumping events until a millisecond span has passed, and sends a system line to the chat
 * history and to both system-message lists.
 */
#include "protocol/foundation_standins.h"

#include "app/client.h"

namespace protocol::detail {

void WaitMs(app::Client& c, int ms) {
    platform::Runtime& rt = c.runtime();
    const std::int64_t start = rt.nowMs();
    while (rt.nowMs() - start < ms) rt.pump();
}

void ShowSysMsg(app::Client& c, const std::string& text) {
    c.Talk().Text1.AddItem(text);
    auto& form = c.MainForm();
    form.Sysmsg[0].AddItem(text);
    form.Sysmsg[1].AddItem(text);
}

bool LoadResGif(app::Client&, const std::string&, ui::Image&) {
    return false;
}

std::string DialogPicId(app::Client&, int index) {
    return std::to_string(index);
}

}  // namespace protocol::detail
