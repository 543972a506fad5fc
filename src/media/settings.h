// The sound settings window's load and handlers. The settings hold for the run: start-up always
// begins with every sound on and the green table.
#pragma once

#include <string>

#include "app/client_fwd.h"

namespace media {

// The picture-id entry an option's button shows for the flag it stands for: options 0..2 show
// entry 4 (关闭) while on and 5 (开启) while off; option 3 shows entry 7 (绿底) while the
// table is blue and 6 (蓝底) while it is green, each naming what a click changes to.
int OptionPicEntry(int option, bool flag);

// The window's handlers. The load shows entry 4 (关闭) on options 0..2, and on option 3 entry 6
// (蓝底) when the own seat's code is "00", else entry 7 (绿底).
void VosSet_Form_Load(app::Client& c);
void VosSet_Command2_Click(app::Client& c, int index);
void VosSet_Command1_Click(app::Client& c, int index);

// Paints the main window's table from the green (false) or the blue (true) table picture and
// sends it to the back.
void PaintTable(app::Client& c, bool blue);

}  // namespace media
