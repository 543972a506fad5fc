// The props plug-in bridge: creating and initialising the plug-in, shutting it down, the calls
// of its methods, and the texts it shows in the chat history, the system-message lines and the
// prop label.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/client.h"
#include "economy/props.h"
#include "foundations/helpers.h"
#include "foundations/sysmsg.h"
#include "platform/files.h"
#include "platform/gbk.h"
#include "protocol/link_queries.h"

namespace economy {

namespace {

// The object to call: only while the plug-in is loaded.
platform::PropsPlugin* loaded(app::Client& c) {
    // Returns null when the state is 0 or below, even if an object is still held.
    return c.economy.g_PropState > 0 ? c.economy.g_PropObj.get() : nullptr;
}

// Runs one call of the plug-in; false when it threw.
template <class Call>
bool guarded(Call&& call) {
    try {
        call();
        return true;
    } catch (...) {
        // Anything thrown is swallowed and counts only as a failed call.
        return false;
    }
}

template <class Call>
void callLoaded(app::Client& c, Call&& call) {
    // Does nothing when the plug-in is not loaded. A throw is ignored, and any return value is
    // discarded.
    if (platform::PropsPlugin* p = loaded(c))
        guarded([&] { call(*p); });
}

ui::Picture toPicture(const platform::PropsPicture& p) {
    // No bytes yields a default picture rather than a decode attempt.
    if (p.bytes.empty())
        return {};
    return ui::pictureFromBytes(p.bytes);
}

void keepChestTables(PropsState& p, const platform::PropsChestTables& t) {
    p.BaoIconPos = t.iconPos;
    p.BaoCentre = t.centre;
    p.BaoSeatPos = t.seatPos;
    p.BaoLabelPos = t.labelPos;
    p.BaoTiming = t.timing;
    p.g_BaoChestPic = toPicture(t.chestPicture);
    p.BaoChestSize = t.chestSize;
    p.g_BaoPrizePic = toPicture(t.prizePicture);
    p.BaoPrizeSize = t.prizeSize;
}

// The icons beyond element 0 go; element 0 is hidden and disabled.
void removePropIcons(table::MainForm& f) {
    // Unloads from the highest index down to 1. Element 0 stays, and initProp loads elements 1..14
    // again.
    for (int i = f.ImgProp.ubound(); i >= 1; --i) f.ImgProp.unload(i);
    f.ImgProp[0].Visible = false;
    f.ImgProp[0].Enabled = false;
}

// Creates the object and initialises it; the state on the way is kept when a call fails.
bool initProp(app::Client& c) {
    State& e = c.economy;
    auto& f = c.MainForm();
    // Done before any check, so the bank is shown and the form enabled even when loading fails.
    f.Bank.Visible = true;
    f.Pic1.bringToFront(f.Bank);
    f.Enabled = true;
    e.props.PropSeatNames = {};
    const bool inRoom = protocol::InRoom(c);

    // Creation is tried only with no object and state 0. Once the state is -1, no seating call
    // creates it again.
    if (!e.g_PropObj && e.g_PropState == 0) {
        if (!inRoom) {
            e.g_PropState = -1;
            return false;
        }
        // Found from the executable's folder, never from the current one.
        platform::PropsLibraryFile file = c.svc.plugins.find(platform::programFolder());
        // A throw from load is swallowed; whether the library is usable is read from file.found
        // afterwards.
        guarded([&] { c.svc.plugins.load(file); });
        if (!file.found) {
            // One that another user could change, or that does not load, is not loaded: the game
            // goes on without it.
            if (!file.refused.empty())
                foundations::sayWhy("the props plug-in " + file.path +
                                    " is not loaded: " + file.refused);
            e.g_PropState = -1;
            return false;
        }
        std::shared_ptr<platform::PropsPlugin> object;
        guarded([&] { object = c.svc.plugins.create(file); });
        // The state stays 0, so the next seated frame tries again.
        if (!object)
            return false;  // still 0: the next seated frame tries again
        e.g_PropObj = std::move(object);
    }

    if (!e.g_PropObj || !inRoom) {
        e.g_PropState = -1;
        return false;
    }
    // Set before Initdll, so a throw from Initdll or GetBaoInfo leaves -1 with the object kept. A
    // refusal sets 0 and drops the object, so it is created anew next time.
    e.g_PropState = -1;
    platform::PropsInit init;
    init.account = c.table.g_UserName;
    init.password = c.table.g_Password;
    init.caller = "DLL";
    init.tag = "props";
    // Mode 1 only when g_ScaleY is exactly 1.0; any other scale sends 2.
    init.screenMode = c.foundations.g_ScaleY == 1.0 ? 1 : 2;
    init.param = e.g_PropParam;
    bool usable = false;
    if (!guarded([&] { usable = e.g_PropObj->Initdll(init); }))
        return false;
    if (!usable) {
        e.g_bPropReady = false;
        e.g_PropState = 0;
        e.g_PropObj.reset();
        return false;
    }
    platform::PropsChestTables tables;
    bool chests = false;
    if (!guarded([&] { chests = e.g_PropObj->GetBaoInfo(tables); }))
        return false;
    keepChestTables(e.props, tables);
    // Both 1 and 2 count as loaded; 2 also means GetBaoInfo reported chests.
    e.g_PropState = chests ? 2 : 1;

    f.ImgProp[0].Visible = false;
    f.ImgProp[0].Enabled = false;
    // With element 0, this gives 15 icons, all hidden and disabled until the plug-in shows them.
    for (int i = 1; i <= 14; ++i) {
        ui::Image& icon = f.ImgProp.load(i);
        icon.Visible = false;
        icon.Enabled = false;
    }
    e.g_bPropReady = true;
    return true;
}

}  // namespace

void InitProp(app::Client& c) {
    // The result is dropped; callers read g_PropState.
    initProp(c);
}

bool PropLoaded(const app::Client& c) {
    return c.economy.g_PropState > 0;
}

int PropState(const app::Client& c) {
    return c.economy.g_PropState;
}

bool PropsLoaded(const app::Client& c) {
    return c.economy.g_PropState > 0;
}

void EndProps(app::Client& c) {
    // ExitProp runs only while loaded. The state and object are cleared either way, so a plug-in
    // that never finished loading is still released.
    if (PropsLoaded(c))
        ExitProp(c, 1);
    c.economy.g_PropState = 0;
    c.economy.g_PropObj.reset();
}

void RecStateWhileLoaded(app::Client& c, int kind, bool flag) {
    if (PropsLoaded(c))
        rec_state(c, kind, flag);
}

void ExitProp(app::Client& c, std::int16_t n) {
    State& e = c.economy;
    if (e.g_PropState < 1)
        return;
    // Runs first, because callLoaded needs the state still positive. Setting it to 0 first would
    // skip the plug-in's own shutdown.
    InitExit(c, n);
    e.g_PropState = 0;
    e.g_bPropReady = false;
    ++e.props.run;
    e.g_bBaoCountdown = false;
    e.props.g_bPropEffectOn = false;
    e.props.g_bPropLabelOn = false;
    table::MainForm* f = c.MainForm.ifLoaded();
    // Without a loaded form, only the state is changed.
    if (!f)
        return;
    f->TimerProp.setEnabled(false);
    removePropIcons(*f);
    f->LbProp.Caption = "";
    f->LbProp.Visible = false;
}

void ResetPropShow(app::Client& c) {
    State& e = c.economy;
    auto& f = c.MainForm();
    f.ImgProp.forEach([](int, ui::Image& icon) {
        // Only icons that are visible or enabled are touched.
        if (icon.Visible || icon.Enabled) {
            icon.Visible = false;
            icon.Enabled = false;
        }
    });
    if (f.LbProp.Visible) {
        f.LbProp.Caption = "";
        f.LbProp.Visible = false;
    }
    if (e.g_PropState > 0)
        InitShowNext(c, true);
    e.PropScoreText = {};
    e.props.PropResultLines.clear();
    e.PropChipScore.fill(0);
}

void FixBuffPos(app::Client& c) {
    callLoaded(c, [](platform::PropsPlugin& p) { p.FixBuffPos(); });
}

void ClearUser(app::Client& c, std::int16_t seat) {
    callLoaded(c, [&](platform::PropsPlugin& p) { p.ClearUser(seat); });
}

bool SetUserinfo(app::Client& c, const std::string& username, const std::string& account,
                 std::uint8_t seat, std::int16_t t, bool member, std::uint8_t sex,
                 const std::string& nameTag, const std::string& figure) {
    // Needs only the object, not a positive state. With no object the player counts as accepted,
    // and a throw counts as refused.
    platform::PropsPlugin* p = c.economy.g_PropObj.get();
    if (!p)
        return true;
    const platform::PropsUser user{username, account, seat, t, member, sex, nameTag, figure};
    bool accepted = false;
    if (!guarded([&] { accepted = p->SetUserinfo(user); }))
        return false;
    return accepted;
}

void rec_state(app::Client& c, int kind, bool flag) {
    callLoaded(
        c, [&](platform::PropsPlugin& p) { p.rec_state(static_cast<std::int16_t>(kind), flag); });
}

std::int16_t CheckSendBuff(app::Client& c) {
    std::int32_t n = 0;
    // A count outside 1..32767, such as -5 or 40000, becomes 0, and the pump then fetches nothing.
    callLoaded(c, [&](platform::PropsPlugin& p) { n = p.CheckSendBuff(); });
    // A count that is no 16-bit number counts as none.
    return n > 0 && n <= 32767 ? static_cast<std::int16_t>(n) : 0;
}

void GetSendBuff(app::Client& c) {
    State::PropOut& out = c.economy.propOut;
    platform::PropsPlugin* p = loaded(c);
    if (!p)
        return;
    platform::PropsOutput o;
    // The current buffers go in, and the results are moved back only after a call that did not
    // throw.
    o.text = out.g_PropOutText;
    o.frame = out.g_PropOutFrame;
    o.kind = out.g_PropOutKind;
    o.rect = out.g_PropOutRect;
    o.params = out.g_PropOutParams;
    if (!guarded([&] { p->GetSendBuff(o); }))
        return;  // the kind stays -1: nothing happens
    out.g_PropOutPic = toPicture(o.picture);
    out.g_PropOutText = std::move(o.text);
    out.g_PropOutFrame = std::move(o.frame);
    out.g_PropOutKind =
        o.kind >= -32768 && o.kind <= 32767 ? static_cast<std::int16_t>(o.kind) : -1;
    out.g_PropOutRect = std::move(o.rect);
    out.g_PropOutParams = std::move(o.params);
}

std::int16_t GetScoreInfo(app::Client& c) {
    State& e = c.economy;
    platform::PropsPlugin* p = loaded(c);
    if (!p)
        return 0;
    // The stored scores go in. They are replaced only when every chip amount is finite and below
    // 1e15 in magnitude; otherwise they stay as they were and 0 is returned.
    platform::PropsScores s;
    s.texts = e.PropScoreText;
    s.chips = e.PropChipScore;
    s.info = e.PropScoreInfo;
    std::int32_t ready = 0;
    if (!guarded([&] { ready = p->GetScoreInfo(s); }))
        return 0;
    // Amounts that are no numbers make the data unusable: the call failed.
    if (!std::all_of(s.chips.begin(), s.chips.end(),
                     [](double v) { return std::isfinite(v) && std::fabs(v) < 1e15; }))
        return 0;
    e.PropScoreText = std::move(s.texts);
    e.PropChipScore = s.chips;
    e.PropScoreInfo = std::move(s.info);
    // Only a reply of exactly 1 counts as ready.
    return ready == 1 ? 1 : 0;
}

void InitShowNext(app::Client& c, bool flag) {
    callLoaded(c, [&](platform::PropsPlugin& p) { p.InitShowNext(flag); });
}

void InitShowEnd(app::Client& c) {
    callLoaded(c, [](platform::PropsPlugin& p) { p.InitShowEnd(); });
}

void Rec_MSG(app::Client& c, const foundations::Frame& frame) {
    callLoaded(c, [&](platform::PropsPlugin& p) { p.Rec_MSG(frame); });
}

void setbankstate(app::Client& c, std::int16_t state) {
    callLoaded(c, [&](platform::PropsPlugin& p) { p.setbankstate(state); });
}

void SetKeyDown(app::Client& c, std::int16_t keyCode) {
    callLoaded(c, [&](platform::PropsPlugin& p) { p.SetKeyDown(keyCode); });
}

void UpdataMyProp(app::Client& c, bool flag) {
    callLoaded(c, [&](platform::PropsPlugin& p) { p.UpdataMyProp(flag); });
}

void ShowGif(app::Client& c, bool on) {
    callLoaded(c, [&](platform::PropsPlugin& p) { p.ShowGif(1, on); });
}

void InitExit(app::Client& c, std::int16_t n) {
    callLoaded(c, [&](platform::PropsPlugin& p) { p.InitExit(n); });
}

void ErasePropScores(app::Client& c) {
    State& e = c.economy;
    e.PropScoreText = {};
    e.PropChipScore.fill(0);
    e.PropScoreInfo = {};
}

void UsePropScore(app::Client& c, std::size_t seat) {
    State& e = c.economy;
    // The seat indexes PropChipScore and PropScoreText directly, so it must be within their size.
    e.PropChipScore[seat] = 0;
    e.PropScoreText[seat].clear();
    e.PropScoreInfo = {};
}

void ShowPropText(app::Client& c, const std::string& text) {
    ui::ListBox& history = c.Talk().Text1;
    // Wrapped at width 44, then scrolled so that the last line is in view.
    foundations::AddWrappedText(history, text, 44);
    if (history.ListCount() > 0)
        history.TopIndex = history.ListCount() - 1;
    foundations::PutSysmsgLine(c, text);
}

void PutPropSysmsg(app::Client& c, const std::string& text) {
    foundations::PutSysmsgWholeLine(c, text);
}

void ShowPropMessage(app::Client& c) {
    State& e = c.economy;
    const State::PropOut& out = e.propOut;
    // Checked before rect[0..3] and params[0..4] are read.
    if (!PropMessageUsable(out.g_PropOutRect, out.g_PropOutParams))
        return;
    auto& f = c.MainForm();
    ui::Label& label = f.LbProp;
    const auto& rect = out.g_PropOutRect;
    const auto& params = out.g_PropOutParams;
    label.Visible = false;
    label.Move(rect[2], rect[3], rect[0], rect[1]);
    label.Font.Size = params[2];
    // Only the low 24 bits are kept: 0xFF123456 becomes 0x123456.
    label.ForeColor = static_cast<ui::Color>(params[3]) & 0xFFFFFF;
    label.Align = static_cast<ui::Alignment>(params[4]);
    label.Caption = out.g_PropOutText;
    label.Visible = true;
    f.Pic1.bringToFront(label);
    // params[0] is the timer interval and params[1] the tick limit; if either is below 1, no
    // countdown starts.
    if (params[0] < 1 || params[1] < 1)
        return;  // the text stays until something else clears the label
    f.TimerProp.setInterval(params[0]);
    // The limit is clamped to fit 16 bits: 100000 becomes 32767.
    e.props.g_PropLabelLimit = static_cast<std::int16_t>(std::min(params[1], 32767));
    e.props.g_PropLabelTicks = 0;
    e.props.g_bPropLabelOn = true;
    f.TimerProp.setEnabled(true);
}

std::int16_t GetAnsiLen(const std::string& text) {
    int n = 0;
    // Columns are summed per code point, so a double-byte character adds 2: "ab" followed by one
    // such character gives 4. The total is clamped to 32767.
    for (char32_t cp : platform::toCodePoints(text)) n += platform::gbkColumns(cp);
    return static_cast<std::int16_t>(std::min(n, 32767));
}

bool PropMessageUsable(const std::vector<std::int32_t>& rect,
                       const std::vector<std::int32_t>& params) {
    // The rect must have exactly 4 values and params at least 5. Only the font size params[2]
    // (1..144) and the alignment params[4] (0..2) are range-checked.
    return rect.size() == 4 && params.size() >= 5 && params[2] >= 1 && params[2] <= 144 &&
           params[4] >= 0 && params[4] <= 2;
}

}  // namespace economy
