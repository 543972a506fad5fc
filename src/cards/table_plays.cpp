/*
 * Shows each play the server reports and keeps the trick records, the points strip and the own
 * hand in step with it. DaPai is the entry point. It hides the turn controls, takes the trick's
 * lead on the lead turn, and hands a failed throw to DaPaiFail. Otherwise it appends the play to
 * the TrickPm/TrickHs records, collects points when a trick completes, and then either reconciles
 * the own hand (showOwnPlay) or lays out another seat's row (placeSeatRow, showSeatPlay). Every
 * TrickTable keeps its count in element 27. The cards must be recorded before they are shown,
 * because the row helpers read their pictures from the record entries starting at `first`.
 */
#include "cards/table_plays.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/client.h"
#include "cards/card.h"
#include "cards/failed_throw.h"
#include "cards/hand_layout.h"
#include "foundations/pictures.h"
#include "media/effects.h"
#include "media/sound.h"
#include "platform/files.h"
#include "rules/analysis.h"
#include "rules/declaring.h"
#include "rules/trick_points.h"

namespace cards {

namespace {

constexpr const char* kPlaySound = "\\..\\common\\pk\\sys070.wav";
constexpr const char* kTractorSound = "\\..\\common\\corvell\\tuolaji.wav";
constexpr int kTractorBanner = 604;
constexpr int kDoubleCaptureBanner = 602;
constexpr int kTractorCaptureBanner = 603;
// The points strip has one picture for each points card of the two packs.
constexpr int kPointsPictures = 24;
// A seat's images in the row of played cards: at most this many per hand.
constexpr int kSeatImages = 33;

// std::nearbyint rounds under the current rounding mode (ties to even by default), and the result
// is then narrowed to int16.
std::int16_t rounded(double v) {
    return static_cast<std::int16_t>(std::nearbyint(v));
}

// The distance between neighbouring cards in a row of played cards, in card widths.
double rowSpread(const app::Client& client) {
    // For example, with cards 90 wide at scale 1.0 the step is 19.8; at any other scale the step
    // is 0.19 of the width.
    return client.foundations.g_ScaleX == 1.0 ? 0.22 : 0.19;
}

// The left edge of card i of a row of n played cards whose row starts at rowLeft.
double rowCardLeft(const app::Client& client, double rowLeft, int i, int n, double width) {
    const double sx = client.foundations.g_ScaleX;
    // The row is pulled left of rowLeft by an amount that grows with n, so it spreads around
    // rowLeft. For example, n = 5, sx = 1, width 90: card 0 sits at rowLeft - 84.6 and card 4 at
    // rowLeft - 84.6 + 4 * 19.8 = rowLeft - 5.4.
    return rowLeft - (0.11 * n + 0.39) * 90 * sx + i * rowSpread(client) * width;
}

int pictureOf(int face, int suit) {
    return rules::pictureCode(rules::makeCard(face, suit, 0));
}

// Returns null for any index outside 0..32, including the -1 that marks a slot with no image, so
// callers skip such cards without touching the image array.
ui::Image* seatImage(app::Client& client, int seat, int index) {
    if (index < 0 || index >= kSeatImages)
        return nullptr;
    return client.MainForm().cardImage(seat).get(index);
}

// The points cards of the trick just completed go to the points strip and the total.
void takePoints(app::Client& client, int first) {
    // The same `first` bounds the scan in all four seats' records. Every points card found from
    // there on adds to the total, whether or not it gets a picture.
    State& st = client.cards;
    auto& f = client.MainForm();
    for (int i = 0; i < 4; ++i) {
        // The count is clamped so that a negative or oversized element 27 cannot index past the 27
        // entries.
        const int recorded = std::clamp<int>(st.TrickPm[i][27], 0, kTrickEntries);
        for (int j = std::max(first, 0); j < recorded; ++j) {
            const int face = st.TrickPm[i][j];
            const int points = rules::cardPoints(face);
            if (points > 0) {
                // Once all 24 strip pictures are used, further points cards still count toward
                // g_PointTotal but show no picture.
                ui::Image* picture = st.g_PointCardCount < kPointsPictures
                                         ? f.imgDeFen.get(st.g_PointCardCount)
                                         : nullptr;
                if (picture) {
                    foundations::LoadGifImage(client, rules::pointsPicture(face, st.TrickHs[i][j]),
                                              *picture);
                    picture->Visible = true;
                    picture->ZOrder(0);
                    ++st.g_PointCardCount;
                }
                st.g_PointTotal += points;
            }
            // The strip grows under the wealth multiplier, which stays readable above it.
            if (st.g_PointCardCount >= 8 && client.table.g_WealthRate != 0) {
                f.Imgwealth.ZOrder(0);
                f.lbwealth.ZOrder(0);
            }
        }
    }
    // Label 3 of lblMingXi shows the running total; nothing is written if that label is absent.
    if (ui::Label* total = f.lblMingXi.get(3))
        total->Caption = std::to_string(st.g_PointTotal);
}

// Both Visible and Enabled are switched, so a hidden card also ignores clicks. The loop stops at
// 33 even if sum is larger.
void showHand(app::Client& client, bool on) {
    auto& own = client.cards.custom[0];
    for (int i = 0; i < own.sum && i < 33; ++i)
        if (ui::Image* img = seatImage(client, 0, own.card[i].ind)) {
            img->Visible = on;
            img->Enabled = on;
        }
}

// The server's answer to the own play: the cards the play check took out come back, exactly the
// cards the server names leave the hand and show in the own row. A named card that the hand
// does not hold is skipped.
void showOwnPlay(app::Client& client, const TrickPlay& play, int first) {
    State& st = client.cards;
    CustomRec& own = st.custom[0];

    // These are the image indexes of the cards put back, so they can be recognised later if the
    // server leaves them in the hand.
    std::vector<std::int16_t> putBack;
    for (int k = 0; k < std::min<int>(st.OwnPlayedCount, 26); ++k) {
        if (own.sum >= 33)
            break;
        own.card[own.sum++] = st.OwnPlayed[k];
        putBack.push_back(st.OwnPlayed[k].ind);
    }
    // Cleared so the same cards are not put back a second time by a later answer.
    st.OwnPlayedCount = 0;

    struct Shown {
        int position;
        std::int16_t image;
    };
    std::vector<Shown> shown;
    // For each server index in play order, the first hand card with that index is removed by
    // shifting the later cards down one place. The break means that a repeated server index
    // removes one more matching card each time.
    for (int i = 0; i < play.count; ++i) {
        for (int j = 0; j < own.sum; ++j) {
            if (rules::serverIndex(own.card[j].value) != play.indexes[i])
                continue;
            if (seatImage(client, 0, own.card[j].ind))
                shown.push_back({i, own.card[j].ind});
            std::copy(own.card.begin() + j + 1, own.card.begin() + own.sum, own.card.begin() + j);
            --own.sum;
            break;
        }
    }

    // The slot lists are filled densely by m, not by position. shown.size() never exceeds
    // play.count, which is at most 25.
    for (std::size_t m = 0; m < shown.size(); ++m) {
        st.PlaySlots[m] = shown[m].image;
        st.PlayedSlot[0][m] = shown[m].image;
        st.TrickSlot0[0][m] = shown[m].image;
    }
    // first + position is the record entry that recordTrickCards appended for this card earlier in
    // DaPai.
    for (const Shown& c : shown)
        showOwnRowCard(client, c.image, first + c.position, c.position, play.count);

    // Cards the server did not name stay in the hand: they rest with the others, and the hand
    // is sorted again so that they stand in their places.
    bool returned = false;
    // Only put-back cards that are still in the hand after the removals count as returned.
    for (int j = 0; j < own.sum; ++j)
        if (std::find(putBack.begin(), putBack.end(), own.card[j].ind) != putBack.end())
            returned = true;
    // The hand is hidden while it is rearranged and shown again after ArrangeOwnCards has laid out
    // the remaining sum cards.
    showHand(client, false);
    if (returned) {
        for (int j = 0; j < own.sum; ++j)
            if (ui::Image* img = seatImage(client, 0, own.card[j].ind))
                img->Top = st.g_CardTop;
        // The hand is sorted by suit and then by value over the whole range 0..sum.
        sortbyhs(client, 0, own.sum);
        sortbyval(client, 0, own.sum);
    }
    ArrangeOwnCards(client, own.sum);
    showHand(client, true);

    // The counts record only the cards that have images, so hideRecordImages and showRecordImages
    // cover exactly what was shown.
    st.PlayedSlot[0][27] = static_cast<std::int16_t>(shown.size());
    st.TrickSlot0[0][27] = static_cast<std::int16_t>(shown.size());
}

// The banner is moved to (460, 304) in scaled units, and the number and timer pictures are hidden
// under it. A multiplier below 8 picks the double-capture picture, so 4 gives that one and 8 gives
// the tractor-capture one.
void showCaptureBanner(app::Client& client, int multiplier) {
    auto& f = client.MainForm();
    const double sx = client.foundations.g_ScaleX;
    const double sy = client.foundations.g_ScaleY;
    f.Img_fan.Move(460 * sx, 304 * sy);
    f.Number.Visible = false;
    f.Time_Img.Visible = false;
    foundations::LoadGifImage(client, multiplier < 8 ? kDoubleCaptureBanner : kTractorCaptureBanner,
                              f.Img_fan);
    f.Img_fan.ZOrder(0);
    f.Img_fan.Visible = true;
}

}  // namespace

void showTractorBanner(app::Client& client) {
    // The sound plays and its volume is set only when sound is on; the banner is loaded and shown
    // either way.
    if (media::SoundOn(client)) {
        media::PlayWav(client, platform::joinPath(platform::programFolder(), kTractorSound), 0);
        media::SetWavVolume(client, 3000);
    }
    auto& banner = client.MainForm().Img_fan;
    foundations::LoadGifImage(client, kTractorBanner, banner);
    banner.ZOrder(0);
    banner.Stretch = true;
    banner.Visible = true;
}

// Appends cards only while the count is below 27, and a negative count is treated as 0. For
// example, a count of 25 with n = 4 writes entries 25 and 26, the count becomes 27, and the last
// two cards are dropped. hs[27] mirrors pm[27] after every card.
void recordTrickCards(State& st, int s, const PlayCard* cards, int n) {
    auto& pm = st.TrickPm[s];
    auto& hs = st.TrickHs[s];
    for (int i = 0; i < n && pm[27] < kTrickEntries; ++i) {
        const int at = std::max<int>(pm[27], 0);
        pm[at] = cards[i].face;
        hs[at] = cards[i].suit;
        pm[27] = static_cast<std::int16_t>(at + 1);
        hs[27] = pm[27];
    }
}

// Seats 1 and 3 choose a left edge by play size in three bands: up to 5 cards, 6 to 9, and 10 or
// more. For example, seat 1 with n = 7 at sx = 1 gets 320. Seat 2 only moves its left edge and
// keeps its previous rowTop; seat 0 is left alone.
void placeSeatRow(app::Client& client, int s, int n) {
    CustomRec& seat = client.cards.custom[s];
    const double sx = client.foundations.g_ScaleX;
    const double sy = client.foundations.g_ScaleY;
    if (s == 1) {
        seat.rowLeft = rounded((n <= 5 ? 300 : n <= 9 ? 320 : 390) * sx);
        seat.rowTop = rounded(310 * sy);
    } else if (s == 2) {
        seat.rowLeft = rounded(500 * sx);
    } else if (s == 3) {
        seat.rowLeft = rounded((n <= 5 ? 700 : n <= 9 ? 680 : 750) * sx);
        seat.rowTop = rounded(310 * sy);
    }
}

void showSeatPlay(app::Client& client, int s, int n, int entry, bool current) {
    State& st = client.cards;
    const CustomRec& seat = st.custom[s];
    const double sx = client.foundations.g_ScaleX;
    const double sy = client.foundations.g_ScaleY;
    // Seat 2's row sits 20 units lower, scaled by sx.
    const double top = s == 2 ? seat.rowTop + 20 * sx : seat.rowTop;
    for (int k = 0; k < n; ++k) {
        // The seat's images are used in hand order: this seat's earlier plays have used the first
        // PlayedCards[s - 1] of them. DaPai advances that count only after this call.
        const int j = st.PlayedCards[s - 1] + k;
        if (j < 0 || j >= 33 || entry + k >= kTrickEntries)
            break;
        const std::int16_t index = seat.card[j].ind;
        // The slot is listed even when no image exists for it; only the drawing is skipped.
        st.PlayedSlot[s][k] = index;
        if (current)
            st.TrickSlot0[s][k] = index;
        ui::Image* img = seatImage(client, s, index);
        if (!img)
            continue;
        img->Stretch = true;
        ShowCardPicture(client, s, index,
                        pictureOf(st.TrickPm[s][entry + k], st.TrickHs[s][entry + k]));
        // The step is element 0's width as it stands now: the first card of a hand's first
        // play may have just resized it.
        img->Left =
            rowCardLeft(client, seat.rowLeft, k, n, client.MainForm().cardImage(s)[0].Width);
        img->Top = top;
        // The size is set after Left, so the step computed above uses element 0's width as it was
        // before this card was resized.
        img->Width = 90 * sx;
        img->Height = 120 * sy;
        img->Visible = true;
        img->ZOrder(0);
    }
}

void showOwnRowCard(app::Client& client, int image, int entry, int i, int n) {
    State& st = client.cards;
    ui::Image* img = seatImage(client, 0, image);
    // Nothing changes when the image is missing or the entry lies outside 0..26.
    if (!img || entry < 0 || entry >= kTrickEntries)
        return;
    ShowCardPicture(client, 0, image, pictureOf(st.TrickPm[0][entry], st.TrickHs[0][entry]));
    const CustomRec& own = st.custom[0];
    img->Top = own.rowTop;
    // The step uses the width of own image 0, so every card of the row gets the same spacing.
    img->Left = rowCardLeft(client, own.rowLeft, i, n, client.MainForm().cardImage0[0].Width);
    img->Visible = true;
    img->ZOrder(0);
}

void hideRecordImages(app::Client& client, const TrickTable& record) {
    for (int s = 0; s < 4; ++s) {
        const int n = std::clamp<int>(record[s][27], 0, kTrickEntries);
        for (int k = 0; k < n; ++k)
            if (ui::Image* img = seatImage(client, s, record[s][k]))
                img->Visible = false;
    }
}

void showRecordImages(app::Client& client, const TrickTable& record) {
    for (int s = 0; s < 4; ++s) {
        const int n = std::clamp<int>(record[s][27], 0, kTrickEntries);
        for (int k = 0; k < n; ++k)
            if (ui::Image* img = seatImage(client, s, record[s][k])) {
                img->Visible = true;
                img->ZOrder(0);
            }
    }
}

void clearCompletedTrick(app::Client& client) {
    State& st = client.cards;
    // The shift order matters: TrickSlot2 takes TrickSlot1 before TrickSlot1 is overwritten by
    // TrickSlot0, otherwise the older trick would be lost.
    st.TrickSlot2 = st.TrickSlot1;
    st.TrickSlot1 = st.TrickSlot0;
    // Only the counts are zeroed; the old entries stay in TrickSlot0 until they are overwritten.
    for (auto& seat : st.TrickSlot0) seat[27] = 0;
    // The images hidden are the ones listed in PlayedSlot, the most recent play of each seat.
    hideRecordImages(client, st.PlayedSlot);
    st.g_TrickCount = 0;
}

void DaPai(app::Client& client, const TrickPlay& play) {
    State& st = client.cards;
    auto& f = client.MainForm();
    // s is the seat relative to the own seat, so 0 means the own play.
    const int s = rules::relativeSeat(play.seat, st.custom[0].seat);

    if (play.capture > 0) {
        f.Number.Visible = false;
        f.Time_Img.Visible = false;
    }
    for (int i = 0; i <= 1; ++i)
        if (ui::Image* button = f.Operation.get(i))
            button->Visible = false;

    // Only when g_TrickTurn is 2 does this play replace the stored lead. A failed throw's lead
    // keeps its suit but not its singles or tractors.
    if (st.g_TrickTurn == 2) {
        st.lead = play.lead.lead;
        if (play.lead.clearsTrumpSuit)
            st.g_zhuhuase = 0;
        // A failed throw's make-up is not kept: its forced play leads instead.
        if (play.failedThrow()) {
            st.lead.LeadSingles = 0;
            st.lead.LeadTractors = 0;
            st.lead.LeadTractorLen.fill(0);
        }
    }
    // This check runs on every play: a stored lead suit of 9 or more clears the trump suit once,
    // and formerHS is reset so the clear does not repeat.
    if (st.lead.formerHS >= 9) {
        st.g_zhuhuase = 0;
        st.lead.formerHS = 0;
    }
    // A failed throw leaves after the lead handling but before any sound, recording or points.
    if (play.failedThrow()) {
        DaPaiFail(client, play);
        return;
    }

    media::PlayEffect(client, kPlaySound);
    // `first` is taken before the append, so it is the record index of this play's first card. For
    // example, with 3 entries already recorded, a 2-card play fills entries 3 and 4.
    const int first = st.TrickPm[s][27];
    recordTrickCards(st, s, play.cards.data(), play.count);
    if (play.points != 0)
        takePoints(client, first);

    const bool tractorLead = play.type == rules::kTractor && st.g_TrickTurn == 2;
    // The own play returns here: showOwnPlay sets its own counts and hand sum, and no capture
    // banner is shown for the own seat.
    if (s == 0) {
        showOwnPlay(client, play, first);
        if (tractorLead)
            showTractorBanner(client);
        return;
    }

    const int n = play.count;
    // The counts are set before showSeatPlay, which fills entries 0..n-1 of the same rows.
    st.TrickSlot0[s][27] = static_cast<std::int16_t>(n);
    st.PlayedSlot[s][27] = static_cast<std::int16_t>(n);
    placeSeatRow(client, s, n);
    showSeatPlay(client, s, n, first, true);
    CustomRec& seat = st.custom[s];
    seat.sum = static_cast<std::int16_t>(seat.sum - n);
    // The seat's hand running out marks the hand's last cards.
    if (seat.sum == 0)
        st.g_bLastCards = true;
    // Advanced after showSeatPlay so the seat's next play starts at its next unused image.
    st.PlayedCards[s - 1] = static_cast<std::int16_t>(st.PlayedCards[s - 1] + n);
    if (tractorLead)
        showTractorBanner(client);
    if (play.capture > 0)
        showCaptureBanner(client, play.capture);
}

}  // namespace cards
