// INI profile functions: sections and keys matched without regard to ASCII case, values
// read without surrounding blanks, and files read and written afresh on every call (nothing
// is cached, so two users of one file see each other's writes at once). A file is written
// anew beside its name and renamed into place (platform::writeFile), never through a link.
// Text is bytes here (the files are GBK); callers convert.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

// Copies the value of `key` in `section` of the file into `buffer`: at most size - 1 bytes
// (never half of a double-byte character) followed by a zero byte; the rest of the buffer is
// left as it was. A missing file, section or key gives `def` (its trailing blanks removed).
// Returns the number of bytes copied before the zero byte. With size 0 nothing is written.
std::size_t getProfileString(std::string_view section, std::string_view key, std::string_view def,
                             char* buffer, std::size_t size, const std::string& path);

// The keys of one section from one reading of the file, for a reader of many keys: each key's
// first value (as getProfileString finds it), kept only as far as a bound.
class ProfileSection {
  public:
    // An empty section when the file or the section is missing. Values are cut to at most
    // `maxValueBytes` bytes of whole characters.
    static ProfileSection read(std::string_view section, const std::string& path,
                               std::size_t maxValueBytes);
    // nullopt when the key is missing.
    std::optional<std::string_view> value(std::string_view key) const;
    // As getProfileString on the file as it was read (a size beyond the bound + 1 gives no
    // more than the bound).
    std::size_t getString(std::string_view key, std::string_view def, char* buffer,
                          std::size_t size) const;

  private:
    std::unordered_map<std::string, std::string> values_;  // by the folded key name
};

// The value as a string (no buffer limit); nullopt when the file, section or key is missing.
std::optional<std::string> readProfileValue(std::string_view section, std::string_view key,
                                            const std::string& path);

// Writes `key`=`value` into `section`, creating the file, the section and the key as needed
// and replacing the value of an existing key. Without a value the key is deleted; without a
// key the whole section is deleted. Returns false when the file could not be written.
bool writeProfileString(std::string_view section, std::optional<std::string_view> key,
                        std::optional<std::string_view> value, const std::string& path);

struct ProfileEntry {
    std::string key;
    std::string value;
};
// Writes the keys into `section` in turn, with one reading and one writing of the file: the
// file becomes, byte for byte, what as many writeProfileString calls in that order give.
// Returns false when the file could not be written.
bool writeProfileStrings(std::string_view section, const std::vector<ProfileEntry>& entries,
                         const std::string& path);

}  // namespace platform
