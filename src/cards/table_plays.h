// Plays on the table: a play as the server's command 6 carries it, every seat's play shown in
// its row with the trick's lead, the points taken and the banners, and the own hand made to
// agree with what the server says was played. The helpers here are shared by the failed throw
// and the last-trick view.
#pragma once

#include <array>
#include <cstdint>

#include "app/client_fwd.h"
#include "cards/state.h"
#include "rules/trick_lead.h"

namespace cards {

// The most cards one play holds: a whole hand in play.
inline constexpr int kMaxPlayCards = 25;
// Trick records hold entries 0..26; element 27 is the count.
inline constexpr int kTrickEntries = 27;
// The trick flag (byte 15): the next play leads a trick, this play is a failed throw, no turn
// is offered.
inline constexpr std::uint8_t kNextLeads = 1;
inline constexpr std::uint8_t kFailedThrow = 2;
inline constexpr std::uint8_t kNoTurnOffered = 10;

// A card as a play lists it.
struct PlayCard {
    std::uint8_t face = 0;
    std::uint8_t suit = 0;
};

// What a failed throw leaves: the forced smaller play kept on the table, and the attempted
// cards that go back to the thrower's hand.
struct ForcedPlay {
    int count = 0;  // byte 144
    std::uint8_t type = 0;
    std::uint8_t suit = 0;
    bool trumps = false;
    std::array<PlayCard, kMaxPlayCards> cards{};
    int returnedCount = 0;
    std::array<CardValue, kMaxPlayCards> returned{};
};

// Command 6 as read and checked by its decoder.
struct TrickPlay {
    std::uint8_t seat = 0;      // seat flag of the player whose play this is
    std::uint8_t optcheck = 0;  // check byte the own next play returns
    std::uint8_t capture = 0;   // kitty-capture multiplier, 0 none
    std::uint8_t points = 0;    // non-zero: the play completes a trick, its points are taken
    std::uint8_t next = 0;      // seat flag of the next player
    std::uint8_t flag = 0;      // trick flag
    int count = 0;              // cards in the play (attempted, for a failed throw)
    std::uint8_t type = 0;
    std::uint8_t suit = 0;
    std::uint8_t seconds = 0;  // the next player's turn, in seconds
    std::array<PlayCard, kMaxPlayCards> cards{};
    std::array<std::uint8_t, kMaxPlayCards> indexes{};  // server index of each card, in order
    rules::RecordedLead lead;                           // the play as a trick's lead
    ForcedPlay forced;                                  // a failed throw only

    bool failedThrow() const { return flag == kFailedThrow; }
};

// Shows one play (count above 0) that the decoder has read and checked; a failed throw goes
// on to DaPaiFail.
void DaPai(app::Client& client, const TrickPlay& play);

// Appends the cards to seat s's trick records.
void recordTrickCards(State& st, int s, const PlayCard* cards, int n);
// Where seat s (1..3) shows a play of n cards.
void placeSeatRow(app::Client& client, int s, int n);
// Shows n cards of seat s (1..3) from its trick record entry `entry` on, on the seat's images
// from its next free one, laid out in its row; PlayedSlot (and TrickSlot0 when `current`)
// list them.
void showSeatPlay(app::Client& client, int s, int n, int entry, bool current);
// Card image `image` of the own seat shows trick record entry `entry` as card i of a play of
// n cards in the own row, visible and in front.
void showOwnRowCard(app::Client& client, int image, int entry, int i, int n);
// The tractor banner and its sound.
void showTractorBanner(app::Client& client);
// Plays an event sound (a path under the program folder) when event sounds are on.

// The images a trick record lists for each seat, hidden or shown (and then brought to the
// front); entries that name no card image are skipped.
void hideRecordImages(app::Client& client, const TrickTable& record);
void showRecordImages(app::Client& client, const TrickTable& record);
// A completed trick leaves the table: the images of its plays are hidden and the records move
// on (the current trick becomes the previous one, and that one the one before).
void clearCompletedTrick(app::Client& client);

}  // namespace cards
