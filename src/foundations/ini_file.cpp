#include "foundations/ini_file.h"

#include <algorithm>

#include "foundations/helpers.h"
#include "platform/gbk.h"
#include "platform/profile.h"

namespace foundations {

void classIniFile::WriteIniKey(const std::string& strSection, const std::string& strKey,
                               const std::string& strValue) {
    platform::writeProfileString(platform::toGbk(strSection), platform::toGbk(strKey),
                                 platform::toGbk(strValue), path_);
}

namespace {

// A buffer of 1024 bytes: at most 1023 bytes of a value and a NUL.
constexpr std::size_t kValueBuffer = 1024;

// The text of a buffer of blanks the profile function wrote a value into: trimming the blanks
// at both ends drops the filler behind the NUL, and the NULs left go too.
std::string bufferText(std::string_view filled) {
    std::string buffer = trimBlanks(filled);
    if (buffer.empty())
        return {};
    buffer.erase(std::remove(buffer.begin(), buffer.end(), '\0'), buffer.end());
    return platform::fromGbk(buffer);
}

}  // namespace

std::string classIniFile::GetIniKey(const std::string& strSection,
                                    const std::string& strKey) const {
    std::string buffer(kValueBuffer, ' ');
    platform::getProfileString(platform::toGbk(strSection), platform::toGbk(strKey), "",
                               buffer.data(), buffer.size(), path_);
    return bufferText(buffer);
}

void classIniFile::WriteIniKeys(const std::string& strSection,
                                const std::vector<std::pair<std::string, std::string>>& keys) {
    std::vector<platform::ProfileEntry> entries;
    entries.reserve(keys.size());
    for (const auto& [key, value] : keys)
        entries.push_back({platform::toGbk(key), platform::toGbk(value)});
    platform::writeProfileStrings(platform::toGbk(strSection), entries, path_);
}

IniSection classIniFile::ReadIniSection(const std::string& strSection) const {
    return IniSection(
        platform::ProfileSection::read(platform::toGbk(strSection), path_, kValueBuffer - 1));
}

std::string IniSection::GetIniKey(const std::string& strKey) const {
    std::string buffer(kValueBuffer, ' ');
    section_.getString(platform::toGbk(strKey), "", buffer.data(), buffer.size());
    return bufferText(buffer);
}

void classIniFile::DelIniKey(const std::string& SectionName, const std::string& KeyWord) {
    platform::writeProfileString(platform::toGbk(SectionName), platform::toGbk(KeyWord),
                                 std::nullopt, path_);
}

void classIniFile::DelIniSec(const std::string& SectionName) {
    platform::writeProfileString(platform::toGbk(SectionName), std::nullopt, std::nullopt, path_);
}

}  // namespace foundations
