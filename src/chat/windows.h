// The chat's windows as the table shows them and puts them away: the history (Talk), the quick
// phrases (huifu) and the emoticon picker.
#pragma once

#include "app/client_fwd.h"

namespace chat {

// Each hidden, loaded (hidden) the first time.
void HideTalk(app::Client& c);
void HideTalkAndPhrases(app::Client& c);
void HidePhrasesAndTalk(app::Client& c);
// Each hidden while loaded.
void HideLoadedTalk(app::Client& c);
void HideLoadedPhrases(app::Client& c);
void HideLoadedEmoticons(app::Client& c);
// The history shown over the table's lower part (reduced: the smaller screen's place), or
// hidden when it shows.
void ShowTalkWindow(app::Client& c, bool reduced);
void ToggleTalkWindow(app::Client& c, bool reduced);

}  // namespace chat
