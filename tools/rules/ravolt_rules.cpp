// ravolt-rules: evaluates one rule case with the rules' play check and hint.
//   ravolt-rules --rank FACE --trump S|H|C|D|N --hand CARDS [--select CARDS] [--lead CARDS]
// A card is its suit S, H, C or D and its face 2-9, T, J, Q, K or A ("SJ" the jack of spades),
// or LJ the small joker, BJ the big joker; CARDS are blank-separated in one argument.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/rules/rules_harness.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto c = rulestool::parseArgs(args, error);
    if (!c) {
        std::fprintf(stderr, "ravolt-rules: %s\n", error.c_str());
        return 2;
    }
    auto outcome = rulestool::evaluate(*c, error);
    if (!outcome) {
        std::fprintf(stderr, "ravolt-rules: %s\n", error.c_str());
        return 2;
    }
    std::fputs(rulestool::formatOutcome(*outcome).c_str(), stdout);
    return 0;
}
