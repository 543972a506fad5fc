// Stand-ins for the foundations' waits, system-message line and picture loading, with their
// names; replaced by the real ones when the foundations land.
#pragma once

#include <string>

namespace app {
class Client;
}
namespace ui {
class Image;
}

namespace protocol::detail {

// Returns once the millisecond clock has advanced by `ms`, pumping events meanwhile.
void WaitMs(app::Client& c, int ms);
// Appends a system line to the chat history and the system-message lists.
void ShowSysMsg(app::Client& c, const std::string& text);
// Loads the numbered GIF picture into the image; false when it is not available.
bool LoadResGif(app::Client& c, const std::string& id, ui::Image& image);
// Picture numbers of the dialog buttons, as decimal text.
std::string DialogPicId(app::Client& c, int index);

}  // namespace protocol::detail
