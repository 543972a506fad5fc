// Treasure chests after a hand the plug-in settles: the chests laid out on the table, the choice
// (a click, or at random when the time runs out), the flights, the counted-up amounts and the
// final lines, and the hand result shown at the end.
#include <algorithm>
#include <cmath>

#include "app/client.h"
#include "economy/props.h"
#include "foundations/helpers.h"
#include "foundations/numbers.h"

namespace economy {

namespace {

// Shown above the five-second countdown when the own seat takes part and can click one of its own
// chests.
constexpr const char* kChoosePrompt = "请选择一个宝箱打开";
// Shown instead when only other seats take part; their chests are picked here at random and cannot
// be clicked.
constexpr const char* kWaitPrompt = "请等待其他玩家打开宝箱";

// A seat takes part when either of its two texts in PropScoreInfo is non-empty: index 0 is its
// name and index 1 is its "|"-joined result lines.
bool takesPart(const State& e, int seat) {
    const auto& info = e.PropScoreInfo[static_cast<std::size_t>(seat)];
    return !info[0].empty() || !info[1].empty();
}

// The hand result that waited for the plug-in, shown now.
void showWaitingResult(app::Client& c) {
    // The hook is optional; with none set, only the InitShowNext step below can still run.
    if (c.economy.hooks.ShowRoundScore)
        c.economy.hooks.ShowRoundScore(c);
    if (c.economy.g_PropState > 0)
        InitShowNext(c, false);
}

// The five closed chests of group g (icons 5g..5g+4), clickable or not.
void layChests(app::Client& c, int group, bool clickable) {
    const PropsState& p = c.economy.props;
    auto& f = c.MainForm();
    // Groups are numbered in the order the taking-part seats are met, so the second such seat gets
    // icons 5..9.
    for (int i = 5 * group; i < 5 * group + 5; ++i) {
        ui::Image& icon = f.ImgProp.load(i);
        const auto& at = p.BaoIconPos[static_cast<std::size_t>(i)];
        icon.Move(at[0], at[1], p.BaoChestSize[0], p.BaoChestSize[1]);
        icon.setPicture(p.g_BaoChestPic);
        icon.Visible = true;
        icon.Enabled = clickable;
        f.Pic1.bringToFront(icon);
    }
}

// The separator goes only between entries, so an empty list gives an empty string and one line
// comes back unchanged.
std::string joinLines(const std::vector<std::string>& lines, const char* between) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i)
            out += between;
        out += lines[i];
    }
    return out;
}

void addToHistory(app::Client& c, const std::string& line) {
    ui::ListBox& history = c.Talk().Text1;
    // Long lines are wrapped at width 44. Setting TopIndex to the last entry then keeps the newest
    // line in view.
    foundations::AddWrappedText(history, line, 44);
    if (history.ListCount() > 0)
        history.TopIndex = history.ListCount() - 1;
}

// Step -1 of the result display: it sizes and places the label and gives each seat with chips a
// per-tick step. For example, 1000 chips with an effect limit of 10 count up by 100 on each tick.
void prepareResult(app::Client& c) {
    State& e = c.economy;
    PropsState& p = e.props;
    auto& f = c.MainForm();
    int nameWidth = 0;
    for (std::size_t s = 0; s < 4; ++s) {
        p.PropSeatNames[s] = e.PropScoreInfo[s][0];
        nameWidth = std::max<int>(nameWidth, GetAnsiLen(p.PropSeatNames[s]));
    }
    p.nameWidth = static_cast<std::int16_t>(nameWidth);
    p.stepAmount.fill(0);
    p.shownAmount.fill(0);
    int n = 0;
    double greatest = 0;
    int longest = 0;
    // The limit is at least 1, so the step division never divides by zero.
    const double limit = std::max<int>(1, p.g_PropEffectLimit);
    for (std::size_t s = 0; s < 4; ++s) {
        const double chips = e.PropChipScore[s];
        if (chips > 0) {
            greatest = std::max(greatest, chips);
            p.stepAmount[s] = static_cast<float>(chips / limit);
            // A seat with chips adds two units of height. Each result line adds one, so four units
            // give 4 * 30 = 120 and two or fewer give 50.
            n += 2;
        }
        if (!e.PropScoreInfo[s][1].empty()) {
            // PropResultLines is scratch space here and is overwritten for each seat; only the
            // line count and the longest width are kept.
            p.PropResultLines = foundations::splitOn(e.PropScoreInfo[s][1], '|');
            for (const std::string& part : p.PropResultLines) {
                ++n;
                longest = std::max<int>(longest, GetAnsiLen(part));
            }
        }
    }
    p.amountWidth = static_cast<std::int16_t>(foundations::DigitsText(greatest).size());
    const double height = n > 2 ? n * 30 : 50;
    // A name 8 wide with amounts 4 wide and no longer line gives (8 + 4 + 4) * 14 = 224.
    const double width = (std::max(p.amountWidth + p.nameWidth, longest) + 4) * 14;
    ui::Label& label = f.LbProp;
    label.Caption = "";
    // Centred on BaoLabelPos[0]: the left edge is half the width to its left.
    label.Move(p.BaoLabelPos[0] - width / 2, p.BaoLabelPos[1], width, height);
    label.Align = ui::Alignment::Center;
    label.ForeColor = ui::rgb(255, 255, 0);
    label.Visible = true;
    f.Pic1.bringToFront(label);
}

std::string amountLine(const PropsState& p, std::size_t seat, const std::string& amount) {
    return p.PropSeatNames[seat] + foundations::PadSpaces(amount, p.amountWidth) + "金币";
}

// A count-up tick writes the amount before adding the step, so tick 1 shows 0 and tick k shows (k
// - 1) steps. The exact total comes only from finalLines.
void countUp(app::Client& c) {
    State& e = c.economy;
    PropsState& p = e.props;
    std::vector<std::string> lines;
    for (std::size_t s = 0; s < 4; ++s) {
        // Seats with no chips are left out of the counting lines, even when they take part.
        if (e.PropChipScore[s] == 0)
            continue;
        const double shown = std::nearbyint(p.shownAmount[s]);
        lines.push_back(amountLine(p, s, foundations::DigitsText(shown)));
        p.shownAmount[s] += p.stepAmount[s];
    }
    auto& f = c.MainForm();
    f.LbProp.Caption = joinLines(lines, "\r\n");
    f.Pic1.bringToFront(f.LbProp);
}

// The closing step writes the exact chip amounts and every result line. Each line also goes to the
// chat history, and all are joined into one system message.
void finalLines(app::Client& c) {
    State& e = c.economy;
    PropsState& p = e.props;
    std::vector<std::string> lines;
    for (std::size_t s = 0; s < 4; ++s) {
        if (e.PropChipScore[s] != 0) {
            const std::string line = amountLine(p, s, foundations::DigitsText(e.PropChipScore[s]));
            addToHistory(c, line);
            lines.push_back(line);
        }
        if (!e.PropScoreInfo[s][1].empty()) {
            p.PropResultLines = foundations::splitOn(e.PropScoreInfo[s][1], '|');
            for (const std::string& part : p.PropResultLines) {
                lines.push_back(part);
                addToHistory(c, part);
            }
        }
    }
    p.PropResultLines.clear();
    // One entry of the system-message lines; a list line cannot break, so blanks join them.
    PutPropSysmsg(c, joinLines(lines, " "));
    // Zeroing the running amounts leaves no leftover step for the next chest phase.
    p.stepAmount.fill(0);
    p.shownAmount.fill(0);
    auto& f = c.MainForm();
    f.LbProp.Caption = joinLines(lines, "\r\n");
    f.Pic1.bringToFront(f.LbProp);
}

}  // namespace

// A fraction of 0.3 gives 1.2, so chest 1. A fraction of 0.375 gives 1.5, where the floor 1 is
// odd, so chest 2. A fraction of 0.625 gives 2.5, where the floor 2 is even, so chest 2 stays.
int RandomChest(double fraction) {
    // Four times the fraction to the nearest whole number, halves to the even one: the two end
    // chests come half as often as the three between them.
    const double x = (fraction >= 0 ? std::min(fraction, 1.0) : 0.0) * 4;
    const double down = std::floor(x);
    const double rest = x - down;
    double r = down;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(down, 2.0) != 0))
        r = down + 1;
    // Values outside [0, 1] are first pinned to the ends, and the clamp keeps the result within
    // the five chests of a group.
    return std::clamp(static_cast<int>(r), 0, 4);
}

// Fifteen icon positions give three groups of five chests. Four seat targets are needed, and both
// timing values must be at least 1 so the clock interval and the effect limit are usable.
bool ChestTablesUsable(const PropsState& p) {
    auto pair = [](const std::vector<std::int32_t>& v) { return v.size() >= 2; };
    auto size = [&](const std::vector<std::int32_t>& v) {
        return pair(v) && v[0] >= 0 && v[1] >= 0;
    };
    return p.BaoIconPos.size() >= 15 && pair(p.BaoCentre) && p.BaoSeatPos.size() >= 4 &&
           pair(p.BaoLabelPos) && p.BaoTiming.size() >= 2 && p.BaoTiming[0] >= 1 &&
           p.BaoTiming[1] >= 1 && size(p.BaoChestSize) && size(p.BaoPrizeSize);
}

void PlayBaoXiang(app::Client& c) {
    State& e = c.economy;
    PropsState& p = e.props;
    auto& f = c.MainForm();
    f.LbProp.Caption = "";
    // Every seat starts unchosen, so a phase that ends early leaves nothing to fly.
    p.BaoChosen.fill(-1);
    int first = -1;
    for (int s = 0; s < 4 && first < 0; ++s)
        if (takesPart(e, s))
            first = s;
    // Nobody opens a chest, or the plug-in's tables cannot lay them out: the result comes now.
    if (first < 0 || !ChestTablesUsable(p)) {
        showWaitingResult(c);
        return;
    }
    std::string prompt;
    // When the own seat takes part, only group 0 is laid out, and for it alone; the other seats'
    // chests are not laid or picked.
    if (first == 0) {
        layChests(c, 0, true);
        prompt = kChoosePrompt;
    } else {
        int group = 0;
        for (int s = 1; s <= 3; ++s) {
            if (!takesPart(e, s))
                continue;
            layChests(c, group, false);
            // The random pick is stored as an absolute icon index inside that seat's group, ready
            // for UseProp's n = -1 path.
            p.BaoChosen[static_cast<std::size_t>(s)] =
                static_cast<std::int16_t>(5 * group + RandomChest(c.svc.random.next()));
            ++group;
        }
        prompt = kWaitPrompt;
    }
    ui::Label& label = f.LbProp;
    label.Align = ui::Alignment::Center;
    const double w = GetAnsiLen(prompt) * 14;
    label.Move(p.BaoLabelPos[0] - w / 2, p.BaoLabelPos[1], w, 50);
    // The second line shows the seconds left, starting from the 5 set in g_BaoSeconds below.
    label.Caption = prompt + "\r\n5";
    label.ForeColor = ui::rgb(255, 0, 0);
    label.Visible = true;
    f.Pic1.bringToFront(label);
    // The label countdown is turned off so TimerProp does not clear this prompt while the chest
    // phase runs.
    p.g_bPropLabelOn = false;
    e.g_bBaoCountdown = true;
    e.g_BaoTicks = 0;
    e.g_BaoSeconds = 5;
}

void ShowChestText(app::Client& c, const std::string& text) {
    auto& f = c.MainForm();
    f.LbProp.Caption = text;
    f.Pic1.bringToFront(f.LbProp);
}

void ImgProp_Click(app::Client& c, int index) {
    State& e = c.economy;
    // Outside state 2, a click clears the phase instead: every loaded icon above element 0 is
    // unloaded and element 0 is hidden.
    if (e.g_PropState == 2) {
        if (e.g_bPropClicked)
            return;
        // Set before the flight: it waits, and a second click meanwhile does nothing.
        e.g_bPropClicked = true;
        UseProp(c, index);
        return;
    }
    auto& f = c.MainForm();
    for (int i = f.ImgProp.ubound(); i >= 1; --i) f.ImgProp.unload(i);
    f.ImgProp[0].Visible = false;
    f.ImgProp[0].Enabled = false;
}

void UseProp(app::Client& c, int n) {
    State& e = c.economy;
    PropsState& p = e.props;
    // Accepted indices are -1 (the other seats' pre-picked chests) or 0..14, the fifteen laid-out
    // icons.
    if (!ChestTablesUsable(p) || n < -1 || n > 14)
        return;
    // Each flight waits inside MoveBao, so the run counter is saved first to notice a shutdown
    // during those waits.
    const std::uint32_t run = p.run;
    if (n != -1) {
        p.BaoChosen[0] = static_cast<std::int16_t>(n);
        // With a non-zero mode, the chest flies to the centre and the rest of its group is hidden.
        FlyPropIcon(c, n, -1, 0);
    } else {
        for (std::size_t s = 1; s <= 3; ++s)
            if (p.BaoChosen[s] != -1)
                FlyPropIcon(c, p.BaoChosen[s], -1, 0);
    }
    // The plug-in went during the flights: its chests went with it.
    if (p.run != run)
        return;
    auto& f = c.MainForm();
    for (std::int16_t chosen : p.BaoChosen) {
        if (ui::Image* icon = chosen >= 0 ? f.ImgProp.get(chosen) : nullptr) {
            icon->Visible = false;
            icon->Enabled = false;
        }
    }
    // The effect starts only after the flights: the clock interval comes from BaoTiming[0], the
    // count-up length from BaoTiming[1], and prepareResult runs at once as step -1.
    if (e.g_PropState == 2)
        ShowGif(c, true);
    f.TimerProp.setInterval(std::max<int>(1, p.BaoTiming[0]));
    p.g_PropEffectTicks = 0;
    p.g_PropEffectLimit = std::max<std::int16_t>(1, p.BaoTiming[1]);
    p.g_bPropEffectOn = true;
    p.g_bPropLabelOn = false;
    ShowPropResult(c, -1);
    f.TimerProp.setEnabled(true);
}

bool FlyPropIcon(app::Client& c, int index, int mode, int seat) {
    const PropsState& p = c.economy.props;
    auto& f = c.MainForm();
    ui::Image* icon = f.ImgProp.get(index);
    // Returns false without moving anything when the icon is not loaded, the tables are unusable
    // or the seat is outside 0..3.
    if (!icon || !ChestTablesUsable(p) || seat < 0 || seat > 3)
        return false;
    // A non-zero mode sends the closed chest to the centre and hides it on arrival. Mode 0 turns
    // the same icon into the prize picture and sends it from the centre to the seat's target.
    if (mode != 0) {
        icon->Enabled = false;
        const int group = index / 5;
        for (int i = 5 * group; i < 5 * group + 5; ++i) {
            ui::Image* other = f.ImgProp.get(i);
            if (i != index && other && other->Visible) {
                other->Visible = false;
                other->Enabled = false;
            }
        }
        // The chest's top-left corner is placed so that the chest is centred on BaoCentre.
        const bool done = MoveBao(c, std::nearbyint(icon->Left), std::nearbyint(icon->Top),
                                  p.BaoCentre[0] - p.BaoChestSize[0] / 2.0,
                                  p.BaoCentre[1] - p.BaoChestSize[1] / 2.0, index);
        // The icon is looked up again because it may have been unloaded during the flight.
        if (ui::Image* after = f.ImgProp.get(index))
            after->Visible = false;
        return done;
    }
    const double x0 = p.BaoCentre[0] - p.BaoPrizeSize[0] / 2.0;
    const double y0 = p.BaoCentre[1] - p.BaoPrizeSize[1] / 2.0;
    icon->Move(x0, y0, p.BaoPrizeSize[0], p.BaoPrizeSize[1]);
    icon->setPicture(p.g_BaoPrizePic);
    icon->Visible = true;
    const auto& to = p.BaoSeatPos[static_cast<std::size_t>(seat)];
    return MoveBao(c, x0, y0, to[0], to[1], index);
}

// Five equal steps, each followed by a 37 ms wait. Going from x 100 to 300 gives dx 40 and stops
// at 140, 180, 220, 260 and 300.
bool MoveBao(app::Client& c, double x0, double y0, double x1, double y1, int index) {
    const float dx = static_cast<float>((x1 - x0) / 5);
    const float dy = static_cast<float>((y1 - y0) / 5);
    for (int i = 1; i <= 5; ++i) {
        // The icon is looked up after every wait: the plug-in may have gone with it.
        table::MainForm* f = c.MainForm.ifLoaded();
        ui::Image* icon = f ? f->ImgProp.get(index) : nullptr;
        if (!icon)
            return false;
        // The last step lands exactly on the target, whatever the steps' rounding.
        if (i == 5)
            icon->Move(x1, y1);
        else
            icon->Move(x0 + i * dx, y0 + i * dy);
        foundations::WaitMs(c, 37);
    }
    return true;
}

// Does nothing with unusable tables. Otherwise step -1 prepares the display, steps below the limit
// count up, and the limit itself closes with the final lines.
void ShowPropResult(app::Client& c, int step) {
    const PropsState& p = c.economy.props;
    if (!ChestTablesUsable(p))
        return;
    if (step == -1)
        prepareResult(c);
    else if (step < p.g_PropEffectLimit)
        countUp(c);
    else
        finalLines(c);
}

// The clock stops itself at once and starts again at the end only if a countdown is still running,
// so the early returns leave it off.
void TimerProp_Timer(app::Client& c) {
    State& e = c.economy;
    PropsState& p = e.props;
    auto& f = c.MainForm();
    f.TimerProp.setEnabled(false);
    // The label countdown runs only while no chest effect does. When it reaches its limit, it
    // clears and hides the label.
    if (p.g_bPropLabelOn && !p.g_bPropEffectOn) {
        if (++p.g_PropLabelTicks >= p.g_PropLabelLimit) {
            f.LbProp.Caption = "";
            f.LbProp.Visible = false;
            p.g_PropLabelTicks = 0;
            p.g_bPropLabelOn = false;
            return;
        }
    }
    if (p.g_bPropEffectOn) {
        ++p.g_PropEffectTicks;
        // Ticks 1 to limit-1 count up; the tick that reaches the limit shows the final lines, then
        // flies the prizes and shows the waiting hand result.
        if (p.g_PropEffectTicks < p.g_PropEffectLimit) {
            ShowPropResult(c, p.g_PropEffectTicks);
        } else {
            p.g_bPropEffectOn = false;
            p.g_PropEffectTicks = 0;
            ShowPropResult(c, p.g_PropEffectLimit);
            if (e.g_PropState > 0)
                ShowGif(c, false);
            const std::uint32_t run = p.run;
            // The own seat's chest wins: when it is set, only its prize flies, to the own seat 0;
            // otherwise each pre-picked seat gets its own prize.
            if (p.BaoChosen[0] != -1) {
                FlyPropIcon(c, p.BaoChosen[0], 0, 0);
            } else {
                for (int s = 1; s <= 3; ++s)
                    if (p.BaoChosen[static_cast<std::size_t>(s)] != -1)
                        FlyPropIcon(c, p.BaoChosen[static_cast<std::size_t>(s)], 0, s);
            }
            // The plug-in went during the flights: the result is not this display's any more.
            if (p.run != run)
                return;
            showWaitingResult(c);
            return;
        }
    }
    // Nothing left to count: the clock stays off until a label text or a chest starts it.
    if (p.g_bPropLabelOn || p.g_bPropEffectOn)
        f.TimerProp.setEnabled(true);
}

}  // namespace economy
