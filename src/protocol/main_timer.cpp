#include "protocol/main_timer.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

#include "app/client.h"
#include "foundations/pictures.h"
#include "protocol/dispatcher.h"
#include "protocol/lobby_link.h"
#include "protocol/login.h"
#include "protocol/rings.h"
#include "protocol/standins.h"
#include "protocol/table_controls.h"

namespace protocol {

using foundations::Frame;
using foundations::kFrameSize;

namespace {

constexpr std::int32_t kFrame = static_cast<std::int32_t>(kFrameSize);
constexpr int kLoginConnectWaitMs = 10'000;

bool connected(app::Client& c) {
    return c.svc.socket.State() == platform::SocketState::Connected;
}

void refreshers(app::Client& c) {
    auto& e = c.economy;
    standin::refreshLeftTime(c);
    if (e.g_bMyPrizeAni)
        standin::RefreshMyPrize(c);
    if (e.g_bJadeAni)
        standin::EndJadePrize(c);
    if (e.g_bJadeTimer)
        standin::CheckPrizeAniEnd(c);
    if (e.g_bJadeReady)
        standin::JadeSendReady(c);
    ++c.chat.DBQS_Num;
    if (e.g_bPoolAni)
        standin::RefreshPrizePool(c);
}

// Sends the stored login (or reconnect) frame once the connection is up, on the fourth tick
// of a quiet connection.
void loginStep(app::Client& c) {
    State& p = c.protocol;
    if (RecvWaiting(p) == 0 && p.g_bLoginPending && p.g_LoginTicks >= 4) {
        PostLobby(c, WM_HALL_CONNECT);
        const std::uint32_t leaves = p.leaveCount;
        WaitForConnection(c, kLoginConnectWaitMs);
        // The table was left while waiting: this login (or reconnection) is over.
        if (p.leaveCount != leaves)
            return;
        // A connection that did not come up is the watchdog's to handle; nothing went out,
        // so neither the lobby nor the plug-in is told of a login.
        const bool up = connected(c);
        if (up) {
            p.g_bLoginSent = true;
            p.check[260] = p.EchoBytes[0];
            p.check[261] = p.EchoBytes[1];
            PostLobby(c, WM_HALL_LOGIN);
            c.svc.socket.SendData(p.check.data(), p.check.size());
        }
        p.Disconnect_Flag = true;
        p.g_WatchTicks = 0;
        p.g_bLoginPending = false;
        p.g_LoginTicks = 0;
        if (up && c.economy.g_PropState > 0)
            standin::rec_state(c, 3, true);
    }
    if (p.g_LoginTicks >= 4)
        p.g_LoginTicks = 0;
}

// Plug-in frames of command 45 held back after a hand result: the first of each kind.
bool holdPluginFrame(State& p, const Frame& f) {
    if (f[3] != 45)
        return false;
    const int kind = (f[8] << 8 | f[9]) / 8;
    if (p.g_bHold1 && kind == 129) {
        p.g_bHold1 = false;
        p.HeldMsg1 = f;
        return true;
    }
    if (p.g_bHold2 && kind == 386) {
        p.g_bHold2 = false;
        p.HeldMsg2 = f;
        return true;
    }
    return false;
}

void sendStep(app::Client& c) {
    State& p = c.protocol;
    if (!p.g_bSendPending) {
        if (p.g_SendTicks >= 1)
            p.g_SendTicks = 0;
        return;
    }
    if (p.g_SendTicks < 1)
        return;
    if (SendWaiting(p) < kFrame) {
        p.g_bSendPending = false;
    } else {
        Frame f;
        // Frames are queued whole into a ring of whole frames, so none wraps.
        std::memcpy(f.data(), p.SendRing.data() + p.g_SendRead, kFrameSize);
        p.g_SendRead = (p.g_SendRead + kFrame) % kRingSize;
        if (!holdPluginFrame(p, f) && connected(c)) {
            c.svc.socket.SendData(f.data(), f.size());
            if (f[3] == 16 && f[15] == 0) {
                // A leave sent from the plug-in's outputs: back to the lobby.
                p.g_hLobbyWnd = c.svc.lobby.windowExists(p.g_HallCaption);
                if (!p.g_hLobbyWnd)
                    c.runtime().endProgram(0, "no lobby window");
                c.MainForm().setWindowState(ui::WindowState::Minimized);
                RestoreHall(c);
            }
        }
    }
    p.g_SendTicks = 0;
}

void receiveStep(app::Client& c) {
    State& p = c.protocol;
    if (!p.g_bRecvPending || p.g_RecvTicks < 2) {
        if (p.g_RecvTicks >= 2)
            p.g_RecvTicks = 0;
        return;
    }
    if (RecvWaiting(p) >= kFrame) {
        const std::int32_t head = p.g_RecvRead;
        std::memcpy(p.message.data(), p.RecvRing.data() + head, kFrameSize);
        p.g_RecvRead = (head + kFrame) % kRingSize;
        if (p.message[3] == 21 && p.g_bResultShowing) {
            // A player leaving waits, with everything behind it, until the result was shown.
            p.g_RecvRead = head;
        } else {
            MsgDecode(c, p.message);
        }
    }
    p.g_RecvTicks = RecvWaiting(p) < kFrame ? 0 : 1;
}

void chatBlinkStep(app::Client& c) {
    State& p = c.protocol;
    if (p.g_bChatBlink && p.g_ChatBlinkTicks >= 8) {
        if (p.g_ChatBlinkCount > 0) {
            ShowChatButton(c, p.g_ChatBlinkCount % 2 == 0 ? 3 : 2);
            --p.g_ChatBlinkCount;
        } else {
            ShowChatButton(c, 2);
            p.g_bChatBlink = false;
            p.g_ChatBlinkTicks = 0;
        }
    }
    if (p.g_ChatBlinkTicks >= 8)
        p.g_ChatBlinkTicks = 0;
}

void watchdogStep(app::Client& c) {
    State& p = c.protocol;
    if (!p.Disconnect_Flag) {
        if (p.g_WatchTicks >= 1)
            p.g_WatchTicks = 0;
        return;
    }
    if (p.g_WatchTicks < 1)
        return;
    if (!connected(c)) {
        if (c.economy.g_PropState > 0)
            standin::rec_state(c, 3, false);
        p.g_hLobbyWnd = c.svc.lobby.windowExists(p.g_HallCaption);
        if (!p.g_hLobbyWnd)
            c.runtime().endProgram(0, "no lobby window");
        if (p.g_bCanReconnect) {
            p.g_bInRoom = false;
            p.Disconnect_Flag = false;
            p.g_WatchTicks = 0;
            c.frmReconnect();  // loaded hidden; its load starts the attempts
        }
    }
    p.g_WatchTicks = 0;
}

// Returns false when the tick must end at once (the plug-in was shut down by an output).
bool pluginStep(app::Client& c) {
    State& p = c.protocol;
    auto& e = c.economy;
    if (!e.g_bPropReady)
        return true;
    if (e.g_PropState > 0) {
        const std::int16_t n = standin::CheckSendBuff(c);
        for (std::int16_t k = 1; k <= n; ++k) {
            p.g_PropOutKind = -1;
            if (e.g_PropState <= 0)
                return false;
            standin::GetSendBuff(c);
            switch (p.g_PropOutKind) {
                case 0:
                    if (!p.g_PropOutText.empty()) {
                        standin::ShowPropText(c, p.g_PropOutText);
                        p.g_PropOutText.clear();
                    }
                    break;
                case 1:
                    if (!p.g_PropOutText.empty() && p.g_PropOutRect.size() == 4) {
                        standin::ShowPropMessage(c);
                        p.g_PropOutText.clear();
                        p.g_PropOutRect.clear();
                        p.g_PropOutParams.clear();
                    }
                    break;
                case 2:
                    if (p.g_PropOutFrame.size() == kFrameSize) {
                        Frame f;
                        std::memcpy(f.data(), p.g_PropOutFrame.data(), kFrameSize);
                        SendCommand(c, f);
                    }
                    break;
                case 3: {
                    const double v = LeadingNumber(p.g_PropOutText);
                    if (v >= 1 && v <= 3)
                        standin::Tou_Click(c, static_cast<int>(v));
                    break;
                }
                case 4: {
                    const double v = LeadingNumber(p.g_PropOutText);
                    if (v >= -32768 && v <= 32767)
                        standin::Pic1_KeyDown(c, static_cast<int>(v), 0);
                    break;
                }
                case 5: {
                    const double v = LeadingNumber(p.g_PropOutText);
                    if (v >= 0 && v <= 3)
                        standin::Tou_MouseMove(c, static_cast<int>(v));
                    break;
                }
                default:
                    break;
            }
        }
    }
    if (p.g_bResultPending) {
        if (e.g_PropState > 0 && p.g_bSettleWait) {
            if (standin::GetScoreInfo(c) == 1) {
                p.g_bSettleWait = false;
                p.g_bResultPending = false;
                e.g_bPropClicked = false;
                if (e.g_PropState == 2) {
                    standin::PlayBaoXiang(c);
                } else {
                    standin::ShowRoundScore(c, p.ResultMsg);
                    if (e.g_PropState > 0)
                        standin::InitShowNext(c, true);
                }
            }
        } else if (e.g_PropState > 0) {
            p.g_bResultPending = false;
            standin::ShowRoundScore(c, p.ResultMsg);
            if (e.g_PropState > 0)
                standin::InitShowNext(c, true);
        } else {
            p.g_bResultPending = false;
            standin::ShowRoundScore(c, p.ResultMsg);
        }
    }
    if (e.g_bBaoCountdown) {
        if (++e.g_BaoTicks >= 20) {
            e.g_BaoTicks = 0;
            --e.g_BaoSeconds;
        }
        const std::string seconds = std::to_string(e.g_BaoSeconds);
        if (e.g_bPropClicked) {
            e.g_bBaoCountdown = false;
        } else if (standin::OwnSeatHasNoChest(c)) {
            standin::ShowChestText(c, "请等待玩家打开宝箱\n" + seconds);
            if (e.g_BaoSeconds <= 2) {
                e.g_bBaoCountdown = false;
                standin::UseProp(c, -1);
            }
        } else {
            standin::ShowChestText(c, "请选择一个宝箱打开\n" + seconds);
            if (e.g_BaoSeconds <= 0) {
                e.g_bBaoCountdown = false;
                standin::UseProp(c, static_cast<int>(std::nearbyint(c.svc.random.next() * 4)));
            }
        }
    }
    return true;
}

void emoticonStep(app::Client& c) {
    auto& chat = c.chat;
    if (chat.DBQS_flag && chat.DBQS_Num >= 60) {
        standin::ClearSeatEmoticons(c);
        chat.DBQS_flag = false;
        chat.DBQS_Num = 0;
    }
    if (chat.DBQS_Num >= 60)
        chat.DBQS_Num = 0;
}

void badgeStep(app::Client& c) {
    State& p = c.protocol;
    if (!p.g_bVipAni)
        return;
    for (int i = 0; i < 4; ++i) {
        ui::Image* badge = c.MainForm().img_vip.get(i);
        if (!badge || !badge->Visible)
            continue;
        if (++p.VipAniTicks[i] != 10)
            continue;
        // Runs through all four frames of the badge.
        p.VipAniFrame[i] = static_cast<std::int16_t>((p.VipAniFrame[i] + 1) % 4);
        const int vip = p.Detail[static_cast<std::size_t>(i)].vip;
        if (vip >= 1 && vip <= 6) {
            badge->Visible = true;
            foundations::LoadResGif(c, 822 + 4 * vip + p.VipAniFrame[i], "GIF", *badge);
            c.MainForm().Pic1.bringToFront(*badge);
        } else {
            badge->Visible = false;
        }
        p.VipAniTicks[i] = 0;
    }
}

}  // namespace

double LeadingNumber(const std::string& text) {
    // Parsed by hand and with from_chars: no hexadecimal, no "inf", and no dependence on the
    // process locale (the host sets it from the environment, which can make ',' the point).
    std::size_t at = text.find_first_not_of(" \t\r\n");
    if (at == std::string::npos)
        return 0;
    bool negative = false;
    if (text[at] == '+' || text[at] == '-') {
        negative = text[at] == '-';
        ++at;
    }
    if (at >= text.size() ||
        !(std::isdigit(static_cast<unsigned char>(text[at])) || text[at] == '.'))
        return 0;
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data() + at, text.data() + text.size(), v);
    if (ec != std::errc{} || end == text.data() + at || !std::isfinite(v))
        return 0;
    return std::nearbyint(negative ? -v : v);
}

void WaitForConnection(app::Client& c, int limitMs) {
    platform::Runtime& rt = c.runtime();
    const std::int64_t start = rt.nowMs();
    while (c.svc.socket.State() == platform::SocketState::Connecting &&
           rt.nowMs() - start < limitMs) {
        rt.pump();
    }
}

void PhaseCountdowns(app::Client&) {}

void TimerBong_Timer(app::Client& c) {
    State& p = c.protocol;
    c.MainForm().TimerBong.setEnabled(false);
    const std::uint32_t leaves = p.leaveCount;
    ++p.g_SendTicks;
    ++p.g_RecvTicks;
    ++p.g_LoginTicks;
    ++p.g_ChatBlinkTicks;
    ++p.g_WatchTicks;
    ++p.g_TurnTicks;
    ++p.g_ReadyTicks;
    ++p.g_DeclareTicks;
    refreshers(c);
    loginStep(c);
    sendStep(c);
    receiveStep(c);
    chatBlinkStep(c);
    PhaseCountdowns(c);
    watchdogStep(c);
    if (p.g_DeclareTicks >= 20)
        p.g_DeclareTicks = 0;
    if (p.g_TurnTicks >= 20)
        p.g_TurnTicks = 0;
    if (p.g_ReadyTicks >= 20)
        p.g_ReadyTicks = 0;
    if (!pluginStep(c))
        return;
    emoticonStep(c);
    badgeStep(c);
    // Leaving the table during the tick stopped the timer; it stays stopped.
    if (p.leaveCount == leaves)
        c.MainForm().TimerBong.setEnabled(true);
}

}  // namespace protocol
