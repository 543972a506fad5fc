// Command 80: matches switched on or off, the configuration file's address and digest, and the
// room's base coins.
#include <optional>

#include "app/client.h"
#include "foundations/helpers.h"
#include "matches/match_commands.h"
#include "matches/match_frame.h"
#include "matches/matches.h"

namespace matches {

namespace {

struct MatchConfigFrame {
    std::string md5;
    std::string url;
    std::optional<double> roombase;  // none when the address left no room for it
};

MatchConfigFrame ReadMatchConfig(const Frame& frame) {
    MatchConfigFrame s;
    const FrameText url = DecodeFrameText(frame, 48, 255);
    s.url = url.text;
    // Behind the address's zero byte: session, direction and VIP (unused), then the base
    // coins as an unsigned 32-bit number.
    MatchReader r(frame);
    if (r.byte(url.end) == 0) {
        const double base = r.le32Unsigned(url.end + 4);
        if (r.ok())
            s.roombase = base == 0 ? 200.0 : base;
    }
    s.md5 = DecodeFrameText(frame, 16, 47).text;
    return s;
}

void MatchesOffForPlayer(app::Client& c) {
    c.matches.g_bMatchOn = false;
    HideMatchButtons(c);
}

}  // namespace

void DecodeMatchConfig(app::Client& c, const Frame& frame) {
    const MatchConfigFrame s = ReadMatchConfig(frame);
    auto& m = c.matches;
    m.g_bMyMatchListSeen = false;
    m.CurMatchNum = 0;
    m.MatchFileUrl.clear();
    if (s.roombase)
        c.economy.roombase = *s.roombase;
    m.MatchFileUrl = foundations::trimBlanks(s.url);
    if (m.MatchFileUrl.empty()) {
        MatchesOffForPlayer(c);
        return;
    }
    m.Md5_Server = foundations::trimBlanks(s.md5);
    if (m.Md5_Server.empty()) {
        MatchesOffForPlayer(c);
        return;
    }
    if (!GetMatchFileName(c))
        return;
    if (checkMd5(c)) {
        initMatchUI(c);
        if (GetAllMatch(c)) {
            m.g_bMatchOn = true;
            m.g_bMatchConfigOK = true;
        } else {
            m.g_bMatchOn = false;
            m.g_bMatchListReady = false;
        }
        return;
    }
    m.g_bMatchDownload = true;
    DownloadMatchFile(c);
}

}  // namespace matches
