// The chat history window: the table's chat and system lines, floating over the table when the
// player opens it.
#pragma once

#include "app/client_fwd.h"
#include "ui/form.h"

namespace chat {

// The chat windows' own pictures: resources of the type "DESIGN".
inline constexpr const char* kChatDesignType = "DESIGN";
enum ChatDesignPicture {
    kTalkBackground = 67,   // the history window's 320 x 180 background
    kPopupBackground = 68,  // the 320 x 180 panel of the quick-phrase and emoticon windows
};

class Talk : public ui::Form {
  public:
    explicit Talk(ui::Desktop& desktop);
    ui::ListBox Text1{"Text1"};  // chat and system lines, newest last
    ui::Label Label1{"Label1"};  // the top strip: a click closes the window
};

// The window's load: translucent, with its background.
void Talk_Form_Load(app::Client& c);
void Talk_Label1_Click(app::Client& c);
// Alt and C pressed in turn in the list hide the window.
void Talk_Text1_KeyDown(app::Client& c, int keyCode, int shift);
// Shows the window beside the table, or hides it when it is shown.
void Lbchat_Click(app::Client& c);
// Shows the window topmost beside the table.
void ShowTalk(app::Client& c);

}  // namespace chat
