/*
 * Runs the user side of the kitty: burying eight raised cards, viewing the buried kitty,
 * pre-raising the kitty cards for auto-bury and moving the kitty picture toward the banker.
 * ImageGaiPai_Click reads which cards are raised by comparing image Tops with g_CardTop. It then
 * sends the bury frame through the SendCommand hook, compacts custom[0], and sorts and lays out
 * the hand again. askForEight, imgKanDiPai_Click and flyKitty wait with foundations::WaitMs while
 * events run, so they fetch the form again after each wait. g_bKittyView lets a click during the
 * view's wait end it early.
 */
#include "cards/kitty.h"

#include <algorithm>
#include <vector>

#include "app/client.h"
#include "cards/card.h"
#include "cards/hand_layout.h"
#include "foundations/helpers.h"
#include "foundations/pictures.h"
#include "protocol/link_queries.h"
#include "rules/kitty.h"

namespace cards {

namespace {

constexpr const char* kChooseEightText = "请选择8张底牌！";
constexpr int kNoticeMs = 1000;
constexpr int kViewMs = 3000;
constexpr int kBuryHoverPicture = 194;
// The bury button's element of the table buttons' hover flags.
constexpr std::size_t kBuryHover = 5;
// The own card array's image count, matching the 33 images the layout loads.
constexpr int kHandImages = 33;
// The flight ends after at most 200 steps of 5 ms each, plus event time, even if the picture never
// arrives.
constexpr int kMaxFlightSteps = 200;
constexpr int kFlightStepMs = 5;

// The cards the own hand actually holds.
int heldCards(const State& st) {
    // A negative sum reads as empty, and a sum above kMaxHandCards as full.
    return std::clamp<int>(st.custom[0].sum, 0, rules::kMaxHandCards);
}

// A slot without an image is never raised.
bool isRaised(app::Client& c, const CardSlot& slot) {
    const ui::Image* img = c.MainForm().cardImage0.get(slot.ind);
    return img && img->Top < c.cards.g_CardTop;
}

// Shows or hides, and enables or disables, slots 0..n-1 through their ind; missing images are
// skipped.
void showSlots(app::Client& c, int n, bool on) {
    const auto& own = c.cards.custom[0];
    for (int i = 0; i < n; ++i)
        if (ui::Image* img = c.MainForm().cardImage0.get(own.card[i].ind)) {
            img->Visible = on;
            img->Enabled = on;
        }
}

// The notice that exactly eight cards must be raised, for a second; events run meanwhile, so
// the player may press again.
void askForEight(app::Client& c) {
    {
        // The form reference is scoped to this block, so the notice is fetched again after the
        // wait.
        auto& f = c.MainForm();
        auto& notice = f.lblTishi[1];
        notice.Caption = kChooseEightText;
        f.Pic1.bringToFront(notice);
        notice.Visible = true;
    }
    foundations::WaitMs(c, kNoticeMs);
    auto& notice = c.MainForm().lblTishi[1];
    notice.Caption = "";
    notice.Visible = false;
}

void hideKittyView(app::Client& c) {
    auto& images = c.MainForm().imgDiPai;
    for (int i = 0; i < rules::kKittyCards; ++i)
        if (ui::Image* img = images.get(i))
            img->Visible = false;
}

// A zero in RecvDiPai marks an empty entry and never matches, so a card value of 0 is never a
// kitty card.
bool isKittyCard(const State& st, CardValue v) {
    return std::any_of(st.RecvDiPai.begin(), st.RecvDiPai.end(),
                       [v](CardValue k) { return k != 0 && k == v; });
}

}  // namespace

void ImageGaiPai_Click(app::Client& c) {
    State& st = c.cards;
    // Works only while the bury is open; after a successful bury, g_bKittyCover is false and later
    // clicks do nothing.
    if (!st.g_bKittyCover || !protocol::InRoom(c))
        return;
    auto& own = st.custom[0];
    const int held = heldCards(st);
    // buried is indexed by hand slot; kitty collects the raised values in slot order.
    std::vector<bool> buried(static_cast<std::size_t>(held));
    std::vector<CardValue> kitty;
    for (int i = 0; i < held; ++i)
        if (isRaised(c, own.card[i])) {
            buried[static_cast<std::size_t>(i)] = true;
            kitty.push_back(own.card[i].value);
        }
    // rules::canBury decides the count; on a refusal the hand stays as it was, raised cards
    // included.
    if (!rules::canBury(static_cast<int>(kitty.size()))) {
        askForEight(c);
        return;
    }

    auto& f = c.MainForm();
    f.ImageGaiPai.Visible = false;
    // All 33 images are disabled first, so no click changes the hand while it is rebuilt.
    for (int i = 0; i < kHandImages; ++i)
        if (ui::Image* img = f.cardImage0.get(i))
            img->Enabled = false;
    for (int i = 0; i < held; ++i)
        if (buried[static_cast<std::size_t>(i)])
            if (ui::Image* img = f.cardImage0.get(own.card[i].ind))
                img->Visible = false;

    // The kitty values overwrite DiPai from its start; the kitty view shows DiPai.
    std::copy(kitty.begin(), kitty.end(), st.DiPai.begin());
    st.g_bKittyCover = false;
    // The frame carries the own seat flag and the kitty values; the hand is rebuilt whether or not
    // a hook is set.
    Frame frame = rules::buryFrame(own.seat, kitty);
    if (st.hooks.SendCommand)
        st.hooks.SendCommand(frame);
    st.buriedOutOfHand = true;

    // The kept cards close up in their order; slot k shows on image k.
    int kept = 0;
    // Example: with 5 held and slots 1 and 3 buried, slot 2 moves to 1 and slot 4 to 2, so kept is
    // 3. Each kept card's ind becomes its new position, so image k now belongs to slot k.
    for (int i = 0; i < held; ++i) {
        if (buried[static_cast<std::size_t>(i)]) {
            if (ui::Image* img = f.cardImage0.get(own.card[i].ind)) {
                img->Visible = false;
                img->Enabled = false;
            }
            continue;
        }
        own.card[kept].value = own.card[i].value;
        own.card[kept].ind = static_cast<std::int16_t>(kept);
        if (ui::Image* img = f.cardImage0.get(kept))
            img->Top = st.g_CardTop;
        ++kept;
    }
    // Every image is hidden, because images still hold old pictures; showSlots later shows only
    // the kept ones.
    for (int i = 0; i < kHandImages; ++i)
        if (ui::Image* img = f.cardImage0.get(i))
            img->Visible = false;

    own.sum = static_cast<std::int16_t>(kept);
    for (int i = 0; i < kept; ++i) {
        // Each kept slot's picture is drawn again on its new image from the card value.
        ShowCardPicture(c, 0, own.card[i].ind, rules::pictureCode(own.card[i].value));
        if (ui::Image* img = f.cardImage0.get(own.card[i].ind))
            img->Stretch = true;
    }
    f.imgKanDiPai.Visible = true;
    f.imgKanDiPai.Enabled = true;

    // Sorting by suit, then by value, then the layout, all before showSlots, so the hand appears
    // only in its new places.
    sortbyhs(c, 0, kept);
    sortbyval(c, 0, kept);
    ArrangeOwnCards(c, kept);
    showSlots(c, kept, true);
}

void ImageGaiPai_MouseMove(app::Client& c, int, int, double, double) {
    // Element 5 is a latch: 0 means the hover picture is not loaded, and -1 makes later moves
    // return at once until it is set back to 0.
    auto& hover = c.table.g_OpHover[kBuryHover];
    if (hover != 0)
        return;
    hover = -1;
    foundations::LoadResGif(c, kBuryHoverPicture, "GIF", c.MainForm().ImageGaiPai);
}

void imgKanDiPai_Click(app::Client& c) {
    State& st = c.cards;
    // The flag is set before the wait below, so a click during that wait takes this branch.
    if (st.g_bKittyView) {
        // A second click closes the open view at once.
        st.g_bKittyView = false;
        hideKittyView(c);
        return;
    }
    st.g_bKittyView = true;
    hideKittyView(c);
    {
        auto& f = c.MainForm();
        auto& images = f.imgDiPai;
        const double sx = c.foundations.g_ScaleX;
        const double sy = c.foundations.g_ScaleY;
        // Exactly scale 1 uses a different origin and a wider step; e.g. 0.25 * 90 puts neighbours
        // 22.5 pixels apart.
        const bool full = sx == 1.0;
        ui::Image* first = images.get(0);
        if (first) {
            first->Left = (full ? 402 : 390) * sx;
            first->Top = (full ? 310 : 300) * sy;
            const double step = full ? 0.25 : 0.18;
            for (int i = 1; i < rules::kKittyCards; ++i)
                if (ui::Image* img = images.get(i)) {
                    img->Left = first->Left + i * step * img->Width;
                    img->Top = first->Top;
                }
        }
        // The full-size card pictures, at every scale.
        for (int i = 0; i < rules::kKittyCards; ++i)
            if (ui::Image* img = images.get(i)) {
                foundations::LoadGifImage(
                    c, rules::pictureCode(st.DiPai[static_cast<std::size_t>(i)]), *img);
                img->Stretch = true;
                f.Pic1.bringToFront(*img);
            }
        for (int i = 0; i < rules::kKittyCards; ++i)
            if (ui::Image* img = images.get(i))
                img->Visible = true;
    }
    // Events run during the three seconds; if a second click has already closed the view, hiding
    // it again changes nothing.
    foundations::WaitMs(c, kViewMs);
    hideKittyView(c);
    c.cards.g_bKittyView = false;
}

void RaiseKittyCards(app::Client& c) {
    const State& st = c.cards;
    if (!st.g_bAutoBury || !st.g_bKittyCover)
        return;
    const auto& own = st.custom[0];
    auto& f = c.MainForm();
    for (int i = 0; i < heldCards(st); ++i)
        if (ui::Image* img = f.cardImage0.get(own.card[i].ind)) {
            // Each card is first lowered and then raised again if its value is in RecvDiPai, so
            // earlier raises of other cards are undone.
            img->Top = st.g_CardTop;
            if (isKittyCard(st, own.card[i].value))
                img->Top = st.g_CardTop - img->Height / 5;
            // Brought to front in slot order, so later slots overlap earlier ones.
            f.Pic1.bringToFront(*img);
        }
}

// The kitty picture flies from its resting place towards the banker at relative seat r, then
// hides. Events run during each step's wait.
void flyKitty(app::Client& c, int r) {
    const double s = c.foundations.g_ScaleX;
    // Scales of 1 or more move Picture1, smaller scales move Img_dyn.
    const bool full = s >= 1.0;
    // Seat 1 moves left by 10*s per step, seat 3 right, and seat 2 up by 5*s. E.g. at s = 1,
    // starting from Left 400, seat 1 arrives after 31 steps. Any other r stays still and runs to
    // the step limit unless Left is already at 735*s.
    const double dx = r == 1 ? -10 * s : r == 3 ? 10 * s : 0;
    const double dy = r == 2 ? -5 * s : 0;
    // The picture is fetched through MainForm at each use rather than held across the waits.
    auto picture = [&c, full]() -> ui::Control& {
        auto& f = c.MainForm();
        return full ? static_cast<ui::Control&>(f.Picture1) : f.Img_dyn;
    };
    auto arrived = [r, s](const ui::Control& k) {
        if (r == 1)
            return k.Left <= 90 * s;
        if (r == 2)
            return k.Top <= 150 * s;
        return k.Left >= 735 * s;
    };
    {
        ui::Control& kitty = picture();
        // Starts from the stored kitty position and is put on top.
        kitty.Move(c.cards.g_KittyLeft, c.cards.g_KittyTop);
        kitty.Visible = true;
        kitty.ZOrder(0);
    }
    for (int step = 0; step < kMaxFlightSteps; ++step) {
        ui::Control& kitty = picture();
        kitty.Move(kitty.Left + dx, kitty.Top + dy);
        foundations::WaitMs(c, kFlightStepMs);
        // Arrival is checked after each move and its wait.
        if (arrived(picture()))
            break;
    }
    picture().Visible = false;
}

void wireKitty(app::Client& c) {
    auto& f = c.MainForm();
    // The handlers keep a raw pointer, so the client must outlive them.
    app::Client* client = &c;
    f.ImageGaiPai.Click = [client] { ImageGaiPai_Click(*client); };
    f.ImageGaiPai.MouseMove = [client](int b, int s, double x, double y) {
        ImageGaiPai_MouseMove(*client, b, s, x, y);
    };
    f.imgKanDiPai.Click = [client] { imgKanDiPai_Click(*client); };
}

}  // namespace cards
