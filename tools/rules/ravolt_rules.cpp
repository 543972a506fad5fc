// ravolt-rules: evaluates one rule case with the client's own play check and hint.
//   ravolt-rules --rank FACE --trump S|H|C|D|N --hand CARDS [--select CARDS] [--lead CARDS]
#include <cstdio>
#include <string>
#include <vector>

#include "tools/rules/rules_harness.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto c = rules::parseArgs(args, error);
    if (!c) {
        std::fprintf(stderr, "ravolt-rules: %s\n", error.c_str());
        return 2;
    }
    auto outcome = rules::evaluate(*c, error);
    if (!outcome) {
        std::fprintf(stderr, "ravolt-rules: %s\n", error.c_str());
        return 2;
    }
    std::fputs(rules::formatOutcome(*outcome).c_str(), stdout);
    return 0;
}
