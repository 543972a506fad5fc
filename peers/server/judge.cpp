/*
 * Judges plays from their cards alone. cardClass and cardStrength place each card, and components
 * splits a play of one class into tractors, pairs and singles, using the rules analysis of its
 * faces. judgeThrow and trickWinner then compare those parts across seats. scoreHand,
 * kittyMultiplier, nextBanker and raiseLevel turn a finished hand's points into levels and the
 * next banker. No function here keeps state between calls, so the caller must pass the same trump
 * each time it judges one hand.
 */
#include "judge.h"

#include <algorithm>

#include "rules/analysis.h"

namespace peer {

namespace {

// The highest level a side can hold; raiseLevel counts going past it as winning the game.
constexpr int kAce = 14;

// The effective faces of the analysis: plain faces up to 14, trumps up to 20.
constexpr int kPlainTop = 14;
// The walk in components reads the analysis at every face up to the one of these that fits the
// play's class.
constexpr int kTrumpTop = 20;

// Builds a part from its cards, with its top the highest cardStrength among them: a pair of the
// trump rank in the trump suit gets 98, a plain pair of kings gets 13.
Component part(const rules::Trump& trump, std::vector<CardValue> cards, int pairs) {
    Component c;
    c.pairs = pairs;
    for (CardValue v : cards) c.top = std::max(c.top, cardStrength(trump, v));
    c.cards = std::move(cards);
    return c;
}

// Whether the parts of a follow hold the lead's make-up: a tractor at least as long for each
// tractor of the lead (a longer one leaves its other pairs), then pairs for its pairs.
bool coversMakeUp(const std::vector<Component>& follow, const std::vector<Component>& lead) {
    // Each lead tractor, longest first, takes the shortest follow tractor that is long enough, and
    // that tractor's leftover pairs count as plain pairs. Example: the lead has a 3-pair tractor
    // and a pair, the follow a 4-pair tractor; the 4 covers the 3 and leaves 1 pair, which covers
    // the lead's pair, so the result is true.
    std::vector<int> need, have;
    int needPairs = 0, havePairs = 0;
    for (const Component& c : lead) {
        if (c.pairs >= 2)
            need.push_back(c.pairs);
        else if (c.pairs == 1)
            ++needPairs;
    }
    for (const Component& c : follow) {
        if (c.pairs >= 2)
            have.push_back(c.pairs);
        else if (c.pairs == 1)
            ++havePairs;
    }
    // Longest first, so a short lead tractor cannot use up the only follow tractor long enough for
    // a longer one.
    std::sort(need.rbegin(), need.rend());
    for (int k : need) {
        auto best = have.end();
        for (auto it = have.begin(); it != have.end(); ++it)
            if (*it >= k && (best == have.end() || *it < *best))
                best = it;
        if (best == have.end())
            return false;
        const int rest = *best - k;
        have.erase(best);
        if (rest >= 2)
            have.push_back(rest);
        else if (rest == 1)
            ++havePairs;
    }
    // A follow tractor of h pairs that no lead tractor used stands in for h pairs.
    for (int h : have) havePairs += h;
    return havePairs >= needPairs;
}

}  // namespace

// Every trump shares kTrumpClass; any other card's class is its suit as rules::hs gives it.
int cardClass(const rules::Trump& trump, CardValue card) {
    return rules::isTrump(trump, card) ? kTrumpClass : rules::hs(card);
}

// Returns 0 both for no cards and for a mix, so callers treat an empty play and a mixed one alike.
int playClass(const rules::Trump& trump, const std::vector<CardValue>& cards) {
    if (cards.empty())
        return 0;
    const int first = cardClass(trump, cards[0]);
    for (CardValue c : cards)
        if (cardClass(trump, c) != first)
            return 0;
    return first;
}

// Faces 15 and 16 are the jokers here. A trump-rank card gets 98 only when the hand has a trump
// suit and the card is of it; with no trump suit, every trump-rank card gets 97 and they tie.
int cardStrength(const rules::Trump& trump, CardValue card) {
    const int face = rules::pm(card);
    if (face == 16)
        return kBigJoker;
    if (face == 15)
        return kSmallJoker;
    if (face == trump.g_ZhuPaiMian)
        return trump.g_zhuhuase != 0 && rules::hs(card) == trump.g_zhuhuase ? kTrumpSuitRank
                                                                            : kOffSuitRank;
    return face;
}

std::vector<Component> components(const rules::Trump& trump, const std::vector<CardValue>& cards) {
    // A mixed play has no parts, and judgeThrow and trickWinner read that empty result as nothing
    // to judge.
    const int cls = playClass(trump, cards);
    if (cls == 0)
        return {};
    const bool trumps = cls == kTrumpClass;
    const int n = static_cast<int>(cards.size());
    // The analysis is asked about the trump suit for trumps and about the play's own suit
    // otherwise; its per-face detail d drives the walk below.
    const rules::Analysis a =
        rules::newchupaidetail(trump, cards, n, trumps ? trump.g_zhuhuase : cls);
    const auto& d = a.PaiMianDetail;
    const int top = trumps ? kTrumpTop : kPlainTop;
    // used marks each card taken into a part, so that the sweep after the walk adds only the cards
    // the walk skipped.
    std::vector<bool> used(cards.size());
    std::vector<Component> out;
    auto at = [&](int pos) {
        used[static_cast<std::size_t>(pos)] = true;
        return cards[static_cast<std::size_t>(pos)];
    };
    auto small = [&](int f) {
        if (d[f].count == 2)
            out.push_back(part(trump, {at(d[f].first), at(d[f].second)}, 1));
        else if (d[f].count == 1)
            out.push_back(part(trump, {at(d[f].first)}, 0));
    };
    // The same walk as the client's grouping of a throw: a run of pairs from its lowest face,
    // the faces inside its span that are not its pairs standing alone.
    for (int f = 2; f <= top;) {
        // A tractor starts at a face that holds a pair and whose run is at least 4 long, which the
        // inner loop reads as two pairs.
        if (d[f].runLength >= 4 && d[f].count == 2) {
            const int len = d[f].runLength;
            std::vector<CardValue> run;
            std::vector<int> inside;
            int pairs = 0, last = f;
            // Collects len/2 pairs and skips the trump rank's face. A face in the span that holds
            // a single, or a pair whose own run is 2, is set aside to become a part of its own
            // after the tractor.
            for (int g = f; g <= top && pairs < len / 2; ++g) {
                if (g == trump.g_ZhuPaiMian)
                    continue;
                last = g;
                if (d[g].runLength == len && d[g].count == 2) {
                    run.push_back(at(d[g].first));
                    run.push_back(at(d[g].second));
                    ++pairs;
                } else if (d[g].count == 1 || (d[g].count == 2 && d[g].runLength == 2)) {
                    inside.push_back(g);
                }
            }
            out.push_back(part(trump, run, pairs));
            for (int g : inside) small(g);
            // The outer walk goes on after the last face the tractor's span reached, so no face in
            // the span is counted twice.
            f = last + 1;
        } else {
            small(f);
            ++f;
        }
    }
    // A card the walk did not reach stands alone, so that no card is lost.
    for (std::size_t i = 0; i < cards.size(); ++i)
        if (!used[i])
            out.push_back(part(trump, {cards[i]}, 0));
    return out;
}

// Only a play of one class that splits into at least two parts is a throw; any other play gets the
// default judgement, not failed.
ThrowJudgement judgeThrow(const rules::Trump& trump, const std::vector<CardValue>& cards,
                          const std::array<std::vector<CardValue>, 4>& hands, int leader) {
    ThrowJudgement out;
    const int cls = playClass(trump, cards);
    std::vector<Component> parts = components(trump, cards);
    if (cls == 0 || parts.size() < 2)
        return out;
    // Parts go smallest first, fewest cards then weakest top, so the first beaten part found is
    // the one forced; stable_sort keeps the walk's order among equal parts.
    std::stable_sort(parts.begin(), parts.end(), [](const Component& a, const Component& b) {
        return a.size() != b.size() ? a.size() < b.size() : a.top < b.top;
    });
    std::array<std::vector<Component>, 4> others;
    for (int i = 0; i < 4; ++i) {
        if (i == seatIndex(leader))
            continue;
        // Each other seat's hand is cut down to the throw's class before it is split into parts;
        // the leader's own hand is skipped.
        std::vector<CardValue> ofClass;
        for (CardValue c : hands[static_cast<std::size_t>(i)])
            if (cardClass(trump, c) == cls)
                ofClass.push_back(c);
        others[static_cast<std::size_t>(i)] = components(trump, ofClass);
    }
    // A part falls to any part of another seat with at least as many pairs and a higher top: a
    // single ten of hearts falls to a queen of hearts held anywhere else. The first seat found in
    // index order is reported as a single seat flag.
    for (const Component& p : parts)
        for (int i = 0; i < 4; ++i)
            for (const Component& theirs : others[static_cast<std::size_t>(i)])
                if (theirs.pairs >= p.pairs && theirs.top > p.top) {
                    out.fails = true;
                    out.beatenBy = 1 << i;
                    out.forced = p.cards;
                    return out;
                }
    return out;
}

// With no plays the result is 0; a lead that is mixed or has no parts wins outright.
int trickWinner(const rules::Trump& trump, const std::vector<PlayOnTable>& plays) {
    if (plays.empty())
        return 0;
    const int leadClass = playClass(trump, plays[0].cards);
    const std::vector<Component> lead = components(trump, plays[0].cards);
    if (leadClass == 0 || lead.empty())
        return plays[0].seat;
    // The key is the lead's part with the most pairs, taking the higher top among equals: a lead
    // of a pair of nines and a single ace in a plain suit keys on the pair, at strength 9.
    const Component* key = &lead[0];
    for (const Component& c : lead)
        if (c.pairs > key->pairs || (c.pairs == key->pairs && c.top > key->top))
            key = &c;
    int winner = plays[0].seat;
    bool winnerTrumps = leadClass == kTrumpClass;
    int strength = key->top;
    for (std::size_t i = 1; i < plays.size(); ++i) {
        const int cls = playClass(trump, plays[i].cards);
        // A play of a third suit, or of mixed classes, never wins.
        if (cls == 0 || (cls != leadClass && cls != kTrumpClass))
            continue;
        const std::vector<Component> parts = components(trump, plays[i].cards);
        if (!coversMakeUp(parts, lead))
            continue;
        // A follow's strength is its best top among parts at least as large as the key: against a
        // key pair of nines, a pair of jacks with a single king scores 11.
        int best = 0;
        for (const Component& c : parts)
            if (c.pairs >= key->pairs)
                best = std::max(best, c.top);
        const bool trumps = cls == kTrumpClass;
        // Trumps beat a winner that is not trumps at any strength; within the same class only a
        // strictly greater strength wins, so a tie keeps the earlier play.
        if ((trumps && !winnerTrumps) || (trumps == winnerTrumps && best > strength)) {
            winner = plays[i].seat;
            winnerTrumps = trumps;
            strength = best;
        }
    }
    return winner;
}

// Never below 2: a largest part of 4 cards gives 8, and 0 or 1 gives 2.
int kittyMultiplier(int largestPartCards) {
    return 2 * std::max(1, largestPartCards);
}

HandScore scoreHand(int tablePoints, int kittyPoints, int multiplier) {
    HandScore s;
    // Example: 40 table points and a 10-point kitty at 4 make 80, which the catchers win with 0
    // levels; a total of 125 gives them 1 level.
    s.total = tablePoints + kittyPoints * multiplier;
    s.bankersWin = s.total < 80;
    if (s.bankersWin)
        s.levels = s.total == 0 ? 3 : s.total < 40 ? 2 : 1;
    else
        s.levels = (s.total - 80) / 40;
    return s;
}

int nextBanker(int banker, bool bankersWin) {
    // Play goes round to the right: the seat after the banker is three places on.
    return bankersWin ? banker : seatAfter(banker, 3);
}

int sideOf(int seat) {
    return seatIndex(seat) % 2;
}

// side & 1 keeps any int a valid index, and a negative by raises nothing. Example: a side at 13
// raised by 2 reaches 15, past the ace, so both sides go back to 2 and the result is true.
bool raiseLevel(Levels& levels, int side, int by) {
    int& level = levels.side[static_cast<std::size_t>(side & 1)];
    level += std::max(0, by);
    if (level <= kAce)
        return false;
    levels.side = {2, 2};
    return true;
}

}  // namespace peer
