#include "script_words.h"

namespace peer {

[[noreturn]] void failLine(std::string message) {
    throw ScriptLineError{std::move(message)};
}

std::vector<std::string> scriptWords(std::string_view line) {
    std::vector<std::string> out;
    std::string word;
    bool inWord = false, quoted = false;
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

}  // namespace peer
