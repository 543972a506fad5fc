// The score board and the hero list as the table shows, fills and puts them away.
#pragma once

#include <string>

#include "app/client_fwd.h"
#include "ui/control.h"

namespace result {

// Each hidden while loaded; the pair hidden, each loaded (hidden) the first time.
void HideLoadedScore(app::Client& c);
void HideLoadedHero(app::Client& c);
void HideScoreAndHero(app::Client& c);
// The score board centred over the main window's table, raised and shown; a seat's name on it
// in a colour.
void ShowScoreCentred(app::Client& c);
void SetScoreNameColor(app::Client& c, int seat, ui::Color colour);
// The hero list centred over the main window and shown; or, toggled, hidden when it shows.
void ShowHeroCentred(app::Client& c);
void ToggleHeroList(app::Client& c);
// The hero list's grade entry of hand `hand` (0 the first) for seat i, while the list is loaded
// and has that many.
bool HeroGradeEntry(const app::Client& c, int seat, int hand, std::string& entry);
// Both windows' name and avatar of relative seat s, as seated; emptied when the seat empties.
void ShowSeatOnBoards(app::Client& c, int s, const std::string& name, const std::string& avatarId);
void ClearSeatOnBoards(app::Client& c, int s);

}  // namespace result
