// The words of a script line, its key=value words and its numbers, for the stand-in
// server's script readers. A bad line throws ScriptLineError, which the reader catches once per
// line and reports with its file and line number.
#pragma once

#include <charconv>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace peer {

struct ScriptLineError {
    std::string message;
};

[[noreturn]] void failLine(std::string message);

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
