/*
 * Plays one hand through stages that stage_ enforces: deal, takeKitty, bury, startTricks, one play
 * call per card play until every hand is empty, then result. Each stage method returns "" or a
 * line saying why it refuses, and it refuses before changing any state. A seat's cards are picked
 * from its hand in rules order. A play's frame is read back through readPlayList to order its
 * cards and to size its groups.
 */
#include "hand.h"

#include <algorithm>

#include "judge.h"
#include "rules/hint.h"
#include "rules/sort.h"
#include "table_frames.h"

namespace peer {

namespace {

// The largest group of a play: a single 1, a pair 2, a tractor its cards.
int largestGroup(const rules::Frame& encoded) {
    // An unreadable list counts as 1. A plain list (kind 0) is one group of all its cards only
    // when byte 18 is 2 or 4; otherwise each card stands alone. For example, three plain cards
    // give 1 with byte 18 at 1, and 3 with byte 18 at 4.
    PlayList list;
    if (!readPlayList(encoded.data(), list))
        return 1;
    int largest = 1;
    for (std::size_t g = 0; g < list.kinds.size(); ++g) {
        const int size =
            list.kinds[g] == 0
                ? (encoded[18] == 2 || encoded[18] == 4 ? static_cast<int>(list.at[g].size()) : 1)
                : static_cast<int>(list.at[g].size());
        largest = std::max(largest, size);
    }
    return largest;
}

// The cards of a play in the order of its card list.
std::vector<CardValue> inListOrder(const rules::Frame& encoded,
                                   const std::vector<CardValue>& cards) {
    PlayList list;
    std::vector<CardValue> out;
    if (!readPlayList(encoded.data(), list))
        return cards;
    // Each position, group by group, takes the first card whose server index matches the byte
    // there; if the list is unreadable or the matches don't number as many as `cards`, the cards
    // come back as given.
    for (const auto& group : list.at)
        for (int at : group)
            for (CardValue c : cards)
                if (rules::serverIndex(c) == encoded[static_cast<std::size_t>(at)]) {
                    out.push_back(c);
                    break;
                }
    return out.size() == cards.size() ? out : cards;
}

// Removes one held copy for each card named; a card that is not held is skipped.
void removeCards(std::vector<CardValue>& from, const std::vector<CardValue>& cards) {
    for (CardValue c : cards) {
        auto it = std::find(from.begin(), from.end(), c);
        if (it != from.end())
            from.erase(it);
    }
}

}  // namespace

int playsAfter(int seat) {
    return seatAfter(seat, 3);
}

// Compares as multisets under rules::sameCard, each card of `other` matching once: {A, A} against
// {A, B} is false.
bool sameCards(const std::vector<CardValue>& cards, const std::vector<CardValue>& other) {
    if (cards.size() != other.size())
        return false;
    std::vector<bool> used(other.size());
    for (CardValue c : cards) {
        bool found = false;
        for (std::size_t i = 0; i < other.size() && !found; ++i)
            if (!used[i] && rules::sameCard(c, other[i]))
                used[i] = found = true;
        if (!found)
            return false;
    }
    return true;
}

// Byte 17 is the card count and cards start at byte 22. A plain list (byte 18 not 3, or byte 19 at
// 9) is one run of positions. Otherwise each group is a kind byte, a pair count for kind 4, the
// cards, then one closing byte: kind 2 at 22 puts cards at 23–24 and the next group at 26, where
// kind 4 with 3 pairs puts cards at 28–33. A count of 0, reading past the 260 bound, or cards not
// summing exactly to byte 17 fails.
bool readPlayList(const std::uint8_t* f, PlayList& out) {
    out = {};
    const int n = f[17];
    const bool plain = f[18] != 3 || f[19] == 9;
    if (n == 0)
        return false;
    if (plain) {
        if (22 + n > 260)
            return false;
        out.kinds.push_back(0);
        out.at.emplace_back();
        for (int i = 0; i < n; ++i) out.at.back().push_back(22 + i);
        out.end = 22 + n;
        return true;
    }
    int pos = 22, cards = 0;
    while (cards < n) {
        if (pos + 3 > 260)
            return false;
        const int kind = f[pos];
        const int size = kind == 1 ? 1 : kind == 2 ? 2 : kind == 4 ? 2 * f[pos + 1] : 0;
        const int first = kind == 4 ? pos + 2 : pos + 1;
        if (size == 0 || first + size + 1 > 260)
            return false;
        out.kinds.push_back(kind);
        out.at.emplace_back();
        for (int i = 0; i < size; ++i) out.at.back().push_back(first + i);
        cards += size;
        pos = first + size + 1;  // the group's closing byte
    }
    out.end = pos;
    return cards == n;
}

// Assigning a fresh Hand clears the last hand's buried cards, points, counts and stage first.
void Hand::deal(const DealtCards& cards, int trumpRank) {
    *this = Hand();
    hands_ = cards.hands;
    kitty_ = cards.kitty;
    trumpRank_ = trumpRank;
    stage_ = Stage::Dealt;
}

std::string Hand::takeKitty(int banker, int declaredSuit) {
    if (stage_ != Stage::Dealt)
        return stage_ == Stage::None ? "no hand is dealt" : "the kitty is given already";
    if (banker != 1 && banker != 2 && banker != 4 && banker != 8)
        return "no banker is known";
    banker_ = banker;
    // The client plays a hand declared without a trump suit with the suit flag 0.
    trumpSuit_ = declaredSuit > kSpades ? 0 : declaredSuit;
    // The kitty goes onto the end of the banker's hand, and kitty_ keeps its own copy.
    auto& h = hand(banker);
    h.insert(h.end(), kitty_.begin(), kitty_.end());
    stage_ = Stage::KittyTaken;
    return "";
}

// For each wanted card, the method first takes an exact card of `prefer` that matches and is still
// free in the ordered hand, else the first free card that matches under sameCard. The used flags
// stop one held card from answering two wanted cards, so wanting a card twice while holding it
// once refuses on the second. On refusal, `out` keeps what was picked so far.
std::string Hand::pick(int seat, const std::vector<CardValue>& wanted,
                       const std::vector<CardValue>& prefer, std::vector<CardValue>& out) const {
    const std::vector<CardValue> from = ordered(seat);
    std::vector<bool> used(from.size());
    out.clear();
    for (CardValue w : wanted) {
        int found = -1;
        for (CardValue p : prefer) {
            if (!rules::sameCard(p, w))
                continue;
            for (std::size_t i = 0; i < from.size() && found < 0; ++i)
                if (!used[i] && from[i] == p)
                    found = static_cast<int>(i);
            if (found >= 0)
                break;
        }
        for (std::size_t i = 0; i < from.size() && found < 0; ++i)
            if (!used[i] && rules::sameCard(from[i], w))
                found = static_cast<int>(i);
        if (found < 0)
            return "seat " + std::to_string(seat) + " does not hold " + cardsText(wanted) +
                   " (hand " + cardsText(from) + ")";
        used[static_cast<std::size_t>(found)] = true;
        out.push_back(from[static_cast<std::size_t>(found)]);
    }
    return "";
}

// pick, hint, check and lastEight all index into this order.
std::vector<CardValue> Hand::ordered(int seat) const {
    const rules::Trump t = trump();
    return rules::sortbyval(t, rules::sortbyhs(t, held(seat)));
}

std::vector<CardValue> Hand::inHandOrder(int seat, const std::vector<CardValue>& cards) const {
    std::vector<CardValue> out;
    for (CardValue c : ordered(seat))
        if (std::find(cards.begin(), cards.end(), c) != cards.end())
            out.push_back(c);
    return out;
}

// An index that is not held, or one that resolves to a card already taken, refuses.
bool Hand::heldByIndex(int seat, const std::vector<int>& indexes,
                       std::vector<CardValue>& out) const {
    out.clear();
    for (int index : indexes) {
        const auto& h = held(seat);
        auto it = std::find_if(h.begin(), h.end(),
                               [&](CardValue c) { return rules::serverIndex(c) == index; });
        if (it == h.end() || std::find(out.begin(), out.end(), *it) != out.end())
            return false;
        out.push_back(*it);
    }
    return true;
}

// Only between takeKitty and bury; returns none if fewer cards are held.
std::vector<CardValue> Hand::lastEight() const {
    if (stage_ != Stage::KittyTaken)
        return {};
    std::vector<CardValue> h = ordered(banker_);
    if (h.size() < kKittyCards)
        return {};
    return {h.end() - kKittyCards, h.end()};
}

std::string Hand::bury(const std::vector<CardValue>& cards, const std::vector<CardValue>& prefer,
                       std::vector<CardValue>* out) {
    if (stage_ != Stage::KittyTaken)
        return stage_ == Stage::Buried || stage_ == Stage::Tricks ? "the kitty is buried already"
                                                                  : "no kitty is given";
    if (cards.size() != kKittyCards)
        return "eight cards are buried, not " + std::to_string(cards.size());
    std::vector<CardValue> picked;
    // pick lets `prefer` choose among equal cards; nothing leaves the banker's hand until all
    // eight have matched.
    std::string why = pick(banker_, cards, prefer, picked);
    if (!why.empty())
        return why;
    removeCards(hand(banker_), picked);
    buried_ = picked;
    stage_ = Stage::Buried;
    if (out)
        *out = picked;
    return "";
}

std::string Hand::startTricks() {
    if (stage_ != Stage::Buried)
        return stage_ == Stage::KittyTaken ? "the kitty is not buried yet"
               : stage_ == Stage::Tricks   ? "the tricks are started already"
                                           : "no kitty is buried";
    stage_ = Stage::Tricks;
    next_ = banker_;
    trick_ = 1;
    plays_ = 0;
    return "";
}

std::vector<CardValue> Hand::hint() const {
    if (stage_ != Stage::Tricks)
        return {};
    const std::vector<CardValue> h = ordered(next_);
    // The slots index the ordered hand; any slot out of range is dropped.
    const std::vector<int> slots =
        leading() ? rules::ChuPaiTishi(h) : rules::YaPaiTishi(trump(), lead_, h);
    std::vector<CardValue> out;
    for (int s : slots)
        if (s >= 0 && static_cast<std::size_t>(s) < h.size())
            out.push_back(h[static_cast<std::size_t>(s)]);
    return inHandOrder(next_, out);
}

rules::PlayVerdict Hand::check(int seat, const std::vector<CardValue>& cards) const {
    const std::vector<CardValue> h = ordered(seat);
    const std::vector<CardValue> selection = inHandOrder(seat, cards);
    return rules::checkPlay(trump(), lead_, leading(), static_cast<std::uint8_t>(seat), h,
                            selection);
}

std::string Hand::play(int seat, const std::vector<CardValue>& cards,
                       const std::vector<CardValue>& forced, int winner,
                       const std::vector<CardValue>& prefer, TablePlay& out) {
    if (stage_ != Stage::Tricks)
        return stage_ == Stage::Over ? "the hand is over" : "the tricks are not started";
    if (seat != next_)
        return "seat " + std::to_string(seat) + " plays out of turn: seat " +
               std::to_string(next_) + " is to play";
    if (cards.empty())
        return "a play has cards";
    std::vector<CardValue> picked;
    std::string why = pick(seat, cards, prefer, picked);
    if (!why.empty())
        return why;
    const rules::PlayVerdict verdict = check(seat, picked);
    if (!verdict.accepted)
        return "the client's play check refuses " + cardsText(cards) +
               (leading() ? " as a lead" : " after the lead");
    std::vector<CardValue> kept;
    rules::PlayVerdict forcedVerdict;
    // For a failed throw, the forced cards must come from the thrown ones and be fewer than them.
    // The play must be encoded as a throw, and the forced cards alone must pass as a fresh lead.
    if (!forced.empty()) {
        if (!leading())
            return "only a lead can be a throw that fails";
        why = pick(seat, forced, picked, kept);
        if (!why.empty() || !std::all_of(kept.begin(), kept.end(), [&](CardValue c) {
                return std::find(picked.begin(), picked.end(), c) != picked.end();
            }))
            return "forced=" + cardsText(forced) + " is not among the cards thrown";
        if (kept.size() >= picked.size())
            return "the cards kept are fewer than the cards thrown";
        if (verdict.frame[18] != rules::kThrow)
            return cardsText(cards) + " is no throw: only a throw can fail";
        const std::vector<CardValue> h = ordered(seat);
        forcedVerdict =
            rules::checkPlay(trump(), rules::Lead{}, true, static_cast<std::uint8_t>(seat), h,
                             inHandOrder(seat, kept));
        if (!forcedVerdict.accepted)
            return "forced=" + cardsText(forced) + " is no play of its own";
        // The cards that go back follow the cards kept, four bytes each, before byte 215.
        const int end = 149 + 2 * static_cast<int>(kept.size()) +
                        4 * static_cast<int>(picked.size() - kept.size());
        if (end > 215)
            return "a failed throw of " + std::to_string(picked.size()) + " cards keeping " +
                   std::to_string(kept.size()) + " does not fit its frame";
    }
    // The fourth play closes the trick and names the winner as one seat bit; earlier plays name
    // none.
    const bool last = plays_ == 3;
    if (last && winner != 1 && winner != 2 && winner != 4 && winner != 8)
        return "the trick's last play names its winner (winner=)";
    if (!last && winner != 0)
        return "winner= belongs on the trick's last play";

    TablePlay p;
    p.seat = seat;
    p.encoded = verdict.frame;
    p.cards = inListOrder(verdict.frame, picked);
    if (!forced.empty()) {
        p.failed = true;
        p.forcedEncoded = forcedVerdict.frame;
        p.forced = inListOrder(forcedVerdict.frame, kept);
        // Only the kept cards leave the hand; the rest of the throw stays held and is listed in
        // `back`, and the seat's failed-throw count goes up.
        for (CardValue c : p.cards)
            if (std::find(kept.begin(), kept.end(), c) == kept.end())
                p.back.push_back(c);
        removeCards(hand(seat), kept);
        ++failedThrows_[static_cast<std::size_t>(seatIndex(seat))];
    } else {
        removeCards(hand(seat), picked);
    }
    const std::vector<CardValue>& onTable = p.failed ? p.forced : p.cards;
    trickCards_.insert(trickCards_.end(), onTable.begin(), onTable.end());

    if (leading()) {
        // The lead as the client records it from the frame that carries it.
        const rules::RecordedLead recorded = rules::recordLead(trickFrame(p, 0, 0, {0, 0}));
        lead_ = recorded.lead;
        if (recorded.clearsTrumpSuit)
            trumpSuit_ = 0;
        leadGroup_ = largestGroup(p.encoded);
        // The lead now describes the forced play with its group counts cleared; a formerHS of 9 or
        // more also clears the trump suit.
        if (p.failed) {
            // The forced play becomes the lead; the make-up of the throw stays.
            lead_.formerNum = static_cast<int>(p.forced.size());
            lead_.formerType = p.forcedEncoded[18];
            lead_.formerHS = p.forcedEncoded[19];
            lead_.formerZhu = p.forcedEncoded[20] == 1;
            lead_.LeadSingles = 0;
            lead_.LeadTractors = 0;
            lead_.LeadTractorLen = {};
            if (lead_.formerHS >= 9) {
                lead_.formerHS = 0;
                trumpSuit_ = 0;
            }
            leadGroup_ = largestGroup(p.forcedEncoded);
        }
    }
    ++plays_;
    if (!last) {
        p.next = playsAfter(seat);
    } else {
        p.next = winner;
        p.newTrick = true;
        p.points = cardsPoints(trickCards_);
        // Points go to the catchers only when a seat off the banker's side wins the trick.
        if (!bankerSide(winner)) {
            catchers_ += p.points;
            p.pointsTaken = p.points > 0;
        }
        lastWinner_ = winner;
        // leadGroup_ is reset on every lead, so a capture's multiplier comes from the last trick's
        // lead.
        if (std::all_of(hands_.begin(), hands_.end(), [](const auto& h) { return h.empty(); })) {
            stage_ = Stage::Over;
            p.handOver = true;
            if (!bankerSide(winner))
                capture_ = p.capture = kittyMultiplier(leadGroup_);
        }
        trickCards_.clear();
        plays_ = 0;
        ++trick_;
    }
    next_ = p.next;
    out = p;
    return "";
}

HandResult Hand::result(const ResultSetup& setup) const {
    HandResult r;
    r.setup = setup;
    r.kitty = buried_;
    r.catchers = catchers_;
    r.kittyPoints = cardsPoints(buried_);
    // The multiplier is 0 unless the hand is over with a capture.
    const bool captured = stage_ == Stage::Over && capture_ > 0;
    r.multiplier = captured ? capture_ : 0;
    const HandScore score = scoreHand(catchers_, r.kittyPoints, r.multiplier);
    r.total = score.total;
    r.bankersWin = score.bankersWin;
    r.levels = score.levels;
    r.nextBanker = nextBanker(banker_, r.bankersWin);
    // Computed in 64 bits with at least one level: a base of 1000 and 0 levels still pays 1000.
    const std::uint64_t amount = std::uint64_t{setup.base} * std::max(1, r.levels);
    for (int i = 0; i < 4; ++i) {
        SeatRecord& s = r.seats[static_cast<std::size_t>(i)];
        s.seat = 1 << i;
        const bool bankers = bankerSide(s.seat);
        s.won = bankers == r.bankersWin;
        if (!bankers) {
            s.tablePoints = r.catchers;
            s.kittyPoints = captured ? r.kittyPoints : 0;
            s.multiplier = r.multiplier;
            s.total = r.total;
        }
        // The banker's role is 1 on a win and 2 on a loss, the banker's partner is 3, and a
        // catcher who becomes the next banker is 4.
        if (s.seat == banker_)
            s.role = r.bankersWin ? 1 : 2;
        else if (bankers)
            s.role = 3;
        else if (!r.bankersWin && s.seat == r.nextBanker)
            s.role = 4;
        s.failedThrows = failedThrows_[static_cast<std::size_t>(i)];
        s.amount = amount;
        s.level = s.won ? r.levels : 0;
    }
    return r;
}

}  // namespace peer
