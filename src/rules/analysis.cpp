#include "rules/analysis.h"

#include <algorithm>

namespace rules {

namespace {

bool isRank(const Trump& t, CardValue v) {
    return pm(v) == t.g_ZhuPaiMian;
}

// The effective face of a card in the trump filing: the trump rank by suit at 15..18, the
// jokers at 19 and 20, every other card at its face.
int trumpFace(const Trump& t, CardValue v) {
    int f = pm(v);
    if (f == 15)
        return 19;
    if (f == 16)
        return 20;
    if (f == t.g_ZhuPaiMian)
        return 15 + suitIndex(hs(v));
    return f;
}

// A face of the table, or 0 when the card cannot be filed (a value outside 2..20).
int fileFace(int face) {
    return face >= 2 && face <= 20 ? face : 0;
}

// A run of consecutive paired faces being collected; a run has at most 19 faces.
struct Run {
    std::array<int, 21> faces{};
    int size = 0;
    void push(int f) { faces[static_cast<std::size_t>(size++)] = f; }
};

// Marks a run: each of its faces gets run length 2 x its number of faces.
void markRun(Analysis& a, const Run& run) {
    auto len = static_cast<std::int16_t>(2 * run.size);
    for (int i = 0; i < run.size; ++i) a.PaiMianDetail[run.faces[i]].runLength = len;
}

// Plain-suit order: the faces 2..14 without the trump rank. Runs of one face are plain pairs;
// only runs of two faces or more are tractors.
void plainRuns(const Trump& t, Analysis& a) {
    Run run;
    auto close = [&] {
        if (run.size == 0)
            return;
        markRun(a, run);
        if (run.size >= 2)
            a.m_LDlength = std::max(a.m_LDlength, 2 * run.size);
        run.size = 0;
    };
    for (int f = 2; f <= 14; ++f) {
        if (f == t.g_ZhuPaiMian)
            continue;
        if (a.PaiMianDetail[f].count == 2)
            run.push(f);
        else
            close();
    }
    close();
}

// Trump order: the trump suit's plain faces, the off-suit rank level (15..17, one step), then
// 18, 19, 20. Every run counts towards the longest, a lone pair too, except a lone joker pair.
void trumpRuns(const Trump& t, Analysis& a) {
    Run run;
    auto close = [&] {
        if (run.size == 0)
            return;
        markRun(a, run);
        bool loneJokers = run.size == 1 && (run.faces[0] == 19 || run.faces[0] == 20);
        if (!loneJokers)
            a.m_LDlength = std::max(a.m_LDlength, 2 * run.size);
        run.size = 0;
    };
    auto& d = a.PaiMianDetail;
    for (int f = 2; f <= 14; ++f) {
        if (f == t.g_ZhuPaiMian)
            continue;
        if (d[f].count == 2)
            run.push(f);
        else
            close();
    }
    // The level: the highest record with a pair joins the run; its other pairs stand alone.
    int joined = 0;
    for (int f = 17; f >= 15; --f)
        if (d[f].count == 2) {
            joined = f;
            break;
        }
    if (joined) {
        run.push(joined);
    } else {
        close();
    }
    for (int f = 18; f <= 20; ++f) {
        if (d[f].count == 2)
            run.push(f);
        else
            close();
    }
    close();
    for (int f = 15; f <= 17; ++f)
        if (f != joined && d[f].count == 2)
            d[f].runLength = 2;
}

}  // namespace

bool IsPair(std::span<const CardValue> cards, int n, int start) {
    if (n != 2 || start < 0 || static_cast<std::size_t>(start) + 1 >= cards.size())
        return false;
    return sameCard(cards[start], cards[start + 1]);
}

int GetSameHS(const Trump& t, std::span<const CardValue> cards, int n) {
    n = std::min<int>(n, static_cast<int>(cards.size()));
    int candidate = t.g_zhuhuase;
    for (int i = 0; i < n; ++i)
        if (!isJoker(cards[i]) && !isRank(t, cards[i])) {
            candidate = hs(cards[i]);
            break;
        }
    for (int i = 0; i < n; ++i) {
        CardValue v = cards[i];
        bool ok = candidate == t.g_zhuhuase ? isTrump(t, v)
                                            : hs(v) == candidate && !isRank(t, v) && !isJoker(v);
        if (!ok)
            return kMixedSuit;
    }
    return candidate;
}

Analysis newchupaidetail(const Trump& t, std::span<const CardValue> cards, int n, int hsOfList) {
    n = std::clamp<int>(n, 0, static_cast<int>(cards.size()));
    Analysis a;
    a.ZhuFlag = hsOfList == t.g_zhuhuase;
    bool trumpFiling = t.g_zhuhuase == 0 || a.ZhuFlag;
    bool trumpWalk = t.g_zhuhuase != 0 && a.ZhuFlag;

    auto& d = a.PaiMianDetail;
    for (int i = 0; i < n; ++i) {
        CardValue v = cards[i];
        int f = fileFace(trumpFiling && isTrump(t, v) ? trumpFace(t, v) : pm(v));
        if (!f)
            continue;
        ++d[f].count;
        if (d[f].count == 1)
            d[f].first = static_cast<std::int16_t>(i);
        if (d[f].count == 2)
            d[f].second = static_cast<std::int16_t>(i);
    }
    if (trumpFiling) {
        // The trump suit's rank cards take record 18; that suit's own record goes to spades.
        int idx = suitIndex(t.g_zhuhuase);
        if (idx != 3)
            std::swap(d[15 + idx], d[18]);
    }

    if (trumpWalk)
        trumpRuns(t, a);
    else
        plainRuns(t, a);

    if (t.g_zhuhuase == 0 && a.ZhuFlag) {
        // No trump suit: the only trump tractor is both joker pairs.
        for (int f = 2; f <= 20; ++f) d[f].runLength = d[f].count;
        if (d[19].count == 2 && d[20].count == 2) {
            d[19].runLength = d[20].runLength = 4;
            a.m_LDlength = std::max(a.m_LDlength, 4);
        }
    }
    for (int f = 2; f <= 20; ++f)
        if (d[f].count == 1)
            d[f].runLength = 1;

    int kind = 0;
    for (int f = 2; f <= 20; ++f) {
        if (d[f].runLength > 2)
            kind |= 4;
        if (d[f].runLength == 2)
            kind |= 2;
        if (d[f].runLength == 1)
            kind |= 1;
    }
    a.ChuPaiKind = kind;
    return a;
}

int GetChuPaiType(const Trump& t, int n, std::span<const CardValue> cards) {
    if (n == 1)
        return kSingle;
    if (n == 2)
        return IsPair(cards, 2, 0) ? kPair : kThrow;
    if (n % 2 != 0 || n < 4)
        return kThrow;
    int s = GetSameHS(t, cards, n);
    return newchupaidetail(t, cards, n, s).m_LDlength == n ? kTractor : kThrow;
}

int countAdjacentPairs(std::span<const CardValue> cards) {
    int pairs = 0;
    for (std::size_t i = 0; i + 1 < cards.size();) {
        if (sameCard(cards[i], cards[i + 1])) {
            ++pairs;
            i += 2;
        } else {
            ++i;
        }
    }
    return pairs;
}

}  // namespace rules
