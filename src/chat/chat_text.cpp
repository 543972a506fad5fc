/*
 * Character-level helpers for UTF-8 text: counting and cutting work on code points, so a multibyte
 * character counts once, while the prefix test compares raw bytes.
 */
#include "chat/chat_text.h"

#include "foundations/numbers.h"
#include "platform/gbk.h"

namespace chat {

double LeadingNumber(const std::string& text) {
    return foundations::LeadingNumber(text, foundations::NumberRules::kWritten);
}

std::string DropFirstChars(const std::string& text, std::size_t n) {
    const std::u32string chars = platform::toCodePoints(text);
    // An n at or past the length gives an empty string, so cutting a prefix never fails.
    if (n >= chars.size())
        return {};
    return platform::fromCodePoints(std::u32string_view(chars).substr(n));
}

std::size_t CharCount(const std::string& text) {
    return platform::charCount(text);
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    return !prefix.empty() && text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace chat
