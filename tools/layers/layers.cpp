/*
 * Checks every quoted and Qt include in the scanned source folders against a markdown table that
 * lists, for each folder, the folders and files its code may include. run reads the table through
 * findTable and parseTable, then classifyEntries sorts each row's entries into folders and files
 * on disk. Both findCycles and allowed read those lists, so classifyEntries must run first. Each
 * source file then gets its deepest owning row from ownerOf, and each include line is parsed,
 * resolved to a root-relative path and judged by allowed or qtAllowed. Missing table paths and
 * counted problems decide the exit status.
 */
#include "tools/layers/layers.h"

#include <algorithm>
#include <map>
#include <set>

#include "tools/layers/text.h"

namespace layers {

namespace fs = std::filesystem;

namespace {

const char kHeaderFolder[] = "Folder";
const char kHeaderIncludes[] = "May include";
const char kNothing[] = "\xE2\x80\x94";  // the em dash of an empty row

using text::cells;
using text::cellText;
using text::contains;
using text::isSeparator;
using text::lines;
using text::readFile;
using text::split;
using text::tablePath;
using text::trim;

// Every source file under the scanned folders of `root`, sorted.
std::vector<fs::path> sources(const fs::path& root) {
    // Each top folder's list comes back sorted on its own; the final sort merges the three, so the
    // report follows path order across peers, src and tools.
    std::vector<fs::path> files;
    for (const char* top : {"src", "tools", "peers"}) {
        const auto found = text::sourcesUnder(root / top);
        files.insert(files.end(), found.begin(), found.end());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The root-relative path of an include, tried against the including file's folder, then
// src/, then the root; nothing when it is found nowhere (a generated header).
std::optional<std::string> resolve(const fs::path& root, const fs::path& file,
                                   const std::string& include) {
    // The first base holding a regular file wins, so a header next to the including file shadows
    // one of the same name under src/ or the root. lexically_normal folds "../" steps without
    // touching the disk, so "../x.h" from src/app/a.cpp becomes src/x.h.
    for (const auto& base : {file.parent_path(), root / "src", root}) {
        const auto candidate = (base / include).lexically_normal();
        if (fs::is_regular_file(candidate)) {
            return candidate.lexically_relative(root).generic_string();
        }
    }
    // Finding nothing is not an error: run lets an include it cannot resolve pass unjudged.
    return std::nullopt;
}

}  // namespace

std::optional<std::size_t> findTable(const std::vector<std::string>& lines,
                                     const std::vector<std::string_view>& header,
                                     std::vector<TableError>& errors) {
    std::size_t at = 0;
    // The header is matched cell by cell after trimming and backtick removal, so "| `Folder` | May
    // include |" matches too; the first matching line wins.
    while (at < lines.size() && cells(lines[at]) != std::optional(header)) {
        ++at;
    }
    if (at == lines.size()) {
        std::string names;
        for (const auto name : header) {
            names += " " + std::string(name) + " |";
        }
        errors.push_back({0, "no table with the header \"|" + names + "\""});
        return std::nullopt;
    }
    ++at;
    // A header on the last line has no separator after it and gets the error below.
    const auto separator = at < lines.size() ? cells(lines[at]) : std::nullopt;
    // The separator must have as many cells as the header: "|---|---|" passes for a two-cell
    // header, "|---|" does not.
    if (!separator || separator->size() != header.size() || !isSeparator(*separator)) {
        std::string dashes = "|";
        for (std::size_t i = 0; i < header.size(); ++i) {
            dashes += "---|";
        }
        // at is now the separator's index, so at + 1 is its 1-based line number.
        errors.push_back({static_cast<int>(at + 1), "expected the separator row " + dashes});
        return std::nullopt;
    }
    return at + 1;
}

std::optional<Table> parseTable(std::string_view text, std::vector<TableError>& errors) {
    const auto all = lines(std::string(text));
    const auto body = findTable(all, {kHeaderFolder, kHeaderIncludes}, errors);
    if (!body) {
        return std::nullopt;
    }
    std::size_t at = *body;
    Table table;
    std::set<std::string> seen;
    const auto before = errors.size();
    // The first line not starting with '|' ends the table, and text after it is ignored. A
    // malformed row is reported and skipped rather than ending the parse, so one run lists every
    // bad row.
    for (; at < all.size() && trim(all[at]).starts_with('|'); ++at) {
        const int line = static_cast<int>(at + 1);
        const auto row = cells(all[at]);
        if (!row || row->size() != 2) {
            errors.push_back({line, "malformed row: expected \"| folder | includes |\""});
            continue;
        }
        const auto folder = tablePath((*row)[0]);
        if (!folder) {
            errors.push_back(
                {line, "malformed row: bad folder \"" + std::string((*row)[0]) + "\""});
            continue;
        }
        // Folders are compared after tablePath, so "src/app" and "src/app/" count as the same
        // folder and the second row is rejected.
        if (!seen.insert(*folder).second) {
            errors.push_back({line, "second row for " + *folder});
            continue;
        }
        Row entry{*folder, line, {}, {}, {}};
        // The em dash cell lists no entries. Any other cell is split on commas, and each part
        // loses its spaces and backticks, so "`src/ui`, src/core" gives src/ui and src/core.
        if ((*row)[1] != kNothing) {
            for (auto part : split((*row)[1], ',')) {
                const auto path = tablePath(cellText(part));
                if (!path) {
                    errors.push_back(
                        {line, "malformed row: bad entry \"" + std::string(cellText(part)) + "\""});
                    continue;
                }
                entry.entries.push_back(*path);
            }
        }
        table.rows.push_back(std::move(entry));
    }
    // Any error since `before` discards the whole table, including the rows that parsed.
    return finishTable(std::move(table), errors, before, at);
}

std::vector<TableError> classifyEntries(Table& table, const fs::path& root) {
    std::vector<TableError> errors;
    for (auto& row : table.rows) {
        // A missing row folder is reported but its entries are still sorted, so every missing path
        // of the table shows up in one run.
        if (!fs::is_directory(root / row.folder)) {
            errors.push_back({row.line, "folder " + row.folder + " does not exist"});
        }
        // Clearing first makes the call repeatable on the same table.
        row.folders.clear();
        row.files.clear();
        for (const auto& entry : row.entries) {
            // An entry that is neither a folder nor a file goes into neither list, so allowed
            // never grants it.
            if (fs::is_directory(root / entry)) {
                row.folders.push_back(entry);
            } else if (fs::is_regular_file(root / entry)) {
                row.files.push_back(entry);
            } else {
                errors.push_back(
                    {row.line, entry + " (listed for " + row.folder + ") does not exist"});
            }
        }
    }
    return errors;
}

std::vector<std::vector<std::string>> findCycles(const Table& table) {
    // Arrows are followed by folder name, so each row folder is mapped to its row index; file
    // entries take no part in cycles.
    std::map<std::string, std::size_t> index;
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        index[table.rows[i].folder] = i;
    }
    enum class Mark { kNew, kOnPath, kDone };
    std::vector<Mark> marks(table.rows.size(), Mark::kNew);
    std::vector<std::size_t> path;
    std::vector<std::vector<std::string>> cycles;

    // Depth first; an arrow back to a folder on the current path closes a cycle.
    auto visit = [&](auto& self, std::size_t node) -> void {
        marks[node] = Mark::kOnPath;
        path.push_back(node);
        for (const auto& to : table.rows[node].folders) {
            const auto found = index.find(to);
            // An arrow to a folder with no row, or to the row itself, is not followed.
            if (found == index.end() || found->second == node) {
                continue;
            }
            const auto next = found->second;
            // next is still on the current path, so the path from next to this node plus the arrow
            // back forms a cycle. With path A, B, C and an arrow C -> A, the cycle is A, B, C, A.
            if (marks[next] == Mark::kOnPath) {
                std::vector<std::string> cycle;
                const auto start = std::find(path.begin(), path.end(), next);
                for (auto it = start; it != path.end(); ++it) {
                    cycle.push_back(table.rows[*it].folder);
                }
                cycle.push_back(table.rows[next].folder);
                cycles.push_back(std::move(cycle));
            } else if (marks[next] == Mark::kNew) {
                self(self, next);
            }
        }
        path.pop_back();
        marks[node] = Mark::kDone;
    };
    // Starting from every unvisited row also reaches rows that no other row points to.
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        if (marks[i] == Mark::kNew) {
            visit(visit, i);
        }
    }
    return cycles;
}

std::optional<Include> parseInclude(std::string_view line) {
    // Spaces are allowed around the '#' and after "include", so "  #  include \"x.h\"" parses.
    line = trim(line);
    if (!line.starts_with('#')) {
        return std::nullopt;
    }
    line = trim(line.substr(1));
    if (!line.starts_with("include")) {
        return std::nullopt;
    }
    line = trim(line.substr(7));
    // Fewer than two characters cannot hold both an opening and a closing delimiter.
    if (line.size() < 2) {
        return std::nullopt;
    }
    const char open = line.front();
    // Anything but a quote or an angle bracket, such as a macro name, leaves close as zero and
    // yields nothing.
    const char close = open == '"' ? '"' : open == '<' ? '>' : '\0';
    const auto end = close ? line.find(close, 1) : std::string_view::npos;
    // end == 1 is an empty name, such as "" or <>.
    if (end == std::string_view::npos || end == 1) {
        return std::nullopt;
    }
    const std::string path(line.substr(1, end - 1));
    if (open == '"') {
        return Include{Include::Kind::kQuoted, path};
    }
    // Angle-bracket includes count only when they start with 'Q', as in <QWidget>; headers such as
    // <vector> yield nothing.
    if (path.starts_with('Q')) {
        return Include{Include::Kind::kQt, path};
    }
    return std::nullopt;
}

const Row* ownerOf(const Table& table, std::string_view file) {
    const Row* owner = nullptr;
    for (const auto& row : table.rows) {
        // The longer folder wins, so with rows src and src/app the file src/app/a.h is owned by
        // src/app.
        if (contains(row.folder, file) && (!owner || row.folder.size() > owner->folder.size())) {
            owner = &row;
        }
    }
    return owner;
}

bool allowed(const Table& table, const Row& from, std::string_view target) {
    // A target owned by the including file's own row is allowed. This compares row addresses, so
    // `from` must be a row of `table` itself.
    if (ownerOf(table, target) == &from) {
        return true;
    }
    // A folder entry allows every path under it, while a file entry allows only that exact path.
    return std::any_of(from.folders.begin(), from.folders.end(),
                       [&](const std::string& folder) { return contains(folder, target); }) ||
           std::find(from.files.begin(), from.files.end(), target) != from.files.end();
}

bool qtAllowed(std::string_view file) {
    // contains matches whole path segments, so "resources" covers resources/x but not
    // resources2/x.
    return contains("src/host", file) || contains("tools/gallery", file) ||
           contains("resources", file);
}

void printTableError(std::ostream& out, std::string_view tableName, const TableError& error) {
    out << tableName;
    if (error.line > 0) {
        out << ':' << error.line;
    }
    out << ": " << error.message << '\n';
}

int run(const Options& options, std::ostream& out) {
    // File names and include targets are made relative to this normalized root, which is the form
    // the table entries are written in.
    const auto root = fs::absolute(options.root).lexically_normal();
    if (!fs::is_directory(root)) {
        out << "ravolt-layers: " << options.root.string() << " is not a folder\n";
        return 2;
    }
    const auto tableName = text::displayName(root, options.table);
    auto table = readTable(fs::absolute(options.table).lexically_normal(), tableName,
                           "ravolt-layers", out, parseTable);
    if (!table) {
        return 2;
    }
    const auto printError = [&](const TableError& error) {
        printTableError(out, tableName, error);
    };
    // Missing paths are printed first but counted apart from problems; on their own they force
    // exit status 2 below.
    const auto missing = classifyEntries(*table, root);
    for (const auto& error : missing) {
        printError(error);
    }

    int problems = 0;
    // Each cycle counts as one problem and is printed as "a -> b -> a".
    for (const auto& cycle : findCycles(*table)) {
        out << tableName << ": cycle: ";
        for (std::size_t i = 0; i < cycle.size(); ++i) {
            out << (i ? " -> " : "") << cycle[i];
        }
        out << '\n';
        ++problems;
    }

    int includes = 0;
    std::string text;
    const auto files = sources(root);
    for (const auto& file : files) {
        const auto name = file.lexically_relative(root).generic_string();
        const Row* owner = ownerOf(*table, name);
        // A file outside every row is reported, yet its Qt includes are still checked. Its quoted
        // includes are not, since there is no row to check them against.
        if (!owner) {
            out << name << ": is in no folder of the table\n";
            ++problems;
        }
        // Messages name the owner's folder, or the file's own folder when it has no owner.
        const auto folder = owner ? owner->folder : fs::path(name).parent_path().generic_string();
        if (!readFile(file, text)) {
            out << name << ": cannot be read\n";
            ++problems;
            // An unreadable file has its includes skipped, and the loop goes on with the next
            // file.
            continue;
        }
        const auto all = lines(text);
        for (std::size_t i = 0; i < all.size(); ++i) {
            const auto include = parseInclude(all[i]);
            if (!include) {
                continue;
            }
            ++includes;
            bool bad = false;
            if (include->kind == Include::Kind::kQt) {
                bad = !qtAllowed(name);
            } else if (owner) {
                const auto target = resolve(root, file, include->path);
                // An include that resolves nowhere passes unjudged.
                bad = target && !allowed(*table, *owner, *target);
            }
            if (bad) {
                const bool qt = include->kind == Include::Kind::kQt;
                // The include is echoed with its own delimiters, and i + 1 turns the index into a
                // 1-based line.
                out << name << ':' << i + 1 << ": " << (qt ? '<' : '"') << include->path
                    << (qt ? '>' : '"') << " is not allowed from " << folder << '\n';
                ++problems;
            }
        }
    }

    out << "ravolt-layers: " << files.size() << " files, " << includes << " includes, " << problems
        << (problems == 1 ? " problem" : " problems");
    if (!missing.empty()) {
        out << "; the table names " << missing.size() << " missing "
            << (missing.size() == 1 ? "path" : "paths");
    }
    out << '\n';
    // Missing paths outrank problems: a table naming a missing path exits with 2 even when
    // problems were also found.
    if (!missing.empty()) {
        return 2;
    }
    return problems ? 1 : 0;
}

}  // namespace layers
