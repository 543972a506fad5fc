// The prize pool, the own prize and the jade rewards, and the jade-task panel.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/client_fwd.h"
#include "economy/records.h"
#include "foundations/frame.h"

namespace pugi {
class xml_node;
}

namespace economy {

// Refreshers the main timer runs while their flag is set.
void RefreshMyPrize(app::Client& c);
void EndJadePrize(app::Client& c);
void CheckPrizeAniEnd(app::Client& c);
void JadeSendReady(app::Client& c);
void RefreshPrizePool(app::Client& c);
// The pool's amount as command 95 brings it: a change from a pool already shown rolls the
// places from the units; the first amount, or the same one again, is shown at once.
void SetPrizePool(app::Client& c, double amount);
// The own prize as command 95 brings it (an amount under 1000 is none) and the jade won, as
// sent; `jadeWon` starts the jade reward. A prize rolls on the prize digits; without one the
// pool stops rolling.
void SetOwnPrize(app::Client& c, double amount, const std::string& jade, bool jadeWon);
// Asks for the prize pool (command 95), unless in a match room.
void Send95(app::Client& c);
// Starts the jade reward animation for g_JadeAmount.
void ShowJadePrize(app::Client& c);
// The hand's result holds the score board back from now: CheckPrizeAniEnd starts the own prize
// 2000 ms later, and the board shows when the prize and the jade reward are over.
void StartJadeTimer(app::Client& c);
// Command 94: the winners list merged into the winners and big-prize tables and shown.
void MsgDecode_94(app::Client& c, const foundations::Frame& frame);

// The jade state reset, the jade levels and tasks loaded again from jadetask.xml, the hidden
// task panel and the jade reward's sprite-sheet controls laid out.
void initJadeTask(app::Client& c);
void HideJadeTask(app::Client& c);
// Loads the jade levels and tasks of jadetask.xml in the program folder into JadeRank and
// JadeTask; false when there is no such file or it is not well-formed XML (the tables are then
// empty). Entries that break the format are left empty; nothing in the file is fatal.
bool GetJadeTask(app::Client& c);

// The jade levels and tasks under the document element, elements 1..n of each; a malformed
// entry stays empty, a malformed count leaves its table empty.
struct JadeTables {
    std::vector<JadeRankRec> ranks = std::vector<JadeRankRec>(1);
    std::vector<JadeTaskRec> tasks = std::vector<JadeTaskRec>(1);
};
JadeTables ReadJadeTasks(const pugi::xml_node& root);

// The number a text begins with, blanks anywhere ignored: decimal with sign, fraction and
// exponent, or hexadecimal after "&H" and octal after "&O"; 0 when it begins with none. Not
// rounded.
double JadeLeadingNumber(std::string_view text);
// The whole text as one such number; nullopt when it is not one (the empty text included) or
// is too large or too small for a double.
std::optional<double> JadeWholeNumber(std::string_view text);
// The ready button: shows the jade won when a jade prize is pending, then arms the ready
// command that JadeSendReady sends 2000 ms later.
void ShowJadeNum(app::Client& c);

}  // namespace economy
