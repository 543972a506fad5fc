// Sorting the own hand (trumps first, then spades, hearts, clubs, diamonds, each from ace
// down), laying it out as one overlapping row, laying out any row of card images, and painting
// a row of cards into one box.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "app/client_fwd.h"
#include "ui/control.h"
#include "ui/control_array.h"

namespace cards {

// A row of overlapping card images, left to right: card i's left edge lies
// i * spread * unit * scale right of `left`.
struct CardRow {
    double left = 0;
    std::optional<double> top;   // the cards' Top; left as it is when not given
    double spread = 0.22;        // the distance between neighbours, in units
    double scale = 1.0;          // the table's scale, applied to the units
    std::optional<double> unit;  // by default each card's own width; 1 for a spread in pixels
};

// The left edge of card i of the row, for cards `width` wide.
inline double cardRowLeft(const CardRow& row, int i, double width) {
    return row.left + i * row.spread * row.unit.value_or(width) * row.scale;
}

// Lays out the elements `indexes` of the array as the row, card i at element indexes[i];
// elements that do not exist keep their place in the row empty.
void LayCardRow(ui::ControlArray<ui::Image>& images, std::span<const std::int16_t> indexes,
                const CardRow& row);

void sortbyhs(app::Client& client, int seat, int n);
void sortbyval(app::Client& client, int seat, int n);
void ArrangeOwnCards(app::Client& client, int n);
// The own hand laid out again after the window changed, while it holds cards.
void RearrangeOwnCards(app::Client& client);
// Paints the pictures of elements 0..n-1 into the box side by side, as they stand apart, each
// at its own size and later ones over earlier ones; the box takes the strip's size.
void PaintCardStrip(ui::ControlArray<ui::Image>& images, ui::PictureBox& target, int n);

}  // namespace cards
