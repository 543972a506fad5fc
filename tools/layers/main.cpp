// ravolt-layers: checks the project's includes, or with --access the subsystems' use of each
// other's state, against the tables of docs/architecture.md.
#include <filesystem>
#include <iostream>
#include <string>

#include "tools/layers/access.h"
#include "tools/layers/layers.h"

namespace {

const char kUsage[] =
    "usage: ravolt-layers [--root DIR] [--table FILE]\n"
    "       ravolt-layers --access [--all | --make-table] [--root DIR] [--table FILE]\n"
    "                             [--client FILE]\n"
    "Checks every #include \"...\" under DIR/src, DIR/tools and DIR/peers against the table\n"
    "\"| Folder | May include |\" of FILE, and Qt headers outside src/host, tools/gallery and\n"
    "resources/.\n"
    "With --access, checks every read and write of another subsystem's state or window through\n"
    "the Client (c.table.Detail, c.Score().lblTotal) in the folders of the table\n"
    "\"| Subsystem | May read | May write |\" of FILE.\n"
    "  --root DIR     the repository (default: the current folder)\n"
    "  --table FILE   the table (default: DIR/docs/architecture.md)\n"
    "  --access       check state access instead of includes\n"
    "  --all          list every access across subsystems, not only those not allowed\n"
    "  --make-table   print the access table that allows exactly the accesses found\n"
    "  --client FILE  the Client's header (default: DIR/src/app/client.h)\n"
    "Exit status: 0 clean, 1 problems found, 2 bad arguments or a bad table.\n";

}  // namespace

int main(int argc, char** argv) {
    layers::Options options;
    // The root defaults to the current folder; --root replaces it.
    options.root = std::filesystem::current_path();
    bool tableGiven = false;
    bool access = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Help is handled where it appears, so an unknown option placed before it still fails with
        // status 2.
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--access") {
            access = true;
            continue;
        }
        if (arg == "--all") {
            options.all = true;
            continue;
        }
        if (arg == "--make-table") {
            options.makeTable = true;
            continue;
        }
        if (arg == "--root" || arg == "--table" || arg == "--client") {
            // A valued option in the last position has no value to take.
            if (i + 1 == argc) {
                std::cerr << "ravolt-layers: " << arg << " needs a value\n";
                return 2;
            }
            if (arg == "--root") {
                // The pre-increment consumes the value, so the loop does not read it as an option.
                options.root = argv[++i];
            } else if (arg == "--client") {
                options.client = argv[++i];
            } else {
                options.table = argv[++i];
                tableGiven = true;
            }
            continue;
        }
        std::cerr << "ravolt-layers: unknown option " << arg << "\n" << kUsage;
        return 2;
    }
    // The default table is built after all arguments are read, so it follows --root wherever
    // --root appears.
    if (!tableGiven) {
        options.table = options.root / "docs" / "architecture.md";
    }
    // Access-only options given without --access are refused with status 2 rather than ignored.
    if (!access && (options.all || options.makeTable || !options.client.empty())) {
        std::cerr << "ravolt-layers: --all, --make-table and --client need --access\n" << kUsage;
        return 2;
    }
    // Both checks print on standard output; only argument errors go to standard error.
    return access ? layers::runAccess(options, std::cout) : layers::run(options, std::cout);
}
