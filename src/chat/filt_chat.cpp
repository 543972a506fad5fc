#include "chat/filt_chat.h"

#include <array>
#include <string_view>

namespace chat {

namespace {

// The list in its order. The first four places are kept for names of persons; they are empty,
// and an empty word deletes nothing.
constexpr std::array<std::string_view, 15> kWords = {
    "",         "",     "",   "",     "法轮功", "他妈的", "她妈的", "它妈的",
    "婊子养的", "婊子", "淫", "色情", "黄色",   "shit",   "fuck",
};

void deleteAll(std::string& text, std::string_view word) {
    if (word.empty())
        return;
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, from)) {
        out.append(text, from, at - from);
        from = at + word.size();
    }
    out.append(text, from, std::string::npos);
    text.swap(out);
}

}  // namespace

std::string FilterChat(const std::string& text) {
    std::string line = text;
    for (std::string_view word : kWords) deleteAll(line, word);
    return line;
}

}  // namespace chat
