// A client with the table laid out at a scale (the card images created), a dealt own hand in
// card notation (rules/rule_rows.h), and what the card core calls recorded: frames sent, sounds
// played, the lobby restored, burying pressed.
#pragma once

#include <string>
#include <vector>

#include "cards/card.h"
#include "cards/input.h"
#include "foundations/pictures.h"
#include "media/sound.h"
#include "rules/rule_rows.h"
#include "support/pictures.h"
#include "support/test_client.h"
#include "table/main_window.h"

namespace cardtest {

inline constexpr auto gif = fakes::gifHeader;

struct CardTable : TestClient {
    std::vector<cards::Frame> sent;
    int restoreHallCalls = 0;

    explicit CardTable(double scale = 1.0) {
        for (int n = 3; n <= 63; ++n) resources.add("GIF", n, gif(92, 122));
        for (int n = 301; n <= 354; ++n) resources.add("GIF", n, gif(72, 95));
        client.foundations.g_ScaleX = client.foundations.g_ScaleY = scale;
        auto& form = client.MainForm();
        form.Width = 1024 * scale;
        foundations::InitPicIds(client);
        // The table's own layouts create and size the card images, as at the window's load.
        table::LayoutSeatControls(client);
        table::LayoutPlayControls(client);
        auto& st = client.cards;
        st.g_CardTop = static_cast<std::int16_t>(535 * scale);
        st.custom[0].seat = 1;
        st.custom[0].rowLeft = static_cast<std::int16_t>(500 * scale);
        st.custom[0].rowTop = static_cast<std::int16_t>(380 * scale);
        st.hooks.SendCommand = [this](cards::Frame& f) { sent.push_back(f); };
        st.hooks.RestoreHall = [this] { ++restoreHallCalls; };
        cards::wireCardInput(client);
        // The sound device opens, as at the window's load.
        media::InitDirectSound(client);
    }

    cards::State& st() { return client.cards; }
    // The files handed to the effect buffer and the volumes it was given, on SetWavVolume's
    // scale of 0..3000; and the presses of the bury button.
    std::vector<std::string> sounds() const { return audio.loaded(0); }
    std::vector<int> volumes() const {
        std::vector<int> out;
        for (int v : audio.volumes(0)) out.push_back(v + media::kFullWavVolume);
        return out;
    }
    // Presses of the bury button: those that buried (a command 4 sent) and those that asked for
    // eight cards; the latter show their notice while they wait, which a watcher started with
    // watchBuryNotice sees.
    int buryNotices = 0;
    int buryCalls() const {
        int n = buryNotices;
        for (const auto& f : sent)
            if (f[3] == 4)
                ++n;
        return n;
    }
    bool buryNoticeUp = false;
    void watchBuryNotice() {
        auto id = rt.createTimer([this] {
            const auto& notice = client.MainForm().lblTishi[1];
            const bool shown = notice.Visible && notice.Caption == "请选择8张底牌！";
            if (shown && !buryNoticeUp)
                ++buryNotices;
            buryNoticeUp = shown;
        });
        rt.startTimer(id, 100);
    }
    ui::Image& image(int index) { return client.MainForm().cardImage0[index]; }
    ui::Image& slotImage(int slot) { return image(st().custom[0].card[slot].ind); }

    // The own hand's values, in hand order.
    std::vector<cards::CardValue> values() {
        std::vector<cards::CardValue> out;
        for (int i = 0; i < st().custom[0].sum; ++i) out.push_back(st().custom[0].card[i].value);
        return out;
    }
    void trump(int rank, int suit) {
        st().g_ZhuPaiMian = rank;
        st().g_zhuhuase = suit;
    }
    // Deals the cards to the own seat in this order, slot i on image i, resting and visible.
    void deal(const std::string& cardsText) { deal(hand(cardsText)); }
    void deal(const std::vector<cards::CardValue>& cards) {
        auto& own = st().custom[0];
        own.sum = static_cast<std::int16_t>(cards.size());
        for (std::size_t i = 0; i < cards.size(); ++i) {
            own.card[i].value = cards[i];
            own.card[i].ind = static_cast<std::int16_t>(i);
            image(static_cast<int>(i)).Top = st().g_CardTop;
            image(static_cast<int>(i)).Visible = true;
        }
    }
    bool raised(int slot) { return slotImage(slot).Top < st().g_CardTop; }
    void raise(int slot) { slotImage(slot).Top = st().g_CardTop - slotImage(slot).Height / 5; }
    std::string raisedCards() {
        std::string out;
        for (int i = 0; i < st().custom[0].sum; ++i)
            if (raised(i))
                addWord(out, text(st().custom[0].card[i].value));
        return out;
    }
    std::string handText() {
        std::string out;
        for (int i = 0; i < st().custom[0].sum; ++i)
            addWord(out, text(st().custom[0].card[i].value));
        return out;
    }
    // The own turn open, logged in.
    void openTurn(bool lead) {
        auto& p = client.protocol;
        p.link.g_bInRoom = client.cards.g_bMyTurnCanPlay = client.cards.g_bCanPlay =
            client.cards.g_bMyTurn = client.table.g_bPlaying = true;
        client.cards.g_bILead = lead;
        st().g_bPlayed = false;
    }
};

}  // namespace cardtest
