// The reading shared by the stand-in server's scripts (the table script and the match script):
// the file, its lines, a line's words, its key=value words and its numbers. A bad line throws
// ScriptLineError, which readScriptLines catches and reports with the line's number.
#pragma once

#include <charconv>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace peer {

struct ScriptLineError {
    std::string message;
};

struct ScriptError {
    int line = 0;  // 0: not tied to a line
    std::string message;
};

[[noreturn]] void failLine(std::string message);

// Calls `line` with the number and the words of each line of `text` that has words, in order.
// On the first line that throws ScriptLineError returns false with its number and message.
bool readScriptLines(
    std::string_view text, ScriptError& error,
    const std::function<void(int lineNo, const std::vector<std::string>& ws)>& line);

// The text of a script file (a regular file of at most 1 MB); none, with `error` naming the
// file as `what`, when it cannot be read.
std::optional<std::string> readScriptFile(const std::string& path, const std::string& what,
                                          ScriptError& error);

// Splits a line into words at blanks; a double-quoted stretch keeps its blanks and loses its
// quotes; '#' outside quotes starts a comment.
std::vector<std::string> scriptWords(std::string_view line);

// The key=value words of a line after its first `skip` words; each key at most once and
// among `allowed`.
std::map<std::string, std::string> scriptKeyValues(const std::vector<std::string>& ws,
                                                   std::size_t skip,
                                                   const std::set<std::string>& allowed);

// A decimal number from low to high (a leading '+' allowed), or the line fails.
template <typename T>
T scriptNumber(const std::string& key, std::string_view text, T low, T high) {
    T v{};
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < low || v > high)
        failLine(key + "=" + std::string(text) + ": a number from " + std::to_string(low) + " to " +
                 std::to_string(high) + " is expected");
    return v;
}

}  // namespace peer
