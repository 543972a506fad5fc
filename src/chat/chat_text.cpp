#include "chat/chat_text.h"

#include <cctype>
#include <charconv>

#include "platform/gbk.h"

namespace chat {

double LeadingNumber(const std::string& text) {
    std::string number;
    bool digits = false, point = false, exponent = false;
    for (char ch : text) {
        if (ch == ' ' || ch == '\t')
            continue;
        const bool sign = ch == '+' || ch == '-';
        if (std::isdigit(static_cast<unsigned char>(ch))) {
            digits = true;
        } else if (sign && (number.empty() || number.back() == 'e')) {
        } else if (ch == '.' && !point && !exponent) {
            point = true;
        } else if ((ch == 'e' || ch == 'E') && digits && !exponent) {
            exponent = true;
            ch = 'e';
        } else {
            break;
        }
        number += ch;
    }
    if (!digits)
        return 0;
    // The conversion stops before an unfinished exponent; a leading plus is the number's own.
    const char* first = number.c_str() + (number[0] == '+' ? 1 : 0);
    double value = 0;
    std::from_chars(first, number.c_str() + number.size(), value);
    return value;
}

std::string DropFirstChars(const std::string& text, std::size_t n) {
    const std::u32string chars = platform::toCodePoints(text);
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
