/*
 * Drives the main form's six declare buttons: 0..3 the suits, 4 no trump and 5 pass. jiaopai
 * switches on the buttons the shown part of the own hand allows and stores each offer in
 * JiaoZhuState. jiaozhu_Click turns a click on an offered button into a frame from
 * rules::declareFrame and hands it to hooks.SendCommand. JiaoZhuUsed records buttons already used
 * and goes into each frame, while g_bClickJiaoZhu gates the declaring clicks. Clicks and the deal
 * timer reach their handlers only after wireDeclaring has run.
 */
#include "cards/declaring.h"

#include <algorithm>
#include <vector>

#include "app/client.h"
#include "cards/card.h"
#include "cards/dealt_hand.h"
#include "foundations/pictures.h"
#include "rules/declaring.h"

namespace cards {

namespace {

void loadButtonPicture(app::Client& client, int picture, ui::Image& button) {
    foundations::LoadResGif(client, picture, "GIF", button);
}

// state is the nonzero offer from declareOffers. jiaozhu_Click reads 1 on a suit button as a
// single card and 2 as a pair.
void switchOn(app::Client& client, int b, int state) {
    ui::Image& button = client.MainForm().jiaozhu[b];
    loadButtonPicture(client, rules::buttonOnPicture(b), button);
    button.Enabled = true;
    client.cards.JiaoZhuState[static_cast<std::size_t>(b)] = static_cast<std::int16_t>(state);
}

// button is clamped to 0..5 only for the JiaoZhuUsed lookup; the frame gets it as passed. Without
// a SendCommand hook the frame is built and dropped.
void send(app::Client& client, rules::DeclareKind kind, int button) {
    const State& st = client.cards;
    rules::DeclareInput in;
    in.ownSeat = st.custom[0].seat;
    in.button = button;
    in.g_ZhuPaiMian = st.g_ZhuPaiMian;
    in.g_zhuhuase = st.g_zhuhuase;
    in.g_DeclareSeat = st.g_DeclareSeat;
    in.g_BankerSeat = st.g_BankerSeat;
    in.g_HandCount = client.table.g_HandCount;
    in.jiaoZhuUsed = st.JiaoZhuUsed[static_cast<std::size_t>(std::clamp(button, 0, 5))];
    in.jokerPair = CheckJokerPair(client, st.custom[0].sum);
    Frame frame = rules::declareFrame(kind, in);
    if (st.hooks.SendCommand)
        st.hooks.SendCommand(frame);
}

// Includes the pass button, so after a declaration no button stays enabled.
void allButtonsOff(app::Client& client) {
    for (int i = 0; i <= 5; ++i) switchDeclareButtonOff(client, i);
}

void hideCountdown(app::Client& client) {
    auto& f = client.MainForm();
    f.Time_Img.Visible = false;
    f.Number.Visible = false;
}

}  // namespace

void switchDeclareButtonOff(app::Client& client, int i) {
    ui::Image& button = client.MainForm().jiaozhu[i];
    button.Enabled = false;
    client.cards.JiaoZhuState[static_cast<std::size_t>(i)] = 0;
    loadButtonPicture(client, rules::buttonOffPicture(i), button);
}

// The pass button is re-enabled only while it is visible. n is clamped to the 33 hand slots. The
// first n values and the current declaring state decide the offers.
void jiaopai(app::Client& client, int n) {
    State& st = client.cards;
    auto& pass = client.MainForm().jiaozhu[rules::kPassButton];
    if (pass.Visible) {
        loadButtonPicture(client, rules::buttonOnPicture(rules::kPassButton), pass);
        pass.Enabled = true;
    }
    n = std::clamp(n, 0, 33);
    std::vector<CardValue> shown;
    for (int i = 0; i < n; ++i) shown.push_back(st.custom[0].card[i].value);
    const rules::Declaring declaring{st.g_ZhuPaiMian, st.g_zhuhuase, st.g_DeclareState,
                                     st.g_DeclareCards};
    const auto offers = rules::declareOffers(declaring, shown);
    // Stops before the pass button: only buttons 0..4 can be offered here.
    for (int b = 0; b < rules::kPassButton; ++b)
        if (offers[static_cast<std::size_t>(b)] != 0)
            switchOn(client, b, offers[static_cast<std::size_t>(b)]);
}

void jiaozhu_Click(app::Client& client, int Index) {
    if (Index < 0 || Index > rules::kPassButton)
        return;
    State& st = client.cards;
    const auto at = static_cast<std::size_t>(Index);
    // Declaring clicks count only while g_bClickJiaoZhu is set. Any such click stops the declare
    // countdown, even on a button that offers nothing.
    if (st.g_bClickJiaoZhu) {
        client.cards.countdown.g_bDeclareCountdown = false;
        const int state = st.JiaoZhuState[at];
        if (state != 0) {
            if (Index <= 3 && state == 1) {
                st.JiaoZhuUsed[at] = 1;
                send(client, rules::DeclareKind::OneCard, Index);
                st.JiaoZhuState[at] = 0;
            } else if (Index <= 3 && state == 2) {
                const bool firstOfPair = st.JiaoZhuUsed[at] == 0 && !st.g_bFanFlag;
                send(
                    client,
                    st.g_bFanFlag ? rules::DeclareKind::PairCounter : rules::DeclareKind::PairOther,
                    Index);
                st.JiaoZhuState[at] = 0;
                if (firstOfPair) {
                    // The first card of the pair is shown; the server's answer may offer the
                    // same suit again as a pair.
                    st.JiaoZhuUsed[at] = 1;
                    st.g_bDeclareClosed = true;
                    allButtonsOff(client);
                    return;
                }
            } else if (Index == rules::kNoTrumpButton) {
                send(client, rules::DeclareKind::NoTrump, Index);
                st.JiaoZhuState[at] = 0;
            }
            // Any non-pass button that offered something ends declaring: clicks closed, all
            // buttons off, countdown hidden.
            if (Index != rules::kPassButton) {
                st.g_bClickJiaoZhu = false;
                st.g_bDeclareClosed = true;
                allButtonsOff(client);
                hideCountdown(client);
            }
        }
    }
    // Pass is sent even while declaring clicks are closed or nothing is offered. It hides every
    // button and clears both arrays, so the next jiaopai starts fresh.
    if (Index == rules::kPassButton) {
        send(client, rules::DeclareKind::Pass, Index);
        auto& f = client.MainForm();
        for (int i = 0; i <= 5; ++i) {
            f.jiaozhu[i].Visible = false;
            f.jiaozhu[i].Enabled = false;
            loadButtonPicture(client, rules::buttonOffPicture(i), f.jiaozhu[i]);
        }
        st.JiaoZhuState.fill(0);
        st.JiaoZhuUsed.fill(0);
        hideCountdown(client);
    }
}

void wireDeclaring(app::Client& client) {
    auto& f = client.MainForm();
    app::Client* c = &client;
    // The handlers hold a raw pointer, so client has to outlive the form's handlers.
    f.jiaozhu.Click = [c](int i) { jiaozhu_Click(*c, i); };
    f.tmrJiePai.onTimer = [c] { tmrJiePai_Timer(*c); };
}

}  // namespace cards
