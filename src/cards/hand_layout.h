// Sorting the own hand (trumps first, then spades, hearts, clubs, diamonds, each from ace
// down), laying it out as one overlapping row, and painting a row of cards into one box.
#pragma once

#include "app/client_fwd.h"
#include "ui/control.h"
#include "ui/control_array.h"

namespace cards {

void sortbyhs(app::Client& client, int seat, int n);
void sortbyval(app::Client& client, int seat, int n);
void ArrangeOwnCards(app::Client& client, int n);
// Paints the pictures of elements 0..n-1 into the box side by side, as they stand apart, each
// at its own size and later ones over earlier ones; the box takes the strip's size.
void PaintCardStrip(ui::ControlArray<ui::Image>& images, ui::PictureBox& target, int n);

}  // namespace cards
