// The props plug-in bridge, its output pump, the treasure-chest countdown and the commands
// that go to the plug-in.
#pragma once

#include <cstdint>
#include <string>

#include "app/client_fwd.h"
#include "foundations/frame.h"

namespace economy {

// What the plug-in's outputs do to the table, set when the Client is wired.
struct Hooks {
    void (*Tou_Click)(app::Client&, int index) = nullptr;
    void (*Pic1_KeyDown)(app::Client&, int keyCode, int shift) = nullptr;
    void (*Tou_MouseMove)(app::Client&, int index) = nullptr;
};

// Creates and initialises the plug-in (the seating command calls it while g_PropState is 0):
// g_PropState becomes 1 or 2 when loaded, 0 again when its initialisation fails, -1 when the
// program is not in the room or the plug-in is missing.
void InitProp(app::Client& c);
// Shuts the plug-in down: n goes to the plug-in; nothing happens while it is not loaded.
void ExitProp(app::Client& c, std::int16_t n);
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
void ShowPropText(app::Client& c, const std::string& text);
void ShowPropMessage(app::Client& c);
void PlayBaoXiang(app::Client& c);
void UseProp(app::Client& c, int n);
// The chest label LbProp shows the text and comes to the front.
void ShowChestText(app::Client& c, const std::string& text);

// Main-timer steps while the plug-in is initialised. The output pump returns false when an
// output shut the plug-in down, which ends the tick at once.
bool PumpPropOutputs(app::Client& c);
void ChestCountdown(app::Client& c);

// The decimal number at the start of a text (0 when there is none), rounded half to even;
// how the plug-in's outputs name a seat or a key.
double LeadingNumber(const std::string& text);

// Commands 44 and 45 and every command that has no decoder of its own go to the plug-in while
// it is loaded; command 46, its settlement, also makes a waiting hand result wait for it.
void DecodeForPlugin(app::Client& c, const foundations::Frame& message);
void DecodePropSettle(app::Client& c, const foundations::Frame& message);

}  // namespace economy
