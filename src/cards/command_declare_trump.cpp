// The server's trump declaration (command 10): a declaration at any seat, the report that
// nobody declared, or a counter-declaring turn. It keeps the trump and declaring state, shows
// the declaration and offers the own declare buttons.
#include "app/client.h"
#include "cards/commands.h"
#include "cards/declaration_display.h"
#include "cards/declaring.h"
#include "foundations/pictures.h"
#include "rules/declaring.h"

namespace cards {

namespace {

constexpr const char* kNobodyDeclaredText = "无人叫主，默认常主！";
constexpr const char* kWaitForCountersText = "等待其他玩家反牌……";
constexpr std::int16_t kDeclareSeconds = 10;

// Bytes 8 to 10 and 12 to 15 are read; byte 11 is skipped, and the caller tests ok() once after
// all reads.
DeclarationBytes readDeclaration(foundations::FrameReader& r) {
    DeclarationBytes d;
    d.cards = r.byte(8);
    d.face = r.byte(9);
    d.kind = r.byte(10);
    d.suit = r.byte(12);
    d.banker = r.byte(13);
    d.declarer = r.byte(14);
    d.offer = r.byte(15);
    return d;
}

bool windowNormal(app::Client& client) {
    return client.MainForm().windowState == ui::WindowState::Normal;
}

// Every declare button shown, disabled and off; the pass button then offered.
void offerPassOnly(app::Client& client) {
    auto& f = client.MainForm();
    for (int i = 0; i <= 5; ++i) {
        switchDeclareButtonOff(client, i);
        f.jiaozhu[i].Visible = true;
    }
    auto& pass = f.jiaozhu[rules::kPassButton];
    // The pass button is lit and enabled only if it is visible at this point.
    if (pass.Visible) {
        foundations::LoadResGif(client, rules::buttonOnPicture(rules::kPassButton), "GIF", pass);
        pass.Enabled = true;
    }
}

// All countdown and play flags are cleared first so that exactly one countdown follows: the
// counter countdown when the face byte names the own seat, the wait countdown otherwise.
void counterDeclaringTurn(app::Client& client, const DeclarationBytes& d) {
    State& st = client.cards;
    auto& cd = client.cards.countdown;
    st.g_bCanPlay = false;
    cd.g_bKittyCountdown = false;
    st.g_bPlayed = false;
    st.g_bMyTurn = false;
    cd.g_bDeclareWaitCountdown = false;
    cd.g_bFanCountdown = false;
    cd.g_bDeclareCountdown = false;
    cd.g_DeclareTicks = 0;
    st.g_zhuhuase = d.suit;
    // Here the face byte carries the seat whose turn it is.
    const int r = rules::relativeSeat(d.face, st.custom[0].seat);
    cd.g_CountSeconds = kDeclareSeconds;
    placeCountdown(client, r);
    if (r == 0) {
        st.g_bDeclareClosed = false;
        offerPassOnly(client);
        // Only a declaration held by another seat may be overturned.
        if (st.g_DeclareState != 0)
            jiaopai(client, st.custom[0].sum);
        st.g_bClickJiaoZhu = true;
        st.g_bFanFlag = true;
        cd.g_bFanCountdown = true;
    } else {
        cd.g_bDeclareWaitCountdown = true;
    }
    showCountdownSeconds(client);
}

void declaration(app::Client& client, const DeclarationBytes& d) {
    State& st = client.cards;
    auto& cd = client.cards.countdown;
    auto& f = client.MainForm();

    // After the report that nobody declared, the banker's byte names the declarer.
    const std::uint8_t declarerByte = st.g_DeclareSeat == 10 ? d.banker : d.declarer;
    const int r = rules::relativeSeat(declarerByte, st.custom[0].seat);
    st.g_DeclareSeat = declarerByte & 15;
    // Masking with 15 keeps the seat flag in the low four bits, as the other decoders do.
    st.g_BankerSeat = d.banker & 15;
    // Stored as the declarer's relative seat, so 0 means the own seat.
    st.g_DeclareState = r;

    for (int i = 0; i <= 5; ++i) switchDeclareButtonOff(client, i);
    for (int i = 0; i <= 2; ++i) f.Speak[i].Visible = false;
    f.Img_fan.Visible = false;
    f.imgXianShiDiPai[0].Visible = false;
    f.imgXianShiDiPai[1].Visible = false;

    cd.g_bReadyCountdown = false;
    cd.g_ReadyTicks = 0;
    cd.g_DeclareSeconds = kDeclareSeconds;
    cd.g_CountSeconds = cd.g_DeclareSeconds;
    cd.g_bDeclareCountdown = true;
    cd.g_DeclareTicks = 0;

    st.g_zhuhuase = d.suit;
    // Cards byte 9 counts as two cards: a frame with 9 sets 2, which DecodeTakeKitty shows as two
    // suit badges or one no-trump badge.
    st.g_DeclareCards = d.cards == 9 ? 2 : d.cards;

    if (d.kind == 1 || d.kind == 2) {
        auto& notice = f.lblTishi[0];
        // Declarer 10 with kind 2 reports that nobody declared. The tag "1" makes DecodeTakeKitty
        // keep this notice shown once, resetting the tag instead of hiding it.
        if (d.declarer == 10 && d.kind == 2) {
            if (windowNormal(client)) {
                notice.Caption = kNobodyDeclaredText;
                notice.Tag = "1";
                f.Pic1.bringToFront(notice);
                notice.Visible = true;
            }
        } else if (r == 0) {
            if (windowNormal(client)) {
                notice.Caption = kWaitForCountersText;
                f.Pic1.bringToFront(notice);
                notice.Visible = true;
            }
            st.g_bClickJiaoZhu = false;
        }
    }

    showDeclaration(client, d, r);

    // The own seat gets a declaring turn unless the cards or offer byte is 9 or the kind is 3; the
    // buttons appear only while the kitty has not been handed out.
    if (d.cards != 9 && d.offer != 9 && d.kind != 3) {
        st.g_bDeclareClosed = false;
        st.g_bClickJiaoZhu = true;
        st.g_bFanFlag = true;
        placeCountdown(client, 0);
        showCountdownSeconds(client);
        if (!st.g_bKittyGiven) {
            auto& pass = f.jiaozhu[rules::kPassButton];
            pass.Visible = true;
            pass.Enabled = true;
            foundations::LoadResGif(client, rules::buttonOnPicture(rules::kPassButton), "GIF",
                                    pass);
            f.Pic1.bringToFront(pass);
            for (int i = 0; i <= 5; ++i) {
                switchDeclareButtonOff(client, i);
                f.jiaozhu[i].Visible = true;
            }
            jiaopai(client, st.custom[0].sum);
        }
    }

    // An empty detail caption shows 0.
    if (f.lblMingXi[3].Caption.get().empty())
        f.lblMingXi[3].Caption = "0";
    if (d.declarer != 0)
        showDeclarerName(client, d);
}

}  // namespace

void DecodeDeclareTrump(app::Client& client, const foundations::Frame& message) {
    // Every seat byte maps onto a relative seat and every suit byte onto a picture or none, so
    // a frame that can be read is applied whole.
    foundations::FrameReader reader(message);
    const DeclarationBytes d = readDeclaration(reader);
    if (!reader.ok())
        return;

    // The steps run in this order: the table is prepared, a taken kitty is given back, the count
    // is raised when it applies, then either the counter turn or the declaration is applied.
    State& st = client.cards;
    auto& f = client.MainForm();
    f.Pic1.bringToFront(f.Bank);
    prepareDeclaringTable(client);
    // DecodeTakeKitty sets this flag; clearing it first makes the kitty go back only once,
    // whatever frames follow.
    if (st.g_bKittyTaken) {
        st.g_bKittyTaken = false;
        returnKitty(client);
    }
    {
        auto& form = client.MainForm();
        form.Pic1.bringToFront(form.lblTishi[0]);
        form.lblTishi[1].Visible = false;
    }
    // Cards bytes 1, 2 and 9 count as a declaration; 4 is a counter-declaring turn and raises no
    // count.
    if (d.cards == 1 || d.cards == 2 || d.cards == 9) {
        ++st.g_DeclareCount;
        st.g_bDeclared = true;
    }
    if (d.cards == 4)
        counterDeclaringTurn(client, d);
    else
        declaration(client, d);
}

}  // namespace cards
