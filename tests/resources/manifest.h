// Reads resources/manifest.tsv for the picture tests.
#pragma once

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace manifest_test {

// One manifest line: the picture's number, its format cell, its pixel width and height, and three
// text cells. Numbers default to zero.
struct Row {
    int number = 0;
    std::string format;
    int width = 0, height = 0;
    std::string what, caption, look;
};

// std::getline drops a trailing empty cell, so a line that ends in a tab gets one added back. For
// example, "a\tb\t" gives three cells, the last one empty. This keeps a row whose final cell is
// empty at seven cells.
inline std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> out;
    std::string cell;
    std::istringstream in(line);
    while (std::getline(in, cell, '\t')) out.push_back(cell);
    if (!line.empty() && line.back() == '\t')
        out.emplace_back();
    return out;
}

// Rows by number; `header` receives the first line's cells.
inline std::map<int, Row> load(std::vector<std::string>* header = nullptr, int* lines = nullptr,
                               const char* path = RAVOLT_MANIFEST) {
    // A file that cannot be opened reads as no lines: the map is empty, the header is left
    // untouched and the count is zero.
    std::ifstream in(path);
    std::map<int, Row> rows;
    std::string line;
    bool first = true;
    int count = 0;
    while (std::getline(in, line)) {
        auto c = splitTabs(line);
        if (first) {
            first = false;
            if (header)
                *header = c;
            continue;
        }
        // The count covers every line after the header, including lines skipped below. A caller
        // can therefore compare it with the number of rows kept.
        ++count;
        if (c.size() != 7)
            continue;
        // std::stoi throws on a cell that does not start with a number, so a bad number cell ends
        // the load with an exception.
        Row r{std::stoi(c[0]), c[1], std::stoi(c[2]), std::stoi(c[3]), c[4], c[5], c[6]};
        // A repeated number overwrites the earlier row, but both lines are still counted.
        rows[r.number] = r;
    }
    if (lines)
        *lines = count;
    return rows;
}

}  // namespace manifest_test
