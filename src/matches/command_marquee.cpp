// Command 93: a server announcement for the scrolling line, shown as plain text.
#include "app/client.h"
#include "matches/match_commands.h"
#include "matches/match_frame.h"

namespace matches {

void DecodeMarquee(app::Client& c, const Frame& frame) {
    c.MainForm().moveWord1.Add(DecodeFrameText(frame, 16, 255).text);
}

}  // namespace matches
