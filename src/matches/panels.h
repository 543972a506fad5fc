// The match panels on the main window's table: their design, the events that connect them to
// the handlers, and the handlers themselves.
#pragma once

#include "app/client_fwd.h"

namespace table {
class MainForm;
}

namespace matches {

// Puts the match panels' labels, rows, pop-up and ranking lines into the panels with their
// designed properties (the main window's constructor calls it).
void DesignMatchControls(table::MainForm& f);
// Connects the panels' and buttons' events to the handlers below.
void wireMatchControls(app::Client& c);

// The list panel's buttons.
void ImgCloseList_Click(app::Client& c, int index);
void ImgCloseList_MouseMove(app::Client& c, int index);
void ImgDownpage_Click(app::Client& c, int index);
void ImgUppage_Click(app::Client& c, int index);
void ImgDownpage_MouseMove(app::Client& c, int index);
void ImgUppage_MouseMove(app::Client& c, int index);
void ImgOpenMatchBtn_MouseUp(app::Client& c);
void ImgOpenMatchBtn_MouseMove(app::Client& c);
void ImgRefresh_Click(app::Client& c);
void ImgRefresh_MouseMove(app::Client& c);
void ImgSign_Click(app::Client& c);
void ImgSign_MouseMove(app::Client& c);

// The panels themselves, the opener buttons and the rows.
void Pic_matchDetail_KeyDown(app::Client& c, int keyCode);
void Pic_sortDetail_KeyDown(app::Client& c, int keyCode);
void Pic_matchDetail_MouseDown(app::Client& c, int button, double x, double y);
void Pic_matchDetail_MouseMove(app::Client& c, int button, double x, double y);
void Pic_matchDetail_MouseUp(app::Client& c, int button, double x, double y);
void Pic_sortDetail_MouseDown(app::Client& c, int button, double x, double y);
void Pic_sortDetail_MouseMove(app::Client& c, int button, double x, double y);
void Pic_sortDetail_MouseUp(app::Client& c, int button, double x, double y);
void ImgShowMatch_MouseDown(app::Client& c);
void ImgShowSort_MouseDown(app::Client& c);
void ImgMatch_MouseMove(app::Client& c, int index);
void LblMathStart_Click(app::Client& c, int index);

}  // namespace matches
