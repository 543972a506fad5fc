/*
 * Checks each frame the client sends at a scripted table and returns "" when it matches, or a
 * sentence naming the first difference. Every check starts with head (command, seat, echo bytes,
 * zero padding) and then runs zeros over the bytes its command leaves empty. The bury and play
 * checks also turn their index bytes into cards the seat holds through Hand. checkPlayFrame goes
 * furthest: it asks the hand's own play check for the frame the rules make of those cards. It then
 * compares the two frames byte for byte, matching card bytes by face and suit so either pack's
 * copy passes.
 */
#include "client_frames.h"

#include <algorithm>

namespace peer {

namespace {

// Gives the text every check uses, e.g. "byte 15 is 0, not 1".
std::string byteIs(std::size_t at, int got, int want) {
    return "byte " + std::to_string(at) + " is " + std::to_string(got) + ", not " +
           std::to_string(want);
}

// The bytes every client frame shares: the command, its seat and the echo bytes; bytes 0..2,
// 4, 5 and 262..271 are 0.
std::string head(const std::uint8_t* f, int command, int seat, Echo echo) {
    // Byte 2 must be 0, so the command fits in byte 3 alone; the checks run in a fixed order and
    // the first failure is the one reported.
    for (std::size_t at : {0u, 1u, 2u, 4u, 5u})
        if (f[at] != 0)
            return byteIs(at, f[at], 0);
    if (f[3] != command)
        return byteIs(3, f[3], command);
    if (f[6] != seat)
        return byteIs(6, f[6], seat) + " (the client's seat)";
    // Bytes 260 and 261 must repeat the echo pair given; together with 262..271 they close the
    // 272-byte frame.
    if (f[260] != echo[0] || f[261] != echo[1])
        return "the echo bytes are " + std::to_string(f[260]) + "," + std::to_string(f[261]) +
               ", not " + std::to_string(echo[0]) + "," + std::to_string(echo[1]);
    for (std::size_t at = 262; at < 272; ++at)
        if (f[at] != 0)
            return byteIs(at, f[at], 0);
    return "";
}

// The first byte of [from, to) that is not 0.
std::string zeros(const std::uint8_t* f, std::size_t from, std::size_t to) {
    // An empty range (from >= to) finds nothing and gives "".
    for (std::size_t at = from; at < to; ++at)
        if (f[at] != 0)
            return byteIs(at, f[at], 0);
    return "";
}

// Where a card stands in the hand: the first place of a card with its face and suit.
int place(const std::vector<CardValue>& ordered, CardValue c) {
    // sameCard compares face and suit only, so both packs' copies of a card share the place of the
    // first one; -1 when absent.
    for (std::size_t i = 0; i < ordered.size(); ++i)
        if (rules::sameCard(ordered[i], c))
            return static_cast<int>(i);
    return -1;
}

}  // namespace

std::string checkReady(const std::uint8_t* f, int seat, Echo echo) {
    // Each step runs only while `why` is still empty, so only the first fault is returned; bytes
    // 7..14 and 16..259 must be 0.
    std::string why = head(f, 16, seat, echo);
    if (why.empty() && f[15] != 1)
        why = byteIs(15, f[15], 1);
    if (why.empty())
        why = zeros(f, 7, 15);
    if (why.empty())
        why = zeros(f, 16, 260);
    return why;
}

std::string checkDeclaration(const std::uint8_t* f, int seat, Echo echo) {
    std::string why = head(f, 10, seat, echo);
    // Only a pass (byte 8 = 0) is checked past the head; the other bytes of a real declaration are
    // not checked here.
    if (why.empty() && f[8] == 0)
        for (std::size_t at : {9u, 10u, 12u})
            if (f[at] != 0)
                return byteIs(at, f[at], 0) + " in a pass";
    return why;
}

std::string checkBury(const std::uint8_t* f, int seat, Echo echo, const Hand& hand,
                      std::vector<CardValue>& buried) {
    // Cleared first so `buried` is empty on every failure before the index check.
    buried.clear();
    std::string why = head(f, 4, seat, echo);
    // The zero ranges skip byte 12 (the points) and bytes 16..23 (the indexes), which are checked
    // on their own below.
    if (why.empty())
        why = zeros(f, 7, 12);
    if (why.empty())
        why = zeros(f, 13, 16);
    if (why.empty())
        why = zeros(f, 24, 260);
    if (!why.empty())
        return why;
    std::vector<int> indexes;
    // kKittyCards (8) server indexes, one byte each, from byte 16.
    for (std::size_t k = 0; k < kKittyCards; ++k) indexes.push_back(f[16 + k]);
    if (!hand.heldByIndex(seat, indexes, buried)) {
        buried.clear();
        return "bytes 16..23 name cards the client does not hold, or one twice";
    }
    // E.g. a 5, a 10, a king and five cards without points must carry 25 in byte 12.
    if (f[12] != cardsPoints(buried))
        return byteIs(12, f[12], cardsPoints(buried)) + " (the points of " + cardsText(buried) +
               ")";
    const std::vector<CardValue> ordered = hand.ordered(seat);
    // Each card may not stand before the one ahead of it in the hand; two copies share a place, so
    // they pass in either order.
    for (std::size_t k = 1; k < buried.size(); ++k)
        if (place(ordered, buried[k]) < place(ordered, buried[k - 1]))
            return "the cards " + cardsText(buried) + " are not in the order of the hand";
    return "";
}

std::string checkPlayFrame(const std::uint8_t* f, int seat, int optcheck, Echo echo,
                           const Hand& hand, std::vector<CardValue>& played) {
    played.clear();
    std::string why = head(f, 7, seat, echo);
    if (!why.empty())
        return why;
    if (f[7] != optcheck)
        return byteIs(7, f[7], optcheck) + " (the check byte of the turn)";
    PlayList got;
    // readPlayList gives the frame's groups as kinds plus the byte positions (`at`) of each
    // group's cards.
    if (!readPlayList(f, got))
        return "its card list cannot be read";
    std::vector<int> indexes;
    for (const auto& group : got.at)
        for (int at : group) indexes.push_back(f[at]);
    std::vector<CardValue> cards;
    if (!hand.heldByIndex(seat, indexes, cards))
        return "it names cards the client does not hold, or one twice";
    // The client's own rules judge the cards; a refusal ends the check, an acceptance brings the
    // frame those rules make.
    const rules::PlayVerdict verdict = hand.check(seat, cards);
    if (!verdict.accepted)
        return "the client's own play check refuses " + cardsText(cards);
    const rules::Frame& want = verdict.frame;
    PlayList made;
    readPlayList(want.data(), made);
    if (made.kinds != got.kinds)
        return "its groups differ from those the client's rules make of " + cardsText(cards);
    TableFrame a{}, b{};
    // Both frames are copied so matched card bytes can be zeroed without touching the caller's
    // data.
    std::copy(f, f + 272, a.begin());
    b = want;
    for (std::size_t g = 0; g < got.at.size(); ++g) {
        if (made.at[g].size() != got.at[g].size())
            return "its groups differ from those the client's rules make of " + cardsText(cards);
        for (std::size_t i = 0; i < got.at[g].size(); ++i) {
            const auto p = static_cast<std::size_t>(got.at[g][i]);
            const auto q = static_cast<std::size_t>(made.at[g][i]);
            // Compared by face and suit, so a copy from either pack passes; both bytes are then
            // zeroed so the whole-frame pass below skips them.
            if (!rules::sameCard(cardOfIndex(a[p]), cardOfIndex(b[q])))
                return "byte " + std::to_string(p) + " names " + cardText(cardOfIndex(a[p])) +
                       " where the client's rules put " + cardText(cardOfIndex(b[q]));
            a[p] = b[q] = 0;
        }
    }
    // Byte 7 was checked against optcheck and 260, 261 by head, so they are left out of the final
    // comparison.
    a[7] = a[260] = a[261] = 0;
    for (std::size_t at = 0; at < 272; ++at)
        if (a[at] != b[at])
            return byteIs(at, a[at], b[at]) + " (the client's rules make " + cardsText(cards) +
                   " so)";
    // `played` is set only when every byte agrees.
    played = cards;
    return "";
}

}  // namespace peer
