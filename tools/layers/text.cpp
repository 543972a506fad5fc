/*
 * Parses the markdown tables and repository paths that both checks read, and lists and reads
 * source files. cells splits a table line with split and cleans each cell with cellText, which in
 * turn uses trim. tablePath and contains set the '/'-separated path rules that the folder
 * comparisons depend on.
 */
#include "tools/layers/text.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace layers::text {

namespace fs = std::filesystem;

std::string_view trim(std::string_view s) {
    // Only spaces, tabs and carriage returns are stripped, so a line made of nothing else becomes
    // empty.
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

std::string_view cellText(std::string_view s) {
    s = trim(s);
    // One pair of backticks is removed and the inside trimmed again, so " `src/app` " gives
    // src/app.
    if (s.size() >= 2 && s.front() == '`' && s.back() == '`') {
        s = trim(s.substr(1, s.size() - 2));
    }
    return s;
}

std::vector<std::string_view> split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    for (;;) {
        const auto at = s.find(sep);
        // substr with npos takes the rest, so the last part is always added: "a,,b" gives a, an
        // empty part and b, and an empty string gives one empty part.
        parts.push_back(s.substr(0, at));
        if (at == std::string_view::npos) {
            return parts;
        }
        s.remove_prefix(at + 1);
    }
}

std::optional<std::vector<std::string_view>> cells(std::string_view line) {
    line = trim(line);
    if (line.size() < 2 || line.front() != '|' || line.back() != '|') {
        return std::nullopt;
    }
    std::vector<std::string_view> result;
    // The outer pipes are dropped before splitting, so "| a | b |" gives a and b, and a '|' inside
    // a cell splits it.
    for (auto cell : split(line.substr(1, line.size() - 2), '|')) {
        result.push_back(cellText(cell));
    }
    return result;
}

bool isSeparator(const std::vector<std::string_view>& row) {
    return std::all_of(row.begin(), row.end(), [](std::string_view c) {
        // A cell needs at least one dash and nothing but dashes and colons: ":---:" passes, while
        // ":" and an empty cell do not.
        return c.find('-') != std::string_view::npos &&
               c.find_first_not_of("-:") == std::string_view::npos;
    });
}

std::optional<std::string> tablePath(std::string_view s) {
    // Trailing slashes are dropped but a lone "/" is kept, so the check below rejects it as
    // absolute.
    while (s.size() > 1 && s.back() == '/') {
        s.remove_suffix(1);
    }
    if (s.empty() || s.front() == '/' || s.find_first_of(" \t\\") != std::string_view::npos) {
        return std::nullopt;
    }
    for (auto part : split(s, '/')) {
        // Empty parts reject doubled slashes such as "src//app".
        if (part.empty() || part == "." || part == "..") {
            return std::nullopt;
        }
    }
    return std::string(s);
}

bool contains(std::string_view folder, std::string_view path) {
    // The character after the prefix must be '/' or the end, so src/app contains src/app/a.h but
    // not src/application.
    return path.size() >= folder.size() && path.substr(0, folder.size()) == folder &&
           (path.size() == folder.size() || path[folder.size()] == '/');
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    // getline keeps the '\r' of a CRLF line, which later trim calls strip.
    for (std::string line; std::getline(in, line);) {
        result.push_back(line);
    }
    return result;
}

bool readFile(const fs::path& path, std::string& text) {
    // Binary mode keeps the bytes as they are, line endings included.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

namespace {

bool isSource(const fs::path& path) {
    const auto ext = path.extension();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc";
}

// Build folders (by name or by their CMake cache) and hidden folders hold no sources.
bool skippedFolder(const fs::path& dir) {
    const auto name = dir.filename().string();
    // Any folder holding CMakeCache.txt is treated as a build folder whatever its name.
    return name.starts_with('.') || name.starts_with("build") || fs::exists(dir / "CMakeCache.txt");
}

}  // namespace

std::vector<fs::path> sourcesUnder(const fs::path& dir) {
    std::vector<fs::path> files;
    if (!fs::is_directory(dir)) {
        return files;
    }
    for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator();
         ++it) {
        if (it->is_directory() && skippedFolder(it->path())) {
            // Disabling recursion leaves the skipped folder's whole subtree unlisted.
            it.disable_recursion_pending();
        } else if (it->is_regular_file() && isSource(it->path())) {
            files.push_back(it->path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string displayName(const fs::path& root, const fs::path& file) {
    const auto abs = fs::absolute(file).lexically_normal();
    const auto inRoot = abs.lexically_relative(root);
    // A relative path starting with ".." lies outside the root, and an empty one means no relative
    // path exists, so both fall back to the path as given.
    return !inRoot.empty() && !inRoot.string().starts_with("..") ? inRoot.generic_string()
                                                                 : file.string();
}

}  // namespace layers::text
