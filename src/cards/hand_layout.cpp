#include "cards/hand_layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/client.h"
#include "cards/card.h"
#include "foundations/helpers.h"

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
        ShowCardPicture(client, 0, own.card[i].ind, pictureCode(own.card[i].value));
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
    State& st = client.cards;
    auto& card = st.custom[0].card;
    n = slotCount(n);
    hideHand(client, n);
    auto swapValues = [&](int a, int b) { std::swap(card[a].value, card[b].value); };

    int k = 0;
    for (int i = 0; i < n && k < 2; ++i)
        if (pm(card[i].value) == 16)
            swapValues(i, k++);
    for (int i = k; i < n && k < 4; ++i)
        if (pm(card[i].value) == 15)
            swapValues(i, k++);
    for (int s = 3; s >= 0; --s) {
        int suit = foundations::GetPow2(s);
        for (int i = k; i < n; ++i)
            if (pm(card[i].value) == st.g_ZhuPaiMian && hs(card[i].value) == suit)
                swapValues(i, k++);
    }
    int k0 = k;
    std::vector<int> groupSize;
    for (int s = 3; s >= 0; --s) {
        int suit = foundations::GetPow2(s), count = 0;
        for (int i = k0; i < n; ++i)
            if (i >= k && pm(card[i].value) != st.g_ZhuPaiMian && hs(card[i].value) == suit) {
                swapValues(i, k++);
                ++count;
            }
        groupSize.push_back(count);
    }
    int from = k0;
    for (int size : groupSize) {
        for (int a = from; a < from + size; ++a)
            for (int b = a + 1; b < from + size; ++b)
                if (pm(card[a].value) < pm(card[b].value))
                    swapValues(a, b);
        from += size;
    }
    repaint(client, n);
    if (n > 10)
        bringMarksToFront(client);
}

void sortbyval(app::Client& client, int /*seat*/, int n) {
    State& st = client.cards;
    auto& card = st.custom[0].card;
    n = slotCount(n);
    std::vector<CardValue> work;
    for (int i = 0; i < n; ++i) work.push_back(card[i].value);
    hideHand(client, n);

    auto insertAt = [&](int from, int to) {
        CardValue v = work[from];
        work.erase(work.begin() + from);
        work.insert(work.begin() + to, v);
    };
    int j = static_cast<int>(
        std::count_if(work.begin(), work.end(), [](CardValue v) { return isJoker(v); }));
    int t = j;
    for (int p = j; p < n; ++p)
        if (pm(work[p]) == st.g_ZhuPaiMian)
            ++t;
    for (int p = j, end = t; p < end; ++p)
        if (pm(work[p]) == st.g_ZhuPaiMian && hs(work[p]) == st.g_zhuhuase)
            insertAt(p, j++);
    for (int p = t; p < n; ++p)
        if (hs(work[p]) == st.g_zhuhuase)
            insertAt(p, t++);

    for (int i = 0; i < n; ++i) card[i].value = work[i];
    repaint(client, n);
    if (n > 10)
        bringMarksToFront(client);
}

void ArrangeOwnCards(app::Client& client, int n) {
    State& st = client.cards;
    auto& own = st.custom[0];
    auto& form = client.MainForm();
    n = slotCount(n);
    if (n < 1)
        return;
    double F = form.Width;
    auto image = [&](int slot) { return form.cardImage0.get(own.card[slot].ind); };
    if (n == 1) {
        if (ui::Image* img = image(0))
            img->Left = F / 2 - 60;
        return;
    }

    // Group boundaries: the last trump, then every change of suit, then the last card. Any
    // number of them is handled, whatever the order of the cards.
    std::vector<int> bounds;
    int lastTrump = -1;
    for (int i = 0; i < n; ++i)
        if (isTrump(st, own.card[i].value))
            lastTrump = i;
    if (lastTrump >= 0)
        bounds.push_back(lastTrump);
    for (int i = lastTrump + 1; i <= n - 2; ++i) {
        CardValue v = own.card[i].value;
        if (pm(v) != st.g_ZhuPaiMian && hs(v) != hs(own.card[i + 1].value))
            bounds.push_back(i);
    }
    bounds.push_back(n - 1);

    double w = form.cardImage0[0].Width;
    double scale = client.table.g_ScaleX;
    double c = scale == 1.0 ? 0.22 : 0.19;
    int T = n + static_cast<int>(bounds.size());
    double W = std::nearbyint(T * w * c * scale);
    double X = (F - W) / 2;

    int p = 0, next = 0;
    for (int b : bounds) {
        for (int slot = next; slot <= b; ++slot, ++p)
            if (ui::Image* img = image(slot))
                img->Left = X + 0.22 * w * p;
        next = std::max(next, b + 1);
    }
    if (n > 5)
        bringMarksToFront(client);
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
