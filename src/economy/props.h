// The props plug-in bridge, its output pump, the treasure-chest countdown and the commands
// that go to the plug-in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/client_fwd.h"
#include "foundations/frame.h"

namespace table {
class MainForm;
}

namespace economy {

struct PropsState;

// What the plug-in's outputs do to the table, set when the Client is wired.
struct Hooks {
    void (*Tou_Click)(app::Client&, int index) = nullptr;
    void (*Pic1_KeyDown)(app::Client&, int keyCode, int shift) = nullptr;
    void (*Tou_MouseMove)(app::Client&, int index) = nullptr;
    // The chests' end shows the hand result that waited for them (the result's ResultMsg).
    void (*ShowRoundScore)(app::Client&) = nullptr;
    // The main timer's prop step shows a hand result that waited for the plug-in.
    void (*ShowDeferredResult)(app::Client&) = nullptr;
};

// Every plug-in method below is called only while g_PropState is positive (SetUserinfo only
// needs the object); a method that throws counts as failed and never ends the program.

// Creates and initialises the plug-in (the seating command calls it while g_PropState is 0):
// g_PropState becomes 1 or 2 when loaded, 0 again when its initialisation fails, -1 when the
// program is not in the room or the plug-in is missing.
void InitProp(app::Client& c);
// Shuts the plug-in down: n goes to the plug-in; nothing happens while it is not loaded.
void ExitProp(app::Client& c, std::int16_t n);
// The plug-in is loaded (with or without its treasure chests).
bool PropLoaded(const app::Client& c);
// g_PropState, and whether the plug-in is loaded (positive).
int PropState(const app::Client& c);
bool PropsLoaded(const app::Client& c);
// The program ends: the plug-in shut down with 1 while loaded, marked not loaded, and its object
// dropped so that its own shutdown runs and its library is closed.
void EndProps(app::Client& c);
// rec_state while the plug-in is loaded; nothing otherwise.
void RecStateWhileLoaded(app::Client& c, int kind, bool flag);
// Takes the prop icons and texts off the table and erases the plug-in's score data.
void ResetPropShow(app::Client& c);
// Places the prop icons again after the window changed.
void FixBuffPos(app::Client& c);

// The plug-in's methods.
// The player of relative seat 1..3 is replaced.
void ClearUser(app::Client& c, std::int16_t seat);
// The player of relative seat t, as seated: name, account, seat flag, seat, member, sex, tag
// and figure code. False when the plug-in refuses them.
bool SetUserinfo(app::Client& c, const std::string& username, const std::string& account,
                 std::uint8_t seat, std::int16_t t, bool member, std::uint8_t sex,
                 const std::string& nameTag, const std::string& figure);
void rec_state(app::Client& c, int kind, bool flag);
std::int16_t CheckSendBuff(app::Client& c);
// Fills c.economy.propOut with the next output.
void GetSendBuff(app::Client& c);
std::int16_t GetScoreInfo(app::Client& c);
void InitShowNext(app::Client& c, bool flag);
void InitShowEnd(app::Client& c);
void Rec_MSG(app::Client& c, const foundations::Frame& frame);
// The table's bank state (the toolbar and Esc pass 2), a function key pressed on the table or
// in the chat box, and the own props brought up to date when the table is left.
void setbankstate(app::Client& c, std::int16_t state);
void SetKeyDown(app::Client& c, std::int16_t keyCode);
void UpdataMyProp(app::Client& c, bool flag);

void ErasePropScores(app::Client& c);
// One seat's plug-in score used up by the hand result's sheet: its chip score and text cleared,
// and the score data with them.
void UsePropScore(app::Client& c, std::size_t seat);
void ShowPropText(app::Client& c, const std::string& text);
void ShowPropMessage(app::Client& c);
// A text into the system-message lines as ShowPropText puts it there, but whole.
void PutPropSysmsg(app::Client& c, const std::string& text);
void PlayBaoXiang(app::Client& c);
void UseProp(app::Client& c, int n);
// The chest label LbProp shows the text and comes to the front.
void ShowChestText(app::Client& c, const std::string& text);

// The plug-in's chest effect on (the chest opens) or off, and its shutdown (n 1 when the program
// ends).
void ShowGif(app::Client& c, bool on);
void InitExit(app::Client& c, std::int16_t n);

// The effects clock: the label's countdown and the chest effect, whose end flies the prizes and
// shows the waiting hand result.
void TimerProp_Timer(app::Client& c);
// A click on a prop icon: opens that chest while the player may choose one.
void ImgProp_Click(app::Client& c, int index);
// Flies ImgProp(index) to the table's centre (mode not 0), or as the prize from the centre to
// the relative seat (mode 0). False when the flight could not end.
bool FlyPropIcon(app::Client& c, int index, int mode, int seat);
// Moves ImgProp(index) from (x0, y0) to (x1, y1) in five steps of 37 ms; false when the icon
// went meanwhile.
bool MoveBao(app::Client& c, double x0, double y0, double x1, double y1, int index);
// -1 prepares the result display, a step below the effect's length counts the amounts up, and
// a step at or above it shows the final lines.
void ShowPropResult(app::Client& c, int step);
// Bytes of the text in GBK: a double-byte character counts 2.
std::int16_t GetAnsiLen(const std::string& text);

// The prop icons, the prop label and the effects clock on the table (the main window's
// constructor designs them), and their events.
void DesignPropControls(table::MainForm& f);
void wirePropControls(app::Client& c);

// Rules of the chests and outputs, apart from the controls.
// A chest 0..4 from a uniform fraction in [0, 1): four times it, rounded half to even, so 0
// and 4 come with 1/8 each and 1, 2 and 3 with 1/4 each.
int RandomChest(double fraction);
// The chest tables hold what a chest phase reads, with sizes not negative and timings of at
// least 1.
bool ChestTablesUsable(const PropsState& p);
// A label text's rectangle (4 values) and parameters (at least 5, a font size of 1..144 points
// and an alignment 0..2) can be shown.
bool PropMessageUsable(const std::vector<std::int32_t>& rect,
                       const std::vector<std::int32_t>& params);

// Main-timer steps while the plug-in is initialised. The output pump returns false when an
// output shut the plug-in down while more outputs were due: its loop ends there, and so does
// the tick. A plug-in that the last output shut down lets the tick go on.
bool PumpPropOutputs(app::Client& c);
void ChestCountdown(app::Client& c);

// The decimal number at the start of a text (spaces in front skipped, an exponent allowed; 0
// when there is none), rounded half to even; how the plug-in's outputs name a seat or a key,
// and how the catalogue reads its lenient attributes. A value beyond a double's range is an
// infinity of its sign, outside every seat, key and field, so its output or its file is
// refused.
double LeadingNumber(const std::string& text);

// Commands 44 and 45 and every command that has no decoder of its own go to the plug-in while
// it is loaded; command 46, its settlement, also makes a waiting hand result wait for it.
void DecodeForPlugin(app::Client& c, const foundations::Frame& message);
void DecodePropSettle(app::Client& c, const foundations::Frame& message);

}  // namespace economy
