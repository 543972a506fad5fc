// Speed of the pure rules: the play check and the hint on full hands, for the follow of a
// throw, the follow of a tractor and a lead.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "rules/hint.h"
#include "rules/play_check.h"
#include "rules/trick_lead.h"
#include "tools/rules/rules_harness.h"

namespace {

// A case in the tool's notation, made ready once: the trump, the recorded lead, the hand and
// the selection as values.
struct Prepared {
    rules::Trump trump;
    rules::Lead lead;
    bool isLead = true;
    std::vector<rules::CardValue> hand;
    std::vector<rules::CardValue> selection;
};

Prepared prepare(const char* rank, const char* trump, const char* hand, const char* select,
                 const char* lead) {
    std::vector<std::string> args{"--rank", rank, "--trump",  trump,
                                  "--hand", hand, "--select", select};
    if (lead)
        args.insert(args.end(), {"--lead", lead});
    std::string error;
    auto c = rulestool::parseArgs(args, error);
    if (!c)
        throw std::runtime_error(error);
    Prepared p;
    p.trump = {c->rank, c->trump};
    if (auto frame = rulestool::leadFrame(*c)) {
        rules::RecordedLead r = rules::recordLead(*frame);
        p.lead = r.lead;
        if (r.clearsTrumpSuit)
            p.trump.g_zhuhuase = 0;
        p.isLead = false;
    }
    std::vector<bool> used(c->hand.size(), false);
    for (std::size_t i = 0; i < c->hand.size(); ++i)
        p.hand.push_back(rules::makeCard(c->hand[i].face, c->hand[i].suit, static_cast<int>(i)));
    for (const auto& s : c->select)
        for (std::size_t i = 0; i < c->hand.size(); ++i)
            if (!used[i] && c->hand[i] == s) {
                used[i] = true;
                break;
            }
    for (std::size_t i = 0; i < c->hand.size(); ++i)
        if (used[i])
            p.selection.push_back(p.hand[i]);
    return p;
}

// Trump spades, rank 5; a 25-card hand long in hearts.
constexpr const char* kHand =
    "BJ LJ S5 H5 SA SK SQ S9 HA HK HK HQ HJ HJ HT H9 H8 H8 C7 C4 C9 C8 D9 D6 D2";

Prepared throwFollow() {
    // A heart throw of two pairs and a single, followed with two pairs and a single.
    return prepare("5", "S", kHand, "HK HK HJ HJ H9", "HA H6 H6 H3 H3");
}

Prepared tractorFollow() {
    // A heart tractor of three pairs (over the rank 5), followed with the hand's three pairs.
    return prepare("5", "S", kHand, "HK HK HJ HJ H8 H8", "H7 H7 H6 H6 H4 H4");
}

Prepared leadThrow() {
    // A trump throw led: jokers, the rank level and the trump ace.
    return prepare("5", "S", kHand, "BJ LJ S5 H5 SA", nullptr);
}

void checkOf(benchmark::State& state, const Prepared& p) {
    if (!rules::checkPlay(p.trump, p.lead, p.isLead, 1, p.hand, p.selection).accepted)
        state.SkipWithError("the selection is refused");
    for (auto _ : state) {
        auto v = rules::checkPlay(p.trump, p.lead, p.isLead, 1, p.hand, p.selection);
        benchmark::DoNotOptimize(v);
    }
}

void hintOf(benchmark::State& state, const Prepared& p) {
    for (auto _ : state) {
        auto slots =
            p.isLead ? rules::ChuPaiTishi(p.hand) : rules::YaPaiTishi(p.trump, p.lead, p.hand);
        benchmark::DoNotOptimize(slots);
    }
}

void BM_CheckThrowFollow(benchmark::State& state) {
    checkOf(state, throwFollow());
}
void BM_CheckTractorFollow(benchmark::State& state) {
    checkOf(state, tractorFollow());
}
void BM_CheckLead(benchmark::State& state) {
    checkOf(state, leadThrow());
}
void BM_HintThrowFollow(benchmark::State& state) {
    hintOf(state, throwFollow());
}
void BM_HintTractorFollow(benchmark::State& state) {
    hintOf(state, tractorFollow());
}
void BM_HintLead(benchmark::State& state) {
    hintOf(state, leadThrow());
}

BENCHMARK(BM_CheckThrowFollow);
BENCHMARK(BM_CheckTractorFollow);
BENCHMARK(BM_CheckLead);
BENCHMARK(BM_HintThrowFollow);
BENCHMARK(BM_HintTractorFollow);
BENCHMARK(BM_HintLead);

}  // namespace

BENCHMARK_MAIN();
