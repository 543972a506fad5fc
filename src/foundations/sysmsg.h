// The system-message line: a system text goes to the chat history and to the two-line strip
// under the table.
#pragma once

#include <string>

#include "app/client_fwd.h"

namespace foundations {

// Appends text to the chat history (wrapped at 44 columns, newest line in view) and puts its
// first 45 characters into the strip, which fills from the top and then scrolls. A text of
// blanks only changes nothing.
void ShowSysMsg(app::Client& client, const std::string& text);
// Puts the first 45 characters of a line into the strip under the table: the lower line takes
// it and the upper one the line that was below, or the first empty line takes it.
void PutSysmsgLine(app::Client& client, const std::string& text);
// The same for a line kept whole, however long.
void PutSysmsgWholeLine(app::Client& client, const std::string& text);

}  // namespace foundations
