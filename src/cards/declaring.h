// The declare buttons: offering what the own hand allows, and a click turned into the trump
// declaration command (10).
#pragma once

#include "app/client_fwd.h"

namespace cards {

// Switches on the declare buttons that the first n cards of the own hand allow. Buttons it
// does not switch on keep their pictures, enabled flags and states.
void jiaopai(app::Client& client, int n);
// A click on declare button Index (0..3 the suits, 4 no trump, 5 pass).
void jiaozhu_Click(app::Client& client, int Index);
// Button i switched off: disabled, nothing offered, its off picture.
void switchDeclareButtonOff(app::Client& client, int i);

// Connects the declare buttons' clicks and the deal animation's timer to their handlers.
void wireDeclaring(app::Client& client);

}  // namespace cards
