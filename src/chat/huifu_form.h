// The quick-phrase window: ready-made phrases from chat.ini; a double-click sends one.
#pragma once

#include <cstdint>
#include <string>

#include "app/client_fwd.h"
#include "ui/form.h"

namespace chat {

class HuifuForm : public ui::Form {
  public:
    explicit HuifuForm(ui::Desktop& desktop);
    ui::Label Label1{"Label1"};  // the top strip: a click closes the window
    ui::ListBox List1{"List1"};  // phrase k + 1 at entry k
};

// The phrase count of a "num" value: its leading number rounded half to even, within 0..255.
std::int16_t PhraseCount(const std::string& value);

// The window's load: translucent, the phrases of chat.ini in the program folder.
void huifu_Form_Load(app::Client& c);
void huifu_Label1_Click(app::Client& c);
// Sends the selected phrase to the table.
void huifu_List1_DblClick(app::Client& c);
// The quick-phrase button: shows the window beside the table, or hides it.
void imgword2_Click(app::Client& c);
void imgword2_MouseMove(app::Client& c);

}  // namespace chat
