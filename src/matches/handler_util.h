// Small helpers shared by the match panels' handlers.
#pragma once

#include <cstdint>
#include <string>

#include "app/client_fwd.h"
#include "foundations/pictures.h"
#include "matches/text_util.h"
#include "ui/control.h"

namespace matches {

inline void gif(app::Client& c, int number, ui::Image& image) {
    foundations::LoadGifImage(c, number, image);
}

// A tag or caption's leading number as the handlers use it.
inline std::int16_t number16(const std::string& text) {
    return static_cast<std::int16_t>(leadingInt(text, INT16_MIN, INT16_MAX));
}
inline std::int32_t number32(const std::string& text) {
    return static_cast<std::int32_t>(leadingInt(text));
}

// Back to the normal picture when the button shows another one (only a usable one when
// `usableOnly`).
inline void restore(app::Client& c, ui::Image& button, int picture, bool usableOnly) {
    if (usableOnly && !(button.Enabled && button.Visible))
        return;
    if (button.Tag.get() == "0")
        return;
    button.Tag = "0";
    gif(c, picture, button);
}

// Draws the ranking of the current match `id` from `startRow` and sets the ranking's page
// controls; nothing when no current match has that id.
void DrawRankingPage(app::Client& c, std::int32_t id, std::int16_t startRow);

}  // namespace matches
