/*
 * Lays out what the table shows while trump is being declared, using main-form controls placed by
 * fixed coordinate tables multiplied by the horizontal scale. prepareDeclaringTable fans the kitty
 * pile in the middle and stores its resting place in g_KittyLeft and g_KittyTop. returnKitty later
 * flies the kitty toward that place from the seat chosen by g_KittyMode. showDeclaration,
 * showDeclarerName and the countdown functions each show one part of a declaration frame at
 * relative seat r, which is masked to 0..3. Most controls are brought in front of Pic1 once they
 * are shown.
 */
#include "cards/declaration_display.h"

#include <cmath>
#include <string>

#include "app/client.h"
#include "cards/hand_layout.h"
#include "foundations/helpers.h"
#include "foundations/pictures.h"
#include "media/effects.h"
#include "platform/files.h"
#include "rules/declaring.h"

namespace cards {

namespace {

// Picture numbers for LoadGifImage: the card back for every pile card, the flying kitty, and the
// counter-declaration picture.
constexpr int kCardBack = 18;
constexpr int kFlyingKitty = 605;
constexpr int kCounterDeclaration = 601;
// A flight that has not arrived after this many steps stops where it is.
constexpr int kMaxFlightSteps = 200;
// Pause between flight steps, so a flight that never arrives waits about 200 × 5 = 1000 ms in all.
constexpr int kFlightStepMs = 5;

// A position in unscaled coordinates; moveTo multiplies both parts by the same scale.
struct Place {
    double left, top;
};

// By relative seat: the two declared cards, the bubble at full and at reduced scale, and the
// countdown picture at full and at reduced scale. The own seat has no bubble.
constexpr Place kDeclaredCard0[4] = {{472, 390}, {240, 320}, {472, 224}, {696, 320}};
constexpr Place kDeclaredCard1[4] = {{520, 390}, {288, 320}, {520, 224}, {744, 320}};
constexpr Place kBubbleFull[4] = {{0, 0}, {100, 300}, {400, 150}, {800, 300}};
constexpr Place kBubbleReduced[4] = {{0, 0}, {90, 275}, {375, 125}, {800, 275}};
constexpr Place kCountdownFull[4] = {{825, 600}, {96, 340}, {528, 116}, {848, 340}};
constexpr Place kCountdownReduced[4] = {{865, 550}, {96, 340}, {528, 116}, {848, 340}};

// Only the horizontal scale is read, and it is applied to vertical positions as well.
double scale(const app::Client& client) {
    return client.foundations.g_ScaleX;
}
// An exact comparison with 1.0 chooses between the full and reduced coordinate tables and offsets.
bool fullScale(const app::Client& client) {
    return client.foundations.g_ScaleX == 1.0;
}

// For example, kDeclaredCard0[1] at scale 0.8 moves the card to (192, 256).
void moveTo(ui::Control& c, Place p, double s) {
    c.Move(p.left * s, p.top * s);
}

// Shows all eight pile images in front of Pic1. It is used at once for mode 0 and after a flight
// arrives.
void showPile(app::Client& client) {
    auto& f = client.MainForm();
    for (int i = 0; i <= 7; ++i) {
        f.Pic1.bringToFront(f.imgDiPai[i]);
        f.imgDiPai[i].Visible = true;
    }
}

// Where the flying kitty starts, how it moves, and when it has arrived.
struct Flight {
    Place start;
    double dx = 0, dy = 0;
    // dx > 0 (mode 1) flies right until Left reaches the kitty's left. dy > 0 (mode 2) flies down
    // until Top reaches its top. Otherwise (mode 3) it flies left until it reaches the first pile
    // card's left, not the kitty's.
    bool arrived(const ui::Control& c, double kittyLeft, double kittyTop, double pileLeft) const {
        if (dx > 0)
            return c.Left >= kittyLeft;
        if (dy > 0)
            return c.Top >= kittyTop;
        return c.Left <= pileLeft;
    }
};

}  // namespace

// At scale 1.0 the first pile card goes to (450, 290), and the others overlap it by 3% of its
// width each. With a width of 70, card 7 sits 14.7 pixels right of card 0. At reduced scale the
// position is (412, 290) and the overlap is 2%.
void prepareDeclaringTable(app::Client& client) {
    auto& f = client.MainForm();
    State& st = client.cards;
    const double s = scale(client);
    const bool full = fullScale(client);
    for (int i = 0; i <= 2; ++i) f.Speak[i].Visible = false;
    f.Img_fan.Visible = false;

    auto& first = f.imgDiPai[0];
    moveTo(first, {full ? 450.0 : 412.0, 290}, s);
    const double overlap = full ? 0.03 : 0.02;
    for (int i = 1; i <= 7; ++i) {
        f.imgDiPai[i].Left = first.Left + i * overlap * first.Width;
        f.imgDiPai[i].Top = first.Top;
    }
    for (int i = 0; i <= 7; ++i) {
        foundations::LoadGifImage(client, kCardBack, f.imgDiPai[i]);
        f.Pic1.bringToFront(f.imgDiPai[i]);
    }
    // Only before the hand's first declaration is the fanned pile painted into Picture1 and
    // Img_dyn given the flying picture at the strip's size. Later calls leave both as they are.
    if (st.g_DeclareCount == 0) {
        PaintCardStrip(f.imgDiPai, f.Picture1, 8);
        foundations::LoadGifImage(client, kFlyingKitty, f.Img_dyn);
        f.Pic1.bringToFront(f.Img_dyn);
        f.Img_dyn.Width = f.Picture1.Width;
        f.Img_dyn.Height = f.Picture1.Height;
        f.Img_dyn.Stretch = true;
    }
    // Rounded to whole pixels: at scale 0.8 the resting place is (384, 248).
    st.g_KittyLeft = static_cast<std::int16_t>(std::nearbyint(480 * s));
    st.g_KittyTop = static_cast<std::int16_t>(std::nearbyint(310 * s));
}

void returnKitty(app::Client& client) {
    State& st = client.cards;
    media::PlayEffect(client, "\\..\\common\\pk\\sys070.wav");
    const int mode = st.g_KittyMode;
    if (mode == 0) {
        showPile(client);
        return;
    }
    // Modes outside 0..3 play the sound and show nothing.
    if (mode < 0 || mode > 3)
        return;

    const double s = scale(client);
    const double kittyLeft = st.g_KittyLeft;
    const double kittyTop = st.g_KittyTop;
    Flight flight;
    // Mode 1 starts at left 90 and steps 10 scaled pixels right. At scale 1.0 it reaches 480 after
    // 39 steps. Mode 2 starts at top 150 and steps 5 down; mode 3 starts at left 735 and steps 10
    // left.
    if (mode == 1) {
        flight = {{90 * s, kittyTop}, 10 * s, 0};
    } else if (mode == 2) {
        flight = {{kittyLeft, 150 * s}, 0, 5 * s};
    } else {
        flight = {{735 * s, kittyTop}, -10 * s, 0};
    }
    const bool full = fullScale(client);
    {
        auto& f = client.MainForm();
        // At full scale Picture1, which holds the painted strip, does the flying; otherwise
        // Img_dyn does.
        ui::Control& kitty = full ? static_cast<ui::Control&>(f.Picture1) : f.Img_dyn;
        kitty.Move(flight.start.left, flight.start.top);
        kitty.Visible = true;
        kitty.ZOrder(0);
    }
    // Arrival is checked before each move, so a kitty already at its target is hidden without
    // moving. After 200 steps without arrival the kitty stays visible where it stopped, and the
    // pile is not shown.
    for (int step = 0; step < kMaxFlightSteps; ++step) {
        // Events run during each wait; the controls are looked up afresh after it.
        auto& f = client.MainForm();
        ui::Control& kitty = full ? static_cast<ui::Control&>(f.Picture1) : f.Img_dyn;
        if (flight.arrived(kitty, kittyLeft, kittyTop, f.imgDiPai[0].Left)) {
            kitty.Visible = false;
            showPile(client);
            return;
        }
        kitty.Move(kitty.Left + flight.dx, kitty.Top + flight.dy);
        foundations::WaitMs(client, kFlightStepMs);
    }
}

// Masking makes r = 5 act as seat 1. Seat 0 has no bubble; seats 1..3 use Speak[r - 1].
void showDeclaration(app::Client& client, const DeclarationBytes& d, int r) {
    auto& f = client.MainForm();
    const State& st = client.cards;
    const double s = scale(client);
    r &= 3;
    ui::Image* bubble = r != 0 ? &f.Speak[r - 1] : nullptr;
    if (bubble) {
        moveTo(*bubble, fullScale(client) ? kBubbleFull[r] : kBubbleReduced[r], s);
        // The counter-declaration picture appears only when g_bDeclared is set and more than one
        // declaration has been made.
        if (st.g_bDeclared && st.g_DeclareCount > 1) {
            foundations::LoadGifImage(client, kCounterDeclaration, f.Img_fan);
            f.Pic1.bringToFront(f.Img_fan);
            f.Img_fan.Visible = true;
        }
    }
    auto& card0 = f.imgXianShiDiPai[0];
    auto& card1 = f.imgXianShiDiPai[1];
    if (d.cards == 1) {
        // If the rules give no picture code, card0 keeps its previous picture.
        if (auto code = rules::declaredCardCode(d.suit, d.face))
            foundations::LoadGifImage(client, *code, card0);
        moveTo(card0, kDeclaredCard0[r], s);
        card0.Visible = true;
        f.Pic1.bringToFront(card0);
        // The no-declaration report still places and shows the card, but not the bubble.
        if (bubble && !d.nobodyDeclared()) {
            bubble->Visible = true;
            f.Pic1.bringToFront(*bubble);
        }
    } else if (d.cards == 2 || d.cards == 9) {
        moveTo(card0, kDeclaredCard0[r], s);
        moveTo(card1, kDeclaredCard1[r], s);
        // A pair shows the trump rank of the declared suit.
        if (auto code = rules::declaredCardCode(st.g_zhuhuase, st.g_ZhuPaiMian)) {
            foundations::LoadGifImage(client, *code, card0);
            foundations::LoadGifImage(client, *code, card1);
        }
        // For the no-declaration report the pair is moved but its visibility and the hint label
        // are left unchanged.
        if (!d.nobodyDeclared()) {
            f.lblTishi[0].Caption = "";
            f.lblTishi[0].Visible = false;
            card0.Visible = true;
            card1.Visible = true;
            f.Pic1.bringToFront(card0);
            f.Pic1.bringToFront(card1);
        }
    }
}

void showDeclarerName(app::Client& client, const DeclarationBytes& d) {
    auto& name = client.MainForm().lblMingXi[2];
    if (d.nobodyDeclared()) {
        name.Caption = "";
        return;
    }
    // Detail is indexed by the declarer's seat relative to the own seat.
    const int r = rules::relativeSeat(d.declarer, client.cards.custom[0].seat);
    name.Caption = client.foundations.Detail[static_cast<std::size_t>(r)].username;
    name.Visible = true;
}

void placeCountdown(app::Client& client, int r) {
    auto& f = client.MainForm();
    const double s = scale(client);
    r &= 3;
    moveTo(f.Time_Img, fullScale(client) ? kCountdownFull[r] : kCountdownReduced[r], s);
    // The seconds label sits 48 and 5 scaled pixels from the picture. For seat 0 at full scale the
    // picture is at (825, 600) and the label at (873, 605).
    f.Number.Move(f.Time_Img.Left + 48 * s, f.Time_Img.Top + 5 * s);
}

void showCountdownSeconds(app::Client& client) {
    auto& f = client.MainForm();
    f.Number.Caption = std::to_string(client.cards.countdown.g_CountSeconds);
    f.Number.ForeColor = ui::rgb(0, 255, 0);
    f.Number.Visible = true;
    f.Time_Img.Visible = true;
    f.Pic1.bringToFront(f.Time_Img);
    f.Pic1.bringToFront(f.Number);
}

}  // namespace cards
