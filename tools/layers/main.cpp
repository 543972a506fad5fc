// ravolt-layers: checks the project's includes against the table of docs/architecture.md.
#include <filesystem>
#include <iostream>
#include <string>

#include "tools/layers/layers.h"

namespace {

const char kUsage[] =
    "usage: ravolt-layers [--root DIR] [--table FILE]\n"
    "Checks every #include \"...\" under DIR/src, DIR/tools and DIR/peers against the table\n"
    "\"| Folder | May include |\" of FILE, and Qt headers outside src/host, tools/gallery and\n"
    "resources/.\n"
    "  --root DIR    the repository (default: the current folder)\n"
    "  --table FILE  the table (default: DIR/docs/architecture.md)\n"
    "Exit status: 0 clean, 1 problems found, 2 bad arguments or a bad table.\n";

}  // namespace

int main(int argc, char** argv) {
    layers::Options options;
    options.root = std::filesystem::current_path();
    bool tableGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--root" || arg == "--table") {
            if (i + 1 == argc) {
                std::cerr << "ravolt-layers: " << arg << " needs a value\n";
                return 2;
            }
            if (arg == "--root") {
                options.root = argv[++i];
            } else {
                options.table = argv[++i];
                tableGiven = true;
            }
            continue;
        }
        std::cerr << "ravolt-layers: unknown option " << arg << "\n" << kUsage;
        return 2;
    }
    if (!tableGiven) {
        options.table = options.root / "docs" / "architecture.md";
    }
    return layers::run(options, std::cout);
}
