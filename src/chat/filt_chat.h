// The chat word filter: every chat line shown passes through it.
#pragma once

#include <string>

namespace chat {

// The line with every listed word deleted, word after word in the list's order, each in one
// left-to-right pass over what the words before it left; exact, case-sensitive matches.
std::string FilterChat(const std::string& text);

}  // namespace chat
