// ravolt-rules: evaluates one rule case with the rules' play check and hint.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/rules/rules_harness.h"

namespace {

const char* const kUsage =
    "usage: ravolt-rules --rank FACE --trump S|H|C|D|N --hand CARDS [--select CARDS]\n"
    "                    [--lead CARDS]\n"
    "Checks the selected cards of the hand against the lead (or as a lead when there is none)\n"
    "and prints the verdict, the bytes of the play as sent, and the cards the hint proposes.\n"
    "A card is its suit S, H, C or D and its face 2-9, T, J, Q, K or A (SJ is the jack of\n"
    "spades), or LJ the small joker, BJ the big joker. CARDS are blank-separated, in one\n"
    "argument or in several: --hand SA SK H3 and --hand \"SA SK H3\" are the same.\n"
    "Example: ravolt-rules --rank 4 --trump S --hand SA HA HA H9 H7 C3 --select HA HA H9 H7\n"
    "                      --lead H6 H6 H5 H5\n";

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Help is looked for in every argument before any parsing, so it wins even beside bad
    // arguments.
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
    std::string error;
    // Parsing and evaluation report failures the same way: the message left in error goes to
    // standard error, with status 2.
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
    // Only a successful evaluation prints, on standard output, and exits with 0.
    std::fputs(rulestool::formatOutcome(*outcome).c_str(), stdout);
    return 0;
}
