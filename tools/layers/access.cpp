/*
 * Checks which subsystem folders reach into state owned by other subsystems through a Client
 * object, against a three-column pipe table of what each subsystem may read and write. parseClient
 * turns the Client header's member declarations into Members, each with a name, an owning folder
 * "src/<ns>" and a window flag. parseAccessTable reads the table into rows, and checkEntries tests
 * those rows against the members. findAccesses scans one source, with comments and literals
 * blanked by code(), for uses of Client-bound names and of aliases taken from them, and yields
 * line-numbered reads and writes. runAccess gives each file to its deepest row folder, then
 * reports accesses its row does not allow and entries nothing uses, or prints a regenerated table;
 * it returns 0, 1 or 2.
 */
#include "tools/layers/access.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "tools/layers/text.h"

namespace layers {

namespace fs = std::filesystem;

namespace {

// The same three headers are passed to findTable when reading and printed by printTable, so a
// table written with makeTable carries the header that parseAccessTable looks for.
const char kHeaderSubsystem[] = "Subsystem";
const char kHeaderReads[] = "May read";
const char kHeaderWrites[] = "May write";
const char kNothing[] = "\xE2\x80\x94";  // the em dash of an empty cell

bool identChar(char ch) {
    return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_';
}

bool identStart(char ch) {
    return std::isalpha(static_cast<unsigned char>(ch)) || ch == '_';
}

// Non-empty, first a letter or underscore, then letters, digits or underscores: "x1" passes, while
// "1x" and "a.b" fail.
bool isIdentifier(std::string_view s) {
    return !s.empty() && identStart(s.front()) && std::all_of(s.begin(), s.end(), identChar);
}

// The source with comments and string and character literals blanked out; line breaks stay,
// so positions keep their lines.
std::string code(std::string_view s) {
    // The copy is blanked while s is scanned, so the result has the same length as the source and
    // every offset found in it is also an offset into the source.
    std::string out(s);
    const auto blank = [&](std::size_t from, std::size_t to) {
        for (auto i = from; i < to && i < out.size(); ++i) {
            if (out[i] != '\n') {
                out[i] = ' ';
            }
        }
    };
    std::size_t i = 0;
    while (i < s.size()) {
        // A line comment is blanked up to its newline, which stays. An unterminated block comment
        // blanks everything to the end of the text.
        if (s.compare(i, 2, "//") == 0) {
            const auto end = s.find('\n', i);
            const auto to = end == std::string_view::npos ? s.size() : end;
            blank(i, to);
            i = to;
        } else if (s.compare(i, 2, "/*") == 0) {
            const auto end = s.find("*/", i + 2);
            const auto to = end == std::string_view::npos ? s.size() : end + 2;
            blank(i, to);
            i = to;
        } else if (s[i] == '"' && i > 0 && s[i - 1] == 'R' &&
                   (i < 2 || !identChar(s[i - 2]) || s[i - 2] == '8' || s[i - 2] == 'L' ||
                    s[i - 2] == 'u' || s[i - 2] == 'U')) {
            // A raw string: R"delim( ... )delim".
            const auto open = s.find('(', i);
            // The closing sequence is ")" plus the delimiter plus a quote: for R"x(a)x" the text
            // between the quote and '(' is "x", so delim is ")x\"". The R itself is left in place,
            // because blanking starts at the quote. With no '(' at all, the rest of the text is
            // blanked.
            const auto delim = open == std::string_view::npos
                                   ? std::string()
                                   : ")" + std::string(s.substr(i + 1, open - i - 1)) + "\"";
            const auto end = open == std::string_view::npos ? open : s.find(delim, open);
            const auto to = end == std::string_view::npos ? s.size() : end + delim.size();
            blank(i, to);
            i = to;
        } else if (s[i] == '"' || (s[i] == '\'' && (i == 0 || !identChar(s[i - 1])))) {
            // A literal; a quote after a digit or letter is a digit separator.
            const char quote = s[i];
            // A backslash skips the character after it, so an escaped quote does not end the
            // literal. Scanning also stops at a newline, so an unterminated literal blanks only to
            // the end of its line.
            auto j = i + 1;
            while (j < s.size() && s[j] != quote && s[j] != '\n') {
                j += s[j] == '\\' ? 2 : 1;
            }
            // The closing quote is included, clipped to the text's end. When scanning stopped at a
            // newline, that newline is in the range but blank keeps it.
            const auto to = std::min(j + 1, s.size());
            blank(i, to);
            i = to;
        } else {
            ++i;
        }
    }
    return out;
}

std::size_t skipSpaces(std::string_view s, std::size_t i) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) {
        ++i;
    }
    return i;
}

// The start of the blanks that end at `i`.
std::size_t skipSpacesBack(std::string_view s, std::size_t i) {
    while (i > 0 && std::isspace(static_cast<unsigned char>(s[i - 1]))) {
        --i;
    }
    return i;
}

// The identifier starting at `i`, or an empty view.
std::string_view identAt(std::string_view s, std::size_t i) {
    if (i >= s.size() || !identStart(s[i])) {
        return {};
    }
    auto j = i;
    while (j < s.size() && identChar(s[j])) {
        ++j;
    }
    return s.substr(i, j - i);
}

// After "." or "->" at `i` (spaces allowed), the position of the name that follows; npos when
// there is neither.
std::size_t afterMemberOperator(std::string_view s, std::size_t i) {
    // ".." is refused so that "..." is not read as a member access. The returned position may hold
    // no identifier, so callers check it with identAt.
    i = skipSpaces(s, i);
    if (s.compare(i, 2, "->") == 0) {
        return skipSpaces(s, i + 2);
    }
    if (i < s.size() && s[i] == '.' && (i + 1 == s.size() || s[i + 1] != '.')) {
        return skipSpaces(s, i + 1);
    }
    return std::string_view::npos;
}

// The position after the bracket group opening at `i` (which holds `open`).
std::size_t skipGroup(std::string_view s, std::size_t i, char open, char close) {
    // Only the one bracket kind is counted, and s[i] is expected to be `open`: for "(a(b))c" from
    // 0 it returns the index of 'c'. An unbalanced group runs to the end.
    int depth = 0;
    for (; i < s.size(); ++i) {
        if (s[i] == open) {
            ++depth;
        } else if (s[i] == close && --depth == 0) {
            return i + 1;
        }
    }
    return s.size();
}

// The position after the postfix chain (.name, ->name, [...], (...)) starting at `i`.
std::size_t chainEnd(std::string_view s, std::size_t i) {
    // Starting after "c.economy.gold" in "c.economy.gold[2].x(1) = 0", the loop steps over "[2]",
    // then ".x", then "(1)", and stops before " =". That lets assignedAt see the operator that
    // follows the whole chain.
    for (;;) {
        const auto next = skipSpaces(s, i);
        if (next < s.size() && s[next] == '[') {
            i = skipGroup(s, next, '[', ']');
        } else if (next < s.size() && s[next] == '(') {
            i = skipGroup(s, next, '(', ')');
        } else if (const auto name = afterMemberOperator(s, i);
                   name != std::string_view::npos && !identAt(s, name).empty()) {
            i = name + identAt(s, name).size();
        } else {
            return i;
        }
    }
}

// "++" here is the postfix form after a chain. A single '=' counts but "==" does not. The
// two-character compound operators are matched by their first character, so "<=", ">=" and "!="
// are not writes: ">= 3" gives false and "+= 3" gives true.
bool assignedAt(std::string_view s, std::size_t i) {
    i = skipSpaces(s, i);
    const auto rest = s.substr(i);
    if (rest.starts_with("++") || rest.starts_with("--") || rest.starts_with("<<=") ||
        rest.starts_with(">>=")) {
        return true;
    }
    if (rest.starts_with("=")) {
        return !rest.starts_with("==");
    }
    return rest.size() >= 2 && rest[1] == '=' &&
           std::string_view("+-*/%&|^").find(rest[0]) != std::string_view::npos;
}

// Whether the expression starting at `start` is incremented or decremented before it ("++c.x").
bool incrementedBefore(std::string_view s, std::size_t start) {
    // Only the two characters just before the blanks are checked: "++c.x" and "-- c.x" give true.
    auto i = skipSpacesBack(s, start);
    return i >= 2 && (s.substr(i - 2, 2) == "++" || s.substr(i - 2, 2) == "--");
}

// What an access or an alias reaches: a member of the Client, or one field of it. A window's
// slot ("c.Score") is not yet its form ("c.Score()").
struct Target {
    // Points into the members vector passed to findAccesses, so that vector must outlive any
    // Target. Null marks a shadow.
    const Member* member = nullptr;
    // Empty when the whole member is reached, such as "c.economy" rather than "c.economy.gold".
    std::string field;
    // True while a window member has been named but not yet passed through "()" or a field.
    bool slot = false;
};

// A name bound to what it reaches ("auto& e = c.economy;") until `to`, the end of its scope. A
// shadow (no member) is another variable of an alias's name, which hides the alias.
struct Alias {
    std::string name;
    Target target;
    // Exclusive end offset of the scope in the blanked text; aliasAt ignores the alias at or after
    // it.
    std::size_t to = 0;
};

// The position of the '}' that closes the block around `i`; the end when there is none.
std::size_t blockEnd(std::string_view s, std::size_t i) {
    // depth is post-decremented, so a '}' met at depth 0 is the enclosing one. For "{ } }" from 0
    // the first pair balances and 4 is returned.
    int depth = 0;
    for (; i < s.size(); ++i) {
        if (s[i] == '{') {
            ++depth;
        } else if (s[i] == '}' && depth-- == 0) {
            return i;
        }
    }
    return s.size();
}

// The end of the statement or block starting at `i`: "x = 1;", "{ ... }", a function's
// "const { ... }".
std::size_t statementEnd(std::string_view s, std::size_t i) {
    // Parentheses and brackets are counted, so the ';' inside "for (;;)" does not end the
    // statement. A depth-0 brace preceded by ')', a word, ';', '{' or '}' is a body, and the
    // statement ends after its '}'. Any other brace, as in "x = {1, 2};", is skipped and scanning
    // goes on to the ';'.
    int depth = 0;
    for (i = skipSpaces(s, i); i < s.size(); ++i) {
        const char ch = s[i];
        if (ch == '(' || ch == '[') {
            ++depth;
        } else if (ch == ')' || ch == ']') {
            --depth;
        } else if (ch == '{' && depth == 0) {
            const auto before = skipSpacesBack(s, i);
            // A block after ")" or a word; a brace after anything else is an initializer.
            if (before == 0 || s[before - 1] == ')' || identChar(s[before - 1]) ||
                s[before - 1] == ';' || s[before - 1] == '}' || s[before - 1] == '{') {
                return skipGroup(s, i, '{', '}');
            }
            i = skipGroup(s, i, '{', '}') - 1;
        } else if (ch == '{') {
            i = skipGroup(s, i, '{', '}') - 1;
        } else if (ch == ';' && depth == 0) {
            return i + 1;
        }
    }
    return s.size();
}

// The scope of a variable declared at `at`: the statement after the parentheses it is
// declared in ("for (auto& x : v)", "catch (E& e)", a parameter), else the rest of its block.
std::size_t scopeEnd(std::string_view s, std::size_t at) {
    // The walk goes backwards from the declaration. An unmatched '(' met before any '{', '}' or
    // ';' at depth 0 means the variable sits inside parentheses. For "for (auto& x : v) use(x);"
    // the scope then ends after "use(x);". Otherwise the scope runs to the end of the enclosing
    // block.
    int depth = 0;
    for (auto j = at; j > 0; --j) {
        const char ch = s[j - 1];
        if (ch == ')') {
            ++depth;
        } else if (ch == '(') {
            if (depth == 0) {
                return statementEnd(s, skipGroup(s, j - 1, '(', ')'));
            }
            --depth;
        } else if (depth == 0 && (ch == '{' || ch == '}' || ch == ';')) {
            break;
        }
    }
    return blockEnd(s, at);
}

// Whether a word names a type by its look: "auto", a built-in type, a name after "::", a
// capitalised name.
bool typeWord(std::string_view s, std::size_t from, std::size_t to) {
    // Judged only by spelling: "size_t" through its suffix, "State" through its capital, "string"
    // in "std::string" through the "::" before it. A lowercase name without these is not taken as
    // a type.
    static const std::set<std::string_view> builtin = {
        "auto", "bool", "char", "double", "float", "int", "long", "short", "signed", "unsigned"};
    const auto word = s.substr(from, to - from);
    return builtin.contains(word) || word.ends_with("_t") ||
           std::isupper(static_cast<unsigned char>(word.front())) ||
           (from >= 2 && s.substr(from - 2, 2) == "::");
}

// Whether the name at [start, end) is declared there: a type before it ("auto& e", "int e",
// "const State* e", "std::vector<int>& e") and "=", ";", ":", "," or ")" after it.
bool declaredAt(std::string_view s, std::size_t start, std::size_t end) {
    // For "int e = 0" the next character is '=' and the word before is "int", so the result is
    // true. "x = e;" has no word before e, and "return e;" has the lowercase non-type "return", so
    // both give false. A '>' before the name counts only after '&' or '*' and only when it is not
    // "->".
    const auto after = skipSpaces(s, end);
    if (after >= s.size() || std::string_view("=;:,)").find(s[after]) == std::string_view::npos ||
        s.substr(after, 2) == "==" || s.substr(after, 2) == "::") {
        return false;
    }
    auto i = skipSpacesBack(s, start);
    bool indirect = false;
    if (i > 0 && (s[i - 1] == '&' || s[i - 1] == '*')) {
        // One '&' or '*': "a && e" is no declaration.
        --i;
        if (i > 0 && (s[i - 1] == '&' || s[i - 1] == '*')) {
            return false;
        }
        indirect = true;
        i = skipSpacesBack(s, i);
    }
    if (i == 0) {
        return false;
    }
    if (s[i - 1] == '>') {
        return indirect && (i < 2 || s[i - 2] != '-');
    }
    auto j = i;
    while (j > 0 && identChar(s[j - 1])) {
        --j;
    }
    if (j == i || !identStart(s[j])) {
        return false;
    }
    // Not a member ("f.Width * e").
    const auto k = skipSpacesBack(s, j);
    if (k > 0 && (s[k - 1] == '.' || (k >= 2 && s.substr(k - 2, 2) == "->"))) {
        return false;
    }
    return typeWord(s, j, i);
}

// When the expression at [start, end) is what a reference or pointer is bound to ("auto& e =
// c.economy;", "const State* e = &c.economy;", "for (auto& seat : c.cards.custom)"), the
// alias it declares, its target left empty.
std::optional<Alias> aliasDeclared(std::string_view s, std::size_t start, std::size_t end) {
    // There are two forms. The first is "T& e = expr;" or "auto e = &expr;" / "T* e = &expr;": the
    // '=' must be plain and the expression followed directly by ';', and the alias lasts to the
    // end of the block. The second is "for (T& e : expr)", where the alias lasts through the loop
    // body. So "int n = c.economy.gold;" yields nothing, because "int" has no '&', and it counts
    // as a read.
    auto i = skipSpacesBack(s, start);
    bool address = false;
    if (i > 0 && s[i - 1] == '&' && (i < 2 || s[i - 2] != '&')) {
        address = true;
        --i;
        i = skipSpacesBack(s, i);
    }
    if (i == 0) {
        return std::nullopt;
    }
    const auto after = skipSpaces(s, end);
    std::string_view decl;
    std::size_t to = 0;
    if (s[i - 1] == '=') {
        if ((i >= 2 && std::string_view("=!<>+-*/%&|^").find(s[i - 2]) != std::string_view::npos) ||
            after >= s.size() || s[after] != ';') {
            return std::nullopt;
        }
        // The declaration is the text between the last ';', '{' or '}' before '=' and the '='
        // itself.
        const auto from = s.find_last_of(";{}", i - 1);
        const auto first = from == std::string_view::npos ? 0 : from + 1;
        decl = text::trim(s.substr(first, i - 1 - first));
        to = blockEnd(s, start);
    } else if (s[i - 1] == ':' && (i < 2 || s[i - 2] != ':') && !address) {
        // A range-for over the expression.
        const auto open = s.rfind('(', i - 1);
        if (open == std::string_view::npos || after >= s.size() || s[after] != ')') {
            return std::nullopt;
        }
        const auto k = skipSpacesBack(s, open);
        if (k < 3 || s.substr(k - 3, 3) != "for" || (k > 3 && identChar(s[k - 4]))) {
            return std::nullopt;
        }
        decl = text::trim(s.substr(open + 1, i - 1 - (open + 1)));
        to = statementEnd(s, after + 1);
    } else {
        return std::nullopt;
    }
    // "TYPE& NAME", "TYPE* NAME" or "auto NAME" for an address.
    auto j = decl.size();
    while (j > 0 && identChar(decl[j - 1])) {
        --j;
    }
    const auto name = decl.substr(j);
    if (name.empty() || !identStart(name.front())) {
        return std::nullopt;
    }
    // For "const State* e = &c.economy;" the name is "e", the type "const State*" loses its '*'
    // and "const State" is accepted. A reference type drops its "&" or "&&".
    auto type = text::trim(decl.substr(0, j));
    if (address) {
        if (type.ends_with('*')) {
            type = text::trim(type.substr(0, type.size() - 1));
        } else if (!(type == "auto" || type.ends_with(" auto"))) {
            return std::nullopt;
        }
    } else {
        if (!type.ends_with('&')) {
            return std::nullopt;
        }
        type = text::trim(type.substr(0, type.size() - (type.ends_with("&&") ? 2 : 1)));
    }
    // The remaining type must end in a word or '>', so a bare "&" before the name is not a
    // declaration.
    if (type.empty() || !(identChar(type.back()) || type.back() == '>')) {
        return std::nullopt;
    }
    return Alias{std::string(name), {}, to};
}

// The names bound to the Client in the code: "Client& NAME", "Client* NAME" (const or not).
std::set<std::string, std::less<>> clientNames(std::string_view s) {
    // Only the whole word "Client" counts; 6 is its length. Then come an optional "const" and a
    // single '&' or '*' ("&&" is skipped), then a name. "const Client& c" gives "c", while
    // "Client& operator=" and "Client* const p" give nothing.
    std::set<std::string, std::less<>> names;
    for (auto at = s.find("Client"); at != std::string_view::npos; at = s.find("Client", at + 1)) {
        if ((at > 0 && identChar(s[at - 1])) || (at + 6 < s.size() && identChar(s[at + 6]))) {
            continue;
        }
        auto i = skipSpaces(s, at + 6);
        if (identAt(s, i) == "const") {
            i = skipSpaces(s, i + 5);
        }
        if (i >= s.size() || (s[i] != '&' && s[i] != '*') ||
            (i + 1 < s.size() && s[i + 1] == s[i])) {
            continue;
        }
        const auto name = identAt(s, skipSpaces(s, i + 1));
        if (!name.empty() && name != "operator" && name != "const") {
            names.emplace(name);
        }
    }
    return names;
}

// The last path component: "src/shop" gives "shop".
std::string shortName(std::string_view folder) {
    const auto slash = folder.rfind('/');
    return std::string(slash == std::string_view::npos ? folder : folder.substr(slash + 1));
}

// Gives "economy" or "economy.gold", the same form as table entries, so the sets printTable writes
// read back as entries.
std::string describe(const Access& access) {
    return access.field.empty() ? access.member : access.member + "." + access.field;
}

// Prints the access table with the rows of `table` in their order, each allowing exactly what
// `needs` holds for it (an entry written is not listed again as read).
void printTable(const AccessTable& table,
                const std::map<const AccessRow*,
                               std::pair<std::set<std::string>, std::set<std::string>>>& needs,
                std::ostream& out) {
    // Entries come out in set order. Entries listed in `skip` are left out, which keeps a written
    // entry out of the read column. An empty cell prints kNothing, which parseAccessTable reads as
    // no entries.
    const auto cell = [](const std::set<std::string>& entries, const std::set<std::string>& skip) {
        std::string text;
        for (const auto& entry : entries) {
            if (!skip.contains(entry)) {
                text += (text.empty() ? "" : ", ") + entry;
            }
        }
        return text.empty() ? std::string(kNothing) : text;
    };
    out << "| " << kHeaderSubsystem << " | " << kHeaderReads << " | " << kHeaderWrites << " |\n"
        << "|---|---|---|\n";
    for (const auto& row : table.rows) {
        // The every-subsystem row is copied from the table as it stands. Accesses it covers are
        // never added to needs, so it cannot be rebuilt from them.
        if (row.subsystem == kEverySubsystem) {
            const std::set<std::string> reads(row.reads.begin(), row.reads.end());
            const std::set<std::string> writes(row.writes.begin(), row.writes.end());
            out << "| " << row.subsystem << " | " << cell(reads, writes) << " | "
                << cell(writes, {}) << " |\n";
            continue;
        }
        const auto found = needs.find(&row);
        // Rows that nothing needs print kNothing in both columns.
        static const std::pair<std::set<std::string>, std::set<std::string>> none;
        const auto& [reads, writes] = found == needs.end() ? none : found->second;
        out << "| " << row.subsystem << " | " << cell(reads, writes) << " | " << cell(writes, {})
            << " |\n";
    }
}

}  // namespace

// Every line of the stripped text that ends in ';' is split at its last blank into type and name.
// "game::State game;" gives {game, "src/game", false}, and "ui::FormSlot<shop::Score> score;"
// gives {score, "src/shop", true}. Lines with extra words such as "static", with an initializer,
// or with more than one "::" in the type fail the identifier checks and are skipped.
std::vector<Member> parseClient(std::string_view text) {
    std::vector<Member> members;
    const auto stripped = code(text);
    for (const auto& raw : text::lines(stripped)) {
        auto line = text::trim(raw);
        if (line.empty() || line.back() != ';') {
            continue;
        }
        line = text::trim(line.substr(0, line.size() - 1));
        // "ns::State name" or "ui::FormSlot<ns::Form> name".
        const auto space = line.find_last_of(" \t");
        if (space == std::string_view::npos) {
            continue;
        }
        const auto name = line.substr(space + 1);
        auto type = text::trim(line.substr(0, space));
        bool window = false;
        if (type.starts_with("ui::FormSlot<") && type.ends_with(">")) {
            // 13 is the length of "ui::FormSlot<", and 14 also drops the closing '>'.
            type = text::trim(type.substr(13, type.size() - 14));
            window = true;
        }
        const auto colons = type.find("::");
        if (!isIdentifier(name) || colons == std::string_view::npos ||
            type.find("::", colons + 2) != std::string_view::npos) {
            continue;
        }
        const auto ns = type.substr(0, colons);
        const auto what = type.substr(colons + 2);
        if (!isIdentifier(ns) || !isIdentifier(what) || (!window && what != "State")) {
            continue;
        }
        members.push_back({std::string(name), "src/" + std::string(ns), window});
    }
    return members;
}

std::optional<AccessTable> parseAccessTable(std::string_view text,
                                            std::vector<TableError>& errors) {
    // Rows are read from index *body for as long as lines start with '|'. Each row's line number
    // is its index plus one.
    const auto all = text::lines(std::string(text));
    const auto body = findTable(all, {kHeaderSubsystem, kHeaderReads, kHeaderWrites}, errors);
    if (!body) {
        return std::nullopt;
    }
    std::size_t at = *body;
    AccessTable table;
    std::set<std::string> seen;
    // The error count before this table's own errors; it is passed to finishTable along with the
    // index where reading stopped.
    const auto before = errors.size();
    // A cell that is exactly kNothing adds no entries. Otherwise each comma-separated part must be
    // "member" or "member.field" with both parts identifiers: "economy, cards.custom" gives two
    // entries. A bad part is reported and dropped while the rest are kept.
    const auto entries = [&](std::string_view cell, int line, std::vector<std::string>& into) {
        if (cell == kNothing) {
            return;
        }
        for (auto part : text::split(cell, ',')) {
            const auto entry = text::cellText(part);
            const auto dot = entry.find('.');
            const bool good =
                dot == std::string_view::npos
                    ? isIdentifier(entry)
                    : isIdentifier(entry.substr(0, dot)) && isIdentifier(entry.substr(dot + 1));
            if (!good) {
                errors.push_back({line, "malformed row: bad entry \"" + std::string(entry) + "\""});
                continue;
            }
            into.emplace_back(entry);
        }
    };
    for (; at < all.size() && text::trim(all[at]).starts_with('|'); ++at) {
        const int line = static_cast<int>(at + 1);
        const auto row = text::cells(all[at]);
        if (!row || row->size() != 3) {
            errors.push_back(
                {line, "malformed row: expected \"| subsystem | may read | may write |\""});
            continue;
        }
        const auto folder = (*row)[0] == kEverySubsystem
                                ? std::optional<std::string>(std::string(kEverySubsystem))
                                : text::tablePath((*row)[0]);
        if (!folder) {
            errors.push_back(
                {line, "malformed row: bad subsystem \"" + std::string((*row)[0]) + "\""});
            continue;
        }
        // For a repeated subsystem, the first row is kept and later ones are reported and dropped.
        if (!seen.insert(*folder).second) {
            errors.push_back({line, "second row for " + *folder});
            continue;
        }
        AccessRow entry{*folder, line, {}, {}};
        entries((*row)[1], line, entry.reads);
        entries((*row)[2], line, entry.writes);
        table.rows.push_back(std::move(entry));
    }
    return finishTable(std::move(table), errors, before, at);
}

// Each entry's text before its first dot must be a Client member, and that member's owner needs a
// row. A row may not list its own members. A write entry for a whole state is refused, so "game"
// in a write cell is an error but "game.gold" is not. Windows may be written whole.
std::vector<TableError> checkEntries(const AccessTable& table, const std::vector<Member>& members) {
    std::vector<TableError> errors;
    std::set<std::string> subsystems;
    for (const auto& row : table.rows) {
        subsystems.insert(row.subsystem);
    }
    for (const auto& row : table.rows) {
        for (const auto* list : {&row.reads, &row.writes}) {
            for (const auto& entry : *list) {
                const auto name = entry.substr(0, entry.find('.'));
                const auto member = std::find_if(members.begin(), members.end(),
                                                 [&](const Member& m) { return m.name == name; });
                if (member == members.end()) {
                    errors.push_back({row.line, entry + " names no state or window of the Client"});
                } else if (!subsystems.contains(member->owner)) {
                    errors.push_back(
                        {row.line, entry + " belongs to " + member->owner + ", which has no row"});
                } else if (member->owner == row.subsystem) {
                    errors.push_back({row.line, entry + " is " + row.subsystem + "'s own"});
                } else if (list == &row.writes && !member->window && name == entry) {
                    errors.push_back(
                        {row.line, entry + " is a whole state: list the fields written"});
                }
            }
        }
    }
    return errors;
}

std::vector<Access> findAccesses(std::string_view source, const std::vector<Member>& members) {
    std::vector<Access> accesses;
    const auto s = code(source);
    const auto names = clientNames(s);
    if (names.empty()) {
        return accesses;
    }
    // Start offsets of each line. upper_bound gives a 1-based line: with starts {0, 10}, offset 12
    // yields 2.
    std::vector<std::size_t> lineStarts{0};
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\n') {
            lineStarts.push_back(i + 1);
        }
    }
    const std::string_view view(s);
    // The aliases declared so far, the latest last; a shadow (no member) hides an alias of
    // the same name where another variable of that name is declared.
    std::vector<Alias> aliases;
    // Searched latest first, so a shadow or a newer alias of the same name wins over an older one
    // whose scope still holds.
    const auto aliasAt = [&](std::string_view name, std::size_t at) -> const Alias* {
        for (auto it = aliases.rbegin(); it != aliases.rend(); ++it) {
            if (it->name == name && at < it->to) {
                return &*it;
            }
        }
        return nullptr;
    };
    for (std::size_t i = 0; i < view.size();) {
        // Only the first character of an identifier starts a match, so "abc" is seen once and "bc"
        // is never tried.
        if (!identStart(view[i]) || (i > 0 && identChar(view[i - 1]))) {
            ++i;
            continue;
        }
        const auto start = i;
        const auto name = identAt(view, i);
        i += name.size();
        // Not itself a member or a qualified name: "x.c", "p->c", "ns::c".
        const auto back = skipSpacesBack(view, start);
        if (back > 0 && (view[back - 1] == '.' || (back >= 2 && view.substr(back - 2, 2) == "::") ||
                         (back >= 2 && view.substr(back - 2, 2) == "->"))) {
            continue;
        }
        Target target;
        std::size_t at = i;
        const Alias* alias = aliasAt(name, start);
        // A redeclared alias name pushes a shadow with no member for the new variable's scope.
        // Uses of that name inside the scope are then skipped at the member check below.
        if (alias && declaredAt(view, start, i)) {
            // Another variable of the alias's name.
            aliases.push_back({std::string(name), {}, scopeEnd(view, start)});
            continue;
        }
        if (alias) {
            if (!alias->target.member) {
                continue;
            }
            target = alias->target;
        } else if (names.contains(name)) {
            const auto memberAt = afterMemberOperator(view, i);
            if (memberAt == std::string_view::npos) {
                continue;
            }
            const auto memberName = identAt(view, memberAt);
            const auto member = std::find_if(members.begin(), members.end(),
                                             [&](const Member& m) { return m.name == memberName; });
            if (member == members.end()) {
                continue;
            }
            target.member = &*member;
            target.slot = member->window;
            at = memberAt + memberName.size();
        } else {
            continue;
        }
        // Only a Target with no field yet may take one, so an alias bound to "c.economy" turns
        // "e.gold = 3" into a write of economy.gold.
        if (target.field.empty()) {
            if (target.slot) {
                // c.W().field, c.W->field, or the slot's own c.W.loaded().
                const auto open = skipSpaces(view, at);
                const auto close = skipSpaces(view, open + 1);
                // "c.Score()" or "c.Score ( )" is the window's form, after which a field may
                // follow. Without the call, "c.Score.loaded()" records "loaded" as the field.
                if (open < view.size() && view[open] == '(' && close < view.size() &&
                    view[close] == ')') {
                    at = close + 1;
                    target.slot = false;
                }
            }
            if (const auto fieldAt = afterMemberOperator(view, at);
                fieldAt != std::string_view::npos) {
                const auto field = identAt(view, fieldAt);
                if (!field.empty()) {
                    target.field = std::string(field);
                    target.slot = false;
                    at = fieldAt + field.size();
                }
            }
        }
        // Extending past indexing, calls and deeper members lets "c.economy.gold[2] = 1" still
        // count as a write. It also leaves the range-for ')' right after the end for
        // aliasDeclared.
        const auto end = chainEnd(view, at);
        // A declaration binding an alias is not itself recorded; each later use of the alias is
        // recorded instead.
        if (auto declared = aliasDeclared(view, start, end)) {
            // Each use of the alias is an access of its own.
            declared->target = target;
            aliases.push_back(std::move(*declared));
            continue;
        }
        Access access;
        access.line = static_cast<int>(
            std::upper_bound(lineStarts.begin(), lineStarts.end(), start) - lineStarts.begin());
        access.member = target.member->name;
        access.field = target.field;
        // A method call such as "c.economy.add(1)" has neither an assignment after it nor an
        // increment before it, so it counts as a read.
        access.write = assignedAt(view, end) || incrementedBefore(view, start);
        accesses.push_back(std::move(access));
    }
    return accesses;
}

// An entry without a dot covers the member and all of its fields. "economy.gold" covers only
// accesses to that field: "economy" covers economy.gold, but "economy.gold" does not cover a
// whole-member access.
bool covers(std::string_view entry, const Access& access) {
    const auto dot = entry.find('.');
    if (dot == std::string_view::npos) {
        return entry == access.member;
    }
    return entry.substr(0, dot) == access.member && entry.substr(dot + 1) == access.field;
}

// Returns 2 for a missing root folder, a table that cannot be read, a Client with no members, or
// any table error. Returns 1 when an access is not allowed or a source file cannot be read.
// Returns 0 otherwise.
int runAccess(const Options& options, std::ostream& out) {
    const auto root = fs::absolute(options.root).lexically_normal();
    if (!fs::is_directory(root)) {
        out << "ravolt-layers: " << options.root.string() << " is not a folder\n";
        return 2;
    }
    const auto tableName = text::displayName(root, options.table);
    const auto clientFile =
        options.client.empty() ? root / "src" / "app" / "client.h" : fs::path(options.client);
    const auto clientName = text::displayName(root, clientFile);

    auto table = readTable(fs::absolute(options.table), tableName, "ravolt-layers --access", out,
                           parseAccessTable);
    if (!table) {
        return 2;
    }
    const auto printError = [&](const TableError& error) {
        printTableError(out, tableName, error);
    };
    std::string content;
    std::vector<Member> members;
    if (text::readFile(fs::absolute(clientFile), content)) {
        members = parseClient(content);
    }
    // An unreadable Client file and one with no matching declarations are treated the same way.
    if (members.empty()) {
        out << clientName << ": no state or window of the Client found\n";
        out << "ravolt-layers --access: no Client, nothing checked\n";
        return 2;
    }

    // The rows' problems; the files are still checked against the rest of the table.
    auto tableErrors = checkEntries(*table, members);
    // The every-subsystem row is kept apart. Every other row must name an existing folder, and one
    // that does not is added to the table's errors.
    const AccessRow* every = nullptr;
    std::vector<const AccessRow*> rows;
    for (const auto& row : table->rows) {
        if (row.subsystem == kEverySubsystem) {
            every = &row;
        } else {
            rows.push_back(&row);
            if (!fs::is_directory(root / row.subsystem)) {
                tableErrors.push_back({row.line, "folder " + row.subsystem + " does not exist"});
            }
        }
    }
    // stable_sort orders errors by line while keeping the checkEntries errors ahead of the folder
    // error for the same row.
    std::stable_sort(tableErrors.begin(), tableErrors.end(),
                     [](const TableError& a, const TableError& b) { return a.line < b.line; });
    for (const auto& error : tableErrors) {
        printError(error);
    }
    // at() below always finds its name, since each access's member comes from this same members
    // list.
    std::map<std::string, const Member*> byName;
    for (const auto& member : members) {
        byName[member.name] = &member;
    }

    // Which entries something uses, and which write entries something writes.
    std::set<std::pair<const std::string*, bool>> used;
    const auto find = [&](const std::vector<std::string>& list, const Access& access) {
        const std::string* hit = nullptr;
        for (const auto& entry : list) {
            if (covers(entry, access)) {
                used.insert({&entry, access.write});
                // The loop goes on after the first hit, so every covering entry, such as both
                // "economy" and "economy.gold", is marked used.
                hit = hit ? hit : &entry;
            }
        }
        return hit;
    };

    // A file belongs to the deepest row folder that contains it.
    std::map<fs::path, const AccessRow*> owners;
    for (const auto* row : rows) {
        for (const auto& file : text::sourcesUnder(root / row->subsystem)) {
            auto& owner = owners[file];
            if (!owner || row->subsystem.size() > owner->subsystem.size()) {
                owner = row;
            }
        }
    }
    std::set<std::string> subsystems;
    for (const auto* row : rows) {
        subsystems.insert(row->subsystem);
    }

    int across = 0, writes = 0, shared = 0, denied = 0;
    // What each row needs: the entries read (only) and written.
    std::map<const AccessRow*, std::pair<std::set<std::string>, std::set<std::string>>> needs;
    // Allowed accesses are listed only with the all option, and never while a table is being
    // generated.
    const bool list = options.all && !options.makeTable;
    for (const auto& [file, row] : owners) {
        const auto name = file.lexically_relative(root).generic_string();
        if (!text::readFile(file, content)) {
            out << name << ": cannot be read\n";
            ++denied;
            continue;
        }
        for (const auto& access : findAccesses(content, members)) {
            const auto& owner = byName.at(access.member)->owner;
            // Accesses to the file's own subsystem are skipped. So are accesses to members whose
            // owner has no row, which checkEntries already reports.
            if (owner == row->subsystem || !subsystems.contains(owner)) {
                continue;
            }
            const char* verb = access.write ? " writes " : " reads ";
            // A write needs a write entry. A read may be covered by either kind, and because of
            // short-circuiting a read entry that covers it leaves the write entries unmarked. find
            // marks entries as used as a side effect, so calling this is also bookkeeping.
            const auto allows = [&](const AccessRow& by) {
                return access.write ? find(by.writes, access) != nullptr
                                    : find(by.reads, access) || find(by.writes, access);
            };
            // Accesses covered by the every-subsystem row count as shared only. They never enter
            // needs, so they stay out of the generated rows.
            const bool everyone = every && allows(*every);
            if (everyone) {
                ++shared;
                if (list) {
                    out << name << ':' << access.line << ": " << shortName(row->subsystem) << verb
                        << describe(access) << " (every subsystem)\n";
                }
                continue;
            }
            ++across;
            writes += access.write ? 1 : 0;
            (access.write ? needs[row].second : needs[row].first).insert(describe(access));
            if (options.makeTable) {
                continue;
            }
            const bool allowed = allows(*row);
            if (!allowed) {
                ++denied;
            }
            if (!allowed || list) {
                out << name << ':' << access.line << ": " << shortName(row->subsystem) << verb
                    << describe(access) << (allowed ? "\n" : ": not allowed\n");
            }
        }
    }

    // A generated table has no per-access reports and no unused-entry check, so its result
    // reflects only the table errors.
    if (options.makeTable) {
        printTable(*table, needs, out);
        return tableErrors.empty() ? 0 : 2;
    }

    // Entries nothing needs any more: the table can shrink (once its errors are mended).
    int unused = 0;
    for (const auto& row : table->rows) {
        // Unused entries are reported only for a table without errors; one error suppresses all of
        // them.
        if (!tableErrors.empty()) {
            break;
        }
        for (const auto& entry : row.reads) {
            if (!used.contains({&entry, false})) {
                out << tableName << ':' << row.line << ": " << row.subsystem << " may read "
                    << entry << ", which nothing reads\n";
                ++unused;
            }
        }
        for (const auto& entry : row.writes) {
            if (!used.contains({&entry, true})) {
                out << tableName << ':' << row.line << ": " << row.subsystem << " may write "
                    << entry << ", which nothing writes\n";
                ++unused;
            }
        }
    }

    // owners.size() counts every file given to a row, including those that could not be read.
    out << "ravolt-layers --access: " << owners.size() << " files, " << across
        << (across == 1 ? " access" : " accesses") << " across subsystems (" << writes
        << (writes == 1 ? " write" : " writes") << "), " << denied << " not allowed, " << shared
        << " more to what every subsystem may use";
    if (unused > 0) {
        out << ", " << unused << " table " << (unused == 1 ? "entry" : "entries") << " unused";
    }
    out << '\n';
    if (!tableErrors.empty()) {
        return 2;
    }
    return denied ? 1 : 0;
}

}  // namespace layers
