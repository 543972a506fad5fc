// The history file's names and values: one section per hand, keys with a blank inside each
// bracket.
#pragma once

#include <string>
#include <string_view>

namespace result {

// "info.qv" in the program folder.
std::string HistoryFilePath();
std::string HandSection(int hand);        // "juNum:" hand
std::string NameKey(int seat);            // "name( " seat " )"
std::string PicKey(int seat);             // "PicIndex( " seat " )"
std::string CountKey(int list);           // "count( " list " )"
std::string LineKey(int list, int line);  // "count( " list " )( " line " )"
std::string ColourKey(int list);          // "count( " list " ) ForeColor"
// A value as written: CR, LF and NUL become blanks, so no value can start a key or a section.
std::string HistoryValue(std::string_view text);

// Lists longer than this in the file are taken as missing.
inline constexpr int kMaxHistoryLines = 1000;

}  // namespace result
