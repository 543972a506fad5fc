// A table script of the stand-in server: who sits at the table, the room's settings, the seed
// of the shuffle, and the steps played after the client's login, each after its wait. The
// format is described in peers/server/README.md.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hand.h"
#include "script_words.h"

namespace peer {

// One player's record as the seated frame carries it. Texts are UTF-8 and checked when read:
// each fits its field in GBK, and `area`, `level` and `tag` are double-byte characters only.
struct Player {
    int seat = 0;         // seat flag 1, 2, 4 or 8
    std::string account;  // single-byte; the client's own comes from its login
    std::string name;     // "" for the client: its account
    std::string figure = "m1";
    int sex = 1;  // 0 woman, 1 man
    std::string area;
    std::uint64_t score = 0;
    std::uint64_t member = 0;
    std::uint64_t coins = 0;
    std::string level;
    std::uint32_t logins = 0;
    std::uint32_t drops = 0;
    std::uint32_t wins = 0;
    std::uint32_t losses = 0;
    std::string tag;
    int vip = 0;
    bool ready = false;  // the ready mark in the seated frame
};

struct Room {
    std::int32_t wealth = 0;  // the wealth multiplier, 0 none; never negative
    bool dice = false;        // the dice-doubling notice
    bool cap = false;         // the coin-cap notice
    bool props = false;       // the props plug-in may be loaded
    int number = 0;           // the room number in each player's record
};

struct DealSetup {
    int trump = 2;  // trump rank, face 2..14
    int levels[2] = {2, 2};
    int banker = 0;  // seat flag; 0 not yet fixed
    int seconds = 15;
    int state = 0;
    int target = 0;
    std::uint32_t key = 1001;  // the room key
    std::string text;          // at most 21 bytes in GBK
    bool hasSeed = false;      // the deal shuffles with `seed` instead of the script's
    std::uint32_t seed = 0;
};

enum class StepKind {
    Seat,              // the four seated frames
    Ready,             // ready marks of the stand-ins
    AwaitReady,        // until the client says it is ready
    Deal,              // the deal
    Declare,           // a stand-in declares
    Turn,              // a counter-declaring turn
    AwaitDeclaration,  // until the client's next declaration (or pass)
    NoDeclaration,     // nobody declared
    Kitty,             // the kitty goes to the banker
    AwaitBury,         // until the client, as banker, buries
    Bury,              // a stand-in banker buries
    StartTricks,       // the banker leads the first trick
    Play,              // a stand-in plays
    AwaitPlay,         // until the client plays
    Result,            // the hand's result
    Continue,          // the table goes on
    Say,               // a stand-in types a line of chat
    Phrase,            // a stand-in sends a quick phrase
    Emoticon,          // a stand-in sends an animated emoticon
};

// What an await-declaration expects of the client.
inline constexpr int kExpectAny = -1;
inline constexpr int kExpectPass = 0;

struct Step {
    int line = 0;
    int waitMs = 0;
    StepKind kind = StepKind::Seat;
    int seat = 0;             // Ready (0: all stand-ins), Declare, Turn
    int cards = 1;            // Declare
    int suit = 0;             // Declare
    int kind10 = 0;           // Declare: byte 10 of the frame
    bool offer = true;        // Declare: false puts 9 in byte 15
    int banker = -1;          // Declare, NoDeclaration: the banker named; -1 by the table's rule
    int timeoutMs = 0;        // the awaits: 0 waits for ever
    DealSetup deal;           // Deal
    int expect = kExpectAny;  // AwaitDeclaration: kExpectPass, or the suit flag of a declaration
    int expectCards = 0;      // AwaitDeclaration: the cards of the declaration expected
    int seconds = 0;          // Kitty, StartTricks: the countdown sent
    // Bury, AwaitBury, Play, AwaitPlay: the cards as written (faces and suits); empty: the
    // default (the kitty, the client's kitty countdown, the client's hint).
    std::vector<CardValue> listed;
    std::vector<CardValue> forced;  // Play, AwaitPlay: a failed throw's cards kept
    int winner = 0;                 // Play, AwaitPlay: the winner, on a trick's last play
    ResultSetup result;             // Result
    bool shuffle = false;           // Continue: byte 11
    bool offerSeat = false;         // Continue: byte 13
    std::string text;               // Say, Phrase: the line typed or the phrase, UTF-8
    int to = 0;                     // Say, Phrase, Emoticon: the seat whispered to, 0 for all
    int number = 0;                 // Phrase, Emoticon: the phrase's or the emoticon's number
    // Filled in when the script is read and played on paper.
    bool plansHand = false;       // Deal: a kitty follows before the next deal
    std::vector<CardValue> want;  // Bury, AwaitBury, Play, AwaitPlay: the cards played
    std::vector<CardValue> hint;  // AwaitPlay: the client's hint at that turn
};

struct Script {
    std::uint32_t seed = 1;
    Player me;                   // the client's seat and record (account and name from login)
    std::vector<Player> others;  // the three stand-ins, by seat from the client's left
    Room room;
    std::vector<Step> steps;
};

// The three stand-ins and the client's record when a script names none.
Script defaultScript();

// Reads a script. On the first line it cannot read, returns false with the line and why.
bool parseScript(std::string_view text, Script& out, ScriptError& error);
// Reads a script file (at most 1 MB, a regular file).
bool loadScriptFile(const std::string& path, Script& out, ScriptError& error);

// Name of a step as written in a script.
const char* stepName(StepKind kind);

// The chat frame's text field: bytes 16..215.
inline constexpr std::size_t kChatTextBytes = 200;
// The GBK text of a stand-in's say or phrase as its client writes it: its name and "说道： " in
// front of a line to everybody, the bare text of a whisper.
std::string chatText(const Player& from, const Step& step);

}  // namespace peer
