// Pure rules of what surrounds the cards: the boss keys' rows, the function keys the props
// plug-in hears, the Alt+C latch, the exit window's warnings, the toolbar's pictures and chat
// line, the player card, the start countdown's steps and the rules text.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "result/score_sheet.h"
#include "table/state.h"
#include "ui/control.h"

namespace table {

inline constexpr int kKeyAlt = 18;
inline constexpr int kKeyEsc = 27;
inline constexpr int kKeyC = 67;
inline constexpr int kKeyF1 = 112;
inline constexpr int kKeyF6 = 117;

// The windows the boss keys hide or unload.
enum class BossWindow { Information, Talk, VosSet, frmExit, Hero, Score, huifu, rule, frmBiaoqing };

// The handlers that carry a boss key.
enum class BossKeySource { Form, Pic3, Pic4, Sysmsg, Chat, Pic1, Pic2 };

// What one handler's boss key does: the flags it sets, the windows it unloads and then hides
// (each in order), and whether the plug-in hears F1 before the rest (the handlers that forward
// function keys) or after the windows.
struct BossKeyRow {
    bool f1Flag = false;
    bool bossMode = false;
    bool bossKey = false;
    std::vector<BossWindow> unload;
    std::vector<BossWindow> hide;
    bool pluginFirst = false;
};
const BossKeyRow& BossKeyFor(BossKeySource source);

// The function keys the main window passes to the plug-in: F1 always, F2..F6 only while the
// chat box does not have the focus.
bool FormForwardsKey(int keyCode, bool chatFocus);
// The chat box passes F1..F6.
bool ChatForwardsKey(int keyCode);

// The Alt+C latch: Alt marks element 0, C element 1, any other key clears both (Esc is not
// given to it). True when both are marked: the latch is cleared and the shortcut fires.
bool LatchAltC(std::array<std::int16_t, 2>& state, int keyCode);

// The exit window's warning.
enum class ExitWarning {
    None,
    Playing,      // "游戏正在进行，逃跑会扣分！"
    NotYetLevel,  // "还没有打到" + target + "级！退出将扣分！"
    StartSoon,    // the start warning of Label3
    Unfinished,   // "您未打完一圈，逃跑会扣分！"
};
inline constexpr const char* kExitQuestion = "您真的要退出吗？";
inline constexpr const char* kPlayingWarning = "游戏正在进行，逃跑会扣分！";
inline constexpr const char* kStartSoonWarning = "游戏马上开始，请不要退出，退出会被托管扣分！";
inline constexpr const char* kUnfinishedWarning = "您未打完一圈，逃跑会扣分！";
std::string NotYetLevelWarning(std::int16_t target);

// The warning of the toolbar's exit button.
ExitWarning ToolbarExitWarning(bool playing, bool spectator, std::int16_t levelState,
                               bool notYetLevel);
// The warning of Esc on the table (`onTable`) or in the second table box: the start warning,
// the hand in progress, and on the table the unfinished round (juNum as clamped to 0 and up).
ExitWarning EscExitWarning(bool startAni, bool playing, bool spectator, bool roundDone,
                           std::int32_t juNum, bool onTable);

// The toolbar's pictures, as entries of ButtonPicId: button 2 shows its start face while no
// hand was played at the table and the start button was not pressed, its continue face
// otherwise; -1 for an index outside 0..8.
int ToolbarNormalPicture(int index, std::int32_t juNum, bool noClickYet);
int ToolbarHoverPicture(int index, std::int32_t juNum, bool noClickYet);

// What the send button makes of the typed line: nothing, a public line or a whisper. A whisper
// is a text that begins with the pending whisper prefix; the prefix is cut off and the target's
// seat flag goes with it, or, without a target, the line goes to all naming the addressee.
struct ChatLine {
    bool send = false;
    std::string text;
    std::int16_t target = 0;  // byte 11: the whisper target's seat flag
};
ChatLine ToolbarChatLine(const std::string& typed, const std::string& whisperName,
                         std::int16_t whisperSeat, const std::string& ownName);

// The score board's name colour for a seat from its hero-list entry.
using result::ScoreNameColor;

// The player card: its nine values, the member level's name ("" outside 0..6) and its place in
// pixels of the screen for the seat.
std::string MemberLevelName(double memberLevel);
std::string SexText(std::uint8_t sex);
std::array<std::string, 9> PlayerCardValues(const DetailRec& d);
struct ScreenRect {
    double left = 0, top = 0, width = 0, height = 0;
};
struct CardPlace {
    double left = 0, top = 0;
};
CardPlace PlayerCardPlace(int seat, const ScreenRect& mainWindow, double pic1Left, double pic1Top,
                          double scaleX);
// The wealth tooltip for the label's caption.
std::string WealthTooltip(const std::string& caption);

// A window of `size` centred over `over`, by the window system's whole pixels.
CardPlace CentredOver(const ScreenRect& over, double width, double height);

// One step of the start countdown from the timer's Tag: the next frame number (its Tag) and
// whether a digit shows (frames 1 and 2) or the countdown is over.
struct AniStep {
    int frame = 0;
    bool show = false;
};
AniStep NextAniStep(const std::string& tag);

// The rules text of rule.ini: GBK bytes shown unchanged, cut at a character boundary after
// 64 KB.
inline constexpr std::size_t kMaxRulesBytes = 64 * 1024;
std::string RulesText(std::span<const std::uint8_t> gbk);

}  // namespace table
