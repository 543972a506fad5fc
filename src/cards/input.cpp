/*
 * Handles the mouse on the own cards, on the table pictures Pic1 and Pic2 and on the play buttons,
 * and wires these handlers to the main window. A left click on a card in hand toggles it between
 * the resting line g_CardTop and a fifth of its height above it. The raised cards are what
 * judgechupai plays and what the hints propose. Every play path calls judgechupai only while
 * g_bPlayed is false, and then resets the timeout count and F1_flag.
 */
#include "cards/input.h"

#include "app/client.h"
#include "cards/card.h"
#include "cards/hint.h"
#include "cards/kitty.h"
#include "cards/last_trick.h"
#include "cards/play_check.h"
#include "media/effects.h"
#include "platform/files.h"
#include "protocol/link_queries.h"

namespace cards {

namespace {

// Resets the table's timeout counter and F1_flag after a manual play attempt.
void clearAutoPlay(app::Client& client) {
    client.table.g_TimeoutCount = 0;
    client.table.F1_flag = false;
}

// Lowers every raised card of the hand, without sound.
void lowerAll(app::Client& client, bool onlyInHand) {
    auto& st = client.cards;
    auto& own = st.custom[0];
    // The i < 33 bound keeps the loop inside the image array whatever sum holds; cards at or below
    // g_CardTop are left as they are.
    for (int i = 0; i < own.sum && i < 33; ++i) {
        ui::Image* img = client.MainForm().cardImage0.get(own.card[i].ind);
        if (!img || img->Top >= st.g_CardTop)
            continue;
        if (onlyInHand && !IsCardInHand(client, own.card[i].ind))
            continue;
        img->Top = st.g_CardTop;
    }
}

}  // namespace

void cardImage0_MouseDown(app::Client& client, int Index, int Button, int, double, double) {
    // The right button plays only on the own turn, with playing allowed and while in the room; it
    // never toggles a card.
    if (Button == ui::kRightButton) {
        if (client.cards.g_bMyTurnCanPlay && client.cards.g_bCanPlay && protocol::InRoom(client)) {
            client.table.g_TimeoutCount = 0;
            if (!client.cards.g_bPlayed) {
                judgechupai(client);
                clearAutoPlay(client);
            }
        }
        return;
    }
    // Anything but a left click on a card still in hand is ignored.
    if (Button != ui::kLeftButton || !IsCardInHand(client, Index))
        return;
    ui::Image* img = client.MainForm().cardImage0.get(Index);
    if (!img)
        return;
    double top = client.cards.g_CardTop;
    // Above the line means raised, so the click lowers it; otherwise it rises by Height/5, e.g. 24
    // pixels for a 120-pixel card.
    if (img->Top < top) {
        img->Top = top;
        media::PlayEffect(client, "\\..\\common\\pk\\sys030.wav");
    } else {
        img->Top = top - img->Height / 5;
        media::PlayEffect(client, "\\..\\common\\pk\\sys020.wav");
    }
}

void Pic1_MouseDown(app::Client& client, int Button, int, double, double) {
    // A click on the table puts the chat, quick-phrase, score and hero windows away (each
    // loaded, hidden, the first time).
    if (client.cards.hooks.PutWindowsAway)
        client.cards.hooks.PutWindowsAway();
    if (Button != ui::kRightButton)
        return;
    // Here the timeout state is reset before the played check too, and leaving the room ends the
    // handler before the bury check.
    if (client.cards.g_bMyTurnCanPlay && client.cards.g_bCanPlay) {
        if (!protocol::InRoom(client))
            return;
        clearAutoPlay(client);
        if (!client.cards.g_bPlayed) {
            judgechupai(client);
            clearAutoPlay(client);
        }
    }
    // The same right click also buries when the bury button shows, after any play attempt above.
    if (client.MainForm().ImageGaiPai.Visible && protocol::InRoom(client))
        ImageGaiPai_Click(client);
}

void Pic2_MouseDown(app::Client& client, int Button, int, double, double) {
    // Like the other two ways to play, only while logged in to the room.
    if (Button == ui::kRightButton && client.cards.g_bMyTurnCanPlay && client.cards.g_bCanPlay &&
        !client.cards.g_bPlayed && protocol::InRoom(client)) {
        judgechupai(client);
        clearAutoPlay(client);
    }
}

void Operation_Click(app::Client& client, int Index) {
    // Every button needs the room; the notice label is hidden before any action.
    if (!protocol::InRoom(client))
        return;
    client.MainForm().lblTishi[1].Visible = false;
    // Index 2 and indexes above 4 fall to the default and do nothing.
    switch (Index) {
        case 0:
            if (!client.cards.g_bPlayed) {
                judgechupai(client);
                clearAutoPlay(client);
            }
            break;
        case 1:
            media::PlayEffect(client, "\\..\\common\\pk\\sys110.wav");
            // Everything is lowered first, so only the proposal stays raised; once the own play is
            // sent, no proposal follows.
            lowerAll(client, false);
            if (!client.cards.g_bPlayed) {
                if (client.cards.g_bILead)
                    ChuPaiTishi(client);
                else
                    YaPaiTishi(client);
            }
            break;
        case 3:
            ShowLastTrick(client);
            break;
        case 4:
            // Lowers the raised cards only while a hand is played and the own hand holds at least
            // one card.
            if (client.cards.custom[0].sum >= 1 && client.table.g_bPlaying)
                lowerAll(client, true);
            break;
        default:
            break;
    }
}

void btnJiaofen_Click(app::Client&, int) {}

void btnJiaofen_MouseMove(app::Client&, int, int, int, double, double) {}

void wireCardInput(app::Client& client) {
    auto& f = client.MainForm();
    // The handlers keep a raw pointer, so the client must outlive the form's handlers.
    app::Client* c = &client;
    f.cardImage0.MouseDown = [c](int i, int b, int s, double x, double y) {
        cardImage0_MouseDown(*c, i, b, s, x, y);
    };
    f.Pic1.MouseDown = [c](int b, int s, double x, double y) { Pic1_MouseDown(*c, b, s, x, y); };
    f.Pic2.MouseDown = [c](int b, int s, double x, double y) { Pic2_MouseDown(*c, b, s, x, y); };
    f.Operation.Click = [c](int i) { Operation_Click(*c, i); };
    f.Timerformer.onTimer = [c] { Timerformer_Timer(*c); };
}

}  // namespace cards
