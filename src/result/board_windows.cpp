// The score board and the hero list as the table shows, fills and puts them away.
#include "result/board_windows.h"

#include "app/client.h"
#include "foundations/helpers.h"
#include "foundations/pictures.h"

namespace result {

void HideLoadedScore(app::Client& c) {
    // ifLoaded keeps these two from loading a window that was never opened.
    if (ScoreForm* board = c.Score.ifLoaded())
        board->Hide();
}

void HideLoadedHero(app::Client& c) {
    if (HeroForm* hero = c.Hero.ifLoaded())
        hero->Hide();
}

void HideScoreAndHero(app::Client& c) {
    // Calling Score() and Hero() loads each window the first time, so both exist after this call.
    c.Score().Hide();
    c.Hero().Hide();
}

void ShowScoreCentred(app::Client& c) {
    auto& board = c.Score();
    foundations::CentreOverTable(c, board);
    // The board is raised before it is shown.
    board.requestRaise();
    board.Show();
}

void SetScoreNameColor(app::Client& c, int seat, ui::Color colour) {
    c.Score().ID[seat].ForeColor = colour;
}

void ShowHeroCentred(app::Client& c) {
    auto& hero = c.Hero();
    foundations::CentreOverMainWindow(c, hero);
    hero.Visible = true;
    hero.Show();
}

void ToggleHeroList(app::Client& c) {
    auto& hero = c.Hero();
    // Visible decides the toggle, and the list is centred again each time it is shown.
    if (hero.Visible) {
        hero.Hide();
    } else {
        foundations::CentreOverMainWindow(c, hero);
        hero.Show();
    }
}

bool HeroGradeEntry(const app::Client& c, int seat, int hand, std::string& entry) {
    const HeroForm* hero = c.Hero.ifLoaded();
    // A hand at or beyond ListCount, or an unloaded list, returns false and leaves entry
    // untouched.
    if (!hero || hand >= hero->Grade[seat].ListCount())
        return false;
    entry = hero->Grade[seat].List(hand);
    return true;
}

void ShowSeatOnBoards(app::Client& c, int s, const std::string& name, const std::string& avatarId) {
    auto& board = c.Score();
    auto& hero = c.Hero();
    // Both windows are loaded if needed, and each gets the name and its own copy of the avatar.
    board.ID[s].Caption = name;
    hero.ID[s].Caption = name;
    foundations::LoadPicIdGif(c, avatarId, board.Tou[s]);
    foundations::LoadPicIdGif(c, avatarId, hero.Tou[s]);
}

void ClearSeatOnBoards(app::Client& c, int s) {
    auto& hero = c.Hero();
    hero.Tou[s].setPicture({});
    hero.ID[s].Caption.clear();
    auto& board = c.Score();
    board.Tou[s].setPicture({});
    board.ID[s].Caption.clear();
}

}  // namespace result
