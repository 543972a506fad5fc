#include "cards/hand_layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/client.h"
#include "cards/card.h"
#include "rules/sort.h"

namespace cards {

namespace {

// The sorts never look past the 33 slots a hand has.
int slotCount(int n) {
    return std::clamp(n, 0, 33);
}

void hideHand(app::Client& client, int n) {
    auto& own = client.cards.custom[0];
    for (int i = 0; i < n; ++i)
        if (ui::Image* img = client.MainForm().cardImage0.get(own.card[i].ind)) {
            img->Visible = false;
            img->Enabled = false;
        }
}

void repaint(app::Client& client, int n) {
    auto& own = client.cards.custom[0];
    for (int i = 0; i < n; ++i)
        ShowCardPicture(client, 0, own.card[i].ind, rules::pictureCode(own.card[i].value));
}

// Puts the first n values of the own hand through a sort of the rules, slot by slot; the
// slots keep their images.
template <typename Sort>
void sortOwnValues(app::Client& client, int n, Sort sort) {
    auto& card = client.cards.custom[0].card;
    std::vector<CardValue> values;
    for (int i = 0; i < n; ++i) values.push_back(card[i].value);
    std::vector<CardValue> sorted = sort(client.cards.trump(), values);
    for (int i = 0; i < n; ++i) card[i].value = sorted[static_cast<std::size_t>(i)];
}

void bringMarksToFront(app::Client& client) {
    auto& f = client.MainForm();
    f.imgLocation.ZOrder(0);
    f.Location.ZOrder(0);
    f.imgword1.ZOrder(0);
    f.imgword2.ZOrder(0);
    f.Bank.ZOrder(0);
}

}  // namespace

void sortbyhs(app::Client& client, int /*seat*/, int n) {
    n = slotCount(n);
    hideHand(client, n);
    sortOwnValues(client, n, rules::sortbyhs);
    repaint(client, n);
    if (n > 10)
        bringMarksToFront(client);
}

void sortbyval(app::Client& client, int /*seat*/, int n) {
    n = slotCount(n);
    hideHand(client, n);
    sortOwnValues(client, n, rules::sortbyval);
    repaint(client, n);
    if (n > 10)
        bringMarksToFront(client);
}

void RearrangeOwnCards(app::Client& client) {
    const int sum = client.cards.custom[0].sum;
    if (sum > 0)
        ArrangeOwnCards(client, sum);
}

void ArrangeOwnCards(app::Client& client, int n) {
    State& st = client.cards;
    auto& own = st.custom[0];
    auto& form = client.MainForm();
    n = slotCount(n);
    if (n < 1)
        return;
    double F = form.Width;
    if (n == 1) {
        if (ui::Image* img = form.cardImage0.get(own.card[0].ind))
            img->Left = F / 2 - 60;
        return;
    }

    // Group boundaries: the last trump, then every change of suit, then the last card. Any
    // number of them is handled, whatever the order of the cards; each widens the row that is
    // centred by one step.
    int bounds = 0;
    int lastTrump = -1;
    for (int i = 0; i < n; ++i)
        if (rules::isTrump(st.trump(), own.card[i].value))
            lastTrump = i;
    if (lastTrump >= 0)
        ++bounds;
    for (int i = lastTrump + 1; i <= n - 2; ++i) {
        CardValue v = own.card[i].value;
        if (rules::pm(v) != st.g_ZhuPaiMian && rules::hs(v) != rules::hs(own.card[i + 1].value))
            ++bounds;
    }
    ++bounds;

    double w = form.cardImage0[0].Width;
    double scale = client.foundations.g_ScaleX;
    double c = scale == 1.0 ? 0.22 : 0.19;
    int T = n + bounds;
    double W = std::nearbyint(T * w * c * scale);
    double X = (F - W) / 2;

    // One step is 0.22 of the first card's width as it stands (already at the table's scale),
    // given in pixels.
    CardRow row;
    row.left = X;
    row.spread = 0.22 * w;
    row.unit = 1.0;
    std::vector<std::int16_t> indexes;
    for (int slot = 0; slot < n; ++slot) indexes.push_back(own.card[slot].ind);
    LayCardRow(form.cardImage0, indexes, row);
    if (n > 5)
        bringMarksToFront(client);
}

void LayCardRow(ui::ControlArray<ui::Image>& images, std::span<const std::int16_t> indexes,
                const CardRow& row) {
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        ui::Image* img = images.get(indexes[i]);
        if (!img)
            continue;
        if (row.top)
            img->Top = *row.top;
        img->Left = cardRowLeft(row, static_cast<int>(i), img->Width);
    }
}

void PaintCardStrip(ui::ControlArray<ui::Image>& images, ui::PictureBox& target, int n) {
    if (n < 1 || !images.exists(0) || !images.exists(n - 1))
        return;
    const ui::Image& first = images[0];
    const ui::Image& last = images[n - 1];
    target.Width = std::abs(last.Left - first.Left) + last.Width;
    target.Height = first.Height;
    // The strip covers the whole box, so what was painted before is gone under it.
    target.Cls();
    double x = 0;
    for (int i = 0; i < n; ++i) {
        const ui::Image* img = images.get(i);
        if (!img)
            continue;
        if (i > 0 && images.exists(i - 1))
            x += img->Left - images[i - 1].Left;
        const ui::Picture& p = img->picture();
        target.PaintPicture(p, x, 0, p.width, p.height);
    }
}

}  // namespace cards
