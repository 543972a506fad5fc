// A match script of the stand-in server: the match configuration file it serves over HTTP, the
// room's base coins, the matches it announces, and the steps it plays after the client's login
// (configuration, list, sign-up, start, scores, ranking, result, champion, next round). The
// format is described in peers/server/README.md ("Match scripts").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "script.h"

namespace peer {

// A match the server announces: its id, the start of its current round in seconds after the
// client's login (-1: none), the round's length and the player count of its prizes.
struct MatchDef {
    std::int32_t id = 0;
    std::int32_t start = 0;
    std::int32_t duration = 0;
    std::int32_t players = 0;
};

enum class MatchStepKind {
    Config,       // command 80: the configuration file's address and digest, the base coins
    Time,         // 81: the server's clock
    Param,        // 90: the automatic sign-up window
    List,         // 82: the matches
    Own,          // 74: the client's own rounds
    AwaitSignUp,  // until the client signs up (72)
    Start,        // 75 state 1
    Score,        // 77
    Ranking,      // 79, in blocks of six rows
    Final,        // 78
    End,          // 75 state 2
    Drop,         // 75 state 3
    Champion,     // 89
    Next,         // 83
    Count,        // 87
    Notice,       // 93: a line for the scrolling announcement
};

struct MatchStep {
    int line = 0;
    int waitMs = 0;
    MatchStepKind kind = MatchStepKind::Config;
    std::int32_t match = 0;
    std::int32_t place = 0;
    std::int32_t score = 0;
    std::int32_t seconds = 0;                                // Param
    std::int32_t start = 0;                                  // Next: seconds after the login
    std::int32_t duration = 0;                               // Next
    std::int32_t signedUp = 0;                               // Count
    std::int32_t players = 0;                                // Count
    int timeoutMs = 0;                                       // AwaitSignUp: 0 waits for ever
    std::vector<std::pair<std::string, std::int32_t>> rows;  // Ranking; "me" is the client
    std::string name;                                        // Champion
    std::string text;  // Start, End, Drop: the server's line; Champion: the prize; Notice
};

struct MatchScript {
    std::string configName;  // the file's name in the address
    std::string configBody;  // its bytes, as served
    std::uint32_t roombase = 0;
    std::vector<MatchDef> matches;
    std::vector<MatchStep> steps;
};

// Reads a match script; `dir` is the folder its configuration file is named from.
bool parseMatchScript(std::string_view text, const std::string& dir, MatchScript& out,
                      ScriptError& error);
bool loadMatchScriptFile(const std::string& path, MatchScript& out, ScriptError& error);

}  // namespace peer
