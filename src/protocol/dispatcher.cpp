#include "protocol/dispatcher.h"

#include <exception>

#include "app/client.h"
#include "protocol/login.h"
#include "protocol/reconnect.h"
#include "protocol/standins.h"
#include "protocol/table_controls.h"

namespace protocol {

using foundations::Frame;
using foundations::FrameReader;

namespace {

bool propLoaded(const app::Client& c) {
    return c.economy.g_PropState > 0;
}

void decodeHandResult(app::Client& c, const Frame& message) {
    State& p = c.protocol;
    HideTurnClock(c);
    p.g_bTurnCountdown = false;
    p.g_TurnTicks = 0;
    p.g_bInHand = false;
    if (!p.g_bResultShowing) {
        // Keep back the first plug-in frame of each held kind until the next deal.
        p.g_bHold1 = p.g_bHold2 = true;
        p.HeldMsg1.fill(0);
        p.HeldMsg2.fill(0);
        p.g_bResultShowing = true;
    }
    standin::ClearScoreBoard(c);
    if (propLoaded(c)) {
        c.economy.g_PropResultState = 1;
        p.g_bResultPending = true;
        standin::ErasePropScores(c);
        standin::InitShowEnd(c);
        p.ResultMsg = message;
    } else {
        standin::ShowRoundScore(c, message);
    }
    auto& e = c.economy;
    if (e.g_bSmokeOrder) {
        standin::Send93(c, 2, 3, e.g_buy_smoke_num);
        e.g_bSmokeOrder = false;
        e.g_buy_smoke_num = 0;
    }
    p.g_SeatedCount = 0;
}

void decodeStartCountdown(app::Client& c, const Frame& message) {
    FrameReader r(message);
    if (r.byte(9) != 2)
        return;
    standin::StartCountdownAnimation(c);
    c.protocol.g_bStartAni = true;
}

void decodeChatMsg(app::Client& c, const Frame& message) {
    FrameReader r(message);
    const std::uint32_t marker = r.be32(236);
    if (marker == 260 || marker == 272) {
        if (propLoaded(c))
            standin::Rec_MSG(c, message);
        return;
    }
    standin::ShowChatMessage(c, message);
}

void toPlugin(app::Client& c, const Frame& message) {
    if (propLoaded(c))
        standin::Rec_MSG(c, message);
}

void decodePropSettle(app::Client& c, const Frame& message) {
    if (!propLoaded(c))
        return;
    c.protocol.g_bSettleWait = true;
    standin::Rec_MSG(c, message);
}

void dispatch(app::Client& c, std::uint8_t command, const Frame& m) {
    switch (command) {
        case 1:
            return standin::DecodeDeal(c, m);
        case 10:
            return standin::DecodeDeclareTrump(c, m);
        case 3:
            return standin::DecodeTakeKitty(c, m);
        case 4:
            return standin::DecodeBuryKitty(c, m);
        case 6:
            return standin::DecodeTrickPlay(c, m);
        case 9:
            return decodeHandResult(c, m);
        case 13:
            return decodeStartCountdown(c, m);
        case 16:
            return standin::DecodeContinueOrLeave(c, m);
        case 18:
            return DecodeLogin(c, m);
        case 19:
            return decodeChatMsg(c, m);
        case 20:
            return standin::DecodeSitDown(c, m);
        case 21:
            return standin::DecodePlayerLeft(c, m);
        case 22:
            return standin::DecodeKickOut(c, m);
        case 23:
            return standin::DecodePlayerReady(c, m);
        case 29:
            return DecodeReconnectAck(c, m);
        case 44:
        case 45:
            return toPlugin(c, m);
        case 46:
            return decodePropSettle(c, m);
        case 47:
            return standin::MsgDecode_47(c, m);
        default:
            if (command >= 72 && command <= 99)
                return standin::MatchMsgDecode(c, m);
            return toPlugin(c, m);
    }
}

}  // namespace

bool KeepsEchoBytes(std::uint8_t command) {
    return command == 19 || command == 29 || (command >= 71 && command <= 99);
}

void MsgDecode(app::Client& c, const Frame& message) {
    FrameReader r(message);
    const std::uint8_t command = r.command();
    if (!KeepsEchoBytes(command))
        c.protocol.EchoBytes = {message[260], message[261]};
    try {
        dispatch(c, command, message);
    } catch (const platform::ProgramEnded&) {
        throw;
    } catch (const std::exception& e) {
        // A fault inside a handler: back to the lobby, then the end.
        RestoreHall(c);
        c.runtime().endProgram(1, std::string("fault while handling a frame: ") + e.what());
    }
}

}  // namespace protocol
