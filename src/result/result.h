// The hand result: its command, its display, the history of the table's hands and the display
// that waits for the props plug-in.
#pragma once

#include <cstdint>

#include "app/client_fwd.h"
#include "foundations/frame.h"
#include "result/hand_result.h"

namespace result {

// Command 9: the frame is read and checked first; a frame that is refused changes nothing.
void DecodeHandResult(app::Client& c, const foundations::Frame& message);
// The score board's eight lists emptied and the board hidden.
void ClearScoreBoard(app::Client& c);
// Shows a hand result on the score board and the table, saves the hand in the history file and
// starts the ready countdown. A result that comes while another is being shown is shown after
// it; leaving the table during its waits ends it there.
void ShowRoundScore(app::Client& c, const HandResult& hand);
// The same for the result held in ResultMsg while the props plug-in had it wait.
void ShowHeldResult(app::Client& c);
// The prompt to press the continue button, shown from a hand's result, goes once the player is
// ready for the next hand (or the hand is dealt without it); another line in its place stays.
void DropContinuePrompt(app::Client& c);
// A result is being shown; a login ends that.
bool ResultShowing(const app::Client& c);
void EndResultShowing(app::Client& c);
// The main timer's score pass: a hand result that waited for the plug-in is shown once the
// plug-in is ready (or gone).
void ShowDeferredResult(app::Client& c);
// Whether no hand result waits to be shown.
bool DeferredResultAtRest(const app::Client& c);
// Leaving the table: a result still waiting for the plug-in belongs to the table left and is
// never shown, counted or saved.
void DropHeldResult(app::Client& c);

// The history file of the table's hands: hand n is the section "juNum:n". Saving copies what
// the score board shows; loading puts it back (hand 0 changes nothing).
void SaveRoundRecord(app::Client& c, std::int32_t hand);
void LoadRoundRecord(app::Client& c, std::int32_t hand);

}  // namespace result
