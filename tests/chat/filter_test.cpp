// The chat word filter.
#include <gtest/gtest.h>

#include "chat/filt_chat.h"

namespace {

TEST(FilterChat, DeletesTheListedWords) {
    const std::pair<const char*, const char*> rows[] = {
        {"", ""},
        {"你好", "你好"},
        {"他妈的快出", "快出"},
        {"她妈的它妈的他妈的", ""},
        {"婊子养的", ""},
        {"婊子们", "们"},
        {"shit and fuck", " and "},
        {"Shit FUCK", "Shit FUCK"},
        {"色情黄色淫秽", "秽"},
        {"法轮功", ""},
        {"他他妈的妈的", "他妈的"},
        {"小周说道： shitshit", "小周说道： "},
        {"淫淫淫", ""},
    };
    // Each row goes through FilterChat on its own. The rows show that matching is case-sensitive,
    // that every listed occurrence is deleted in one pass, and that a listed word formed by a
    // deletion stays.
    for (auto [in, out] : rows) EXPECT_EQ(chat::FilterChat(in), out) << in;
}

}  // namespace
