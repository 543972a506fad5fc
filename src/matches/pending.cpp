// Routines whose real work comes with the match commands. Each does what its callers rely on
// and records its call for the tests.
#include "app/client.h"
#include "matches/matches.h"

namespace matches {

void MatchMsgDecode(app::Client& c, const foundations::Frame&) {
    c.svc.probe.record("MatchMsgDecode");
}

}  // namespace matches
