/*
 * Splits script text into numbered lines and blank-separated words, checks key=value words and
 * reads a script file into memory. A bad line is reported by throwing ScriptLineError through
 * failLine; readScriptLines catches it and turns it into a ScriptError that carries the line's
 * number. scriptWords and scriptKeyValues are therefore meant to run inside the callback that
 * readScriptLines calls, where their throws are caught.
 */
#include "script_words.h"

#include "platform/files.h"

namespace peer {

[[noreturn]] void failLine(std::string message) {
    throw ScriptLineError{std::move(message)};
}

std::vector<std::string> scriptWords(std::string_view line) {
    std::vector<std::string> out;
    std::string word;
    bool inWord = false, quoted = false;
    // A quote may open anywhere in a word and glues to it: a=" x y" gives the single word `a= x
    // y`. An empty pair "" still makes a word, with empty text. A '#' inside quotes is kept as
    // text.
    for (char ch : line) {
        if (quoted) {
            if (ch == '"')
                quoted = false;
            else
                word += ch;
            continue;
        }
        if (ch == '#')
            break;
        // A carriage return counts as a blank, so a stray CR never ends up inside a word.
        if (ch == ' ' || ch == '\t' || ch == '\r') {
            if (inWord)
                out.push_back(std::move(word));
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        if (ch == '"')
            quoted = true;
        else
            word += ch;
    }
    if (quoted)
        failLine("a quote is not closed");
    if (inWord)
        out.push_back(std::move(word));
    return out;
}

std::map<std::string, std::string> scriptKeyValues(const std::vector<std::string>& ws,
                                                   std::size_t skip,
                                                   const std::set<std::string>& allowed) {
    std::map<std::string, std::string> out;
    for (std::size_t i = skip; i < ws.size(); ++i) {
        const auto eq = ws[i].find('=');
        // Both a word with no '=' and one starting with '=' are refused, but an empty value is
        // accepted: "k=" maps k to "".
        if (eq == std::string::npos || eq == 0)
            failLine("\"" + ws[i] + "\" is not key=value");
        std::string key = ws[i].substr(0, eq);
        if (allowed.count(key) == 0)
            failLine("unknown key \"" + key + "\"");
        if (!out.emplace(key, ws[i].substr(eq + 1)).second)
            failLine("key \"" + key + "\" given twice");
    }
    return out;
}

bool readScriptLines(
    std::string_view text, ScriptError& error,
    const std::function<void(int lineNo, const std::vector<std::string>& ws)>& line) {
    int lineNo = 0;
    std::size_t from = 0;
    while (from <= text.size()) {
        std::size_t nl = text.find('\n', from);
        if (nl == std::string_view::npos)
            nl = text.size();
        std::string_view source = text.substr(from, nl - from);
        from = nl + 1;
        if (!source.empty() && source.back() == '\r')
            source.remove_suffix(1);
        ++lineNo;
        // Only ScriptLineError is caught here; any other exception thrown by `line` passes on to
        // the caller.
        try {
            const std::vector<std::string> ws = scriptWords(source);
            if (!ws.empty())
                line(lineNo, ws);
        } catch (const ScriptLineError& e) {
            error = {lineNo, e.message};
            return false;
        }
    }
    return true;
}

std::optional<std::string> readScriptFile(const std::string& path, const std::string& what,
                                          ScriptError& error) {
    auto bytes = platform::readFile(path, platform::FileOrigin::Installed, std::size_t{1} << 20);
    if (!bytes) {
        error = {0, "cannot read the " + what + " " + path + " (a regular file of at most 1 MB)"};
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace peer
