// Card selection and play input: clicks on the own cards raise and lower them; the play button
// and right clicks play the raised cards; the hint button proposes a play.
#pragma once

#include "app/client_fwd.h"

namespace cards {

void cardImage0_MouseDown(app::Client& client, int Index, int Button, int Shift, double X,
                          double Y);
void Pic1_MouseDown(app::Client& client, int Button, int Shift, double X, double Y);
void Pic2_MouseDown(app::Client& client, int Button, int Shift, double X, double Y);
void Operation_Click(app::Client& client, int Index);
void btnJiaofen_Click(app::Client& client, int Index);
void btnJiaofen_MouseMove(app::Client& client, int Index, int Button, int Shift, double X,
                          double Y);

// Connects the handlers above to the main window's controls.
void wireCardInput(app::Client& client);

}  // namespace cards
