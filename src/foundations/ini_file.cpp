#include "foundations/ini_file.h"

#include <algorithm>

#include "platform/gbk.h"
#include "platform/profile.h"

namespace foundations {

void classIniFile::WriteIniKey(const std::string& strSection, const std::string& strKey,
                               const std::string& strValue) {
    platform::writeProfileString(platform::toGbk(strSection), platform::toGbk(strKey),
                                 platform::toGbk(strValue), path_);
}

std::string classIniFile::GetIniKey(const std::string& strSection,
                                    const std::string& strKey) const {
    // A buffer of 1024 blanks receives at most 1023 bytes and a NUL; trimming the blanks at
    // both ends drops the filler behind the NUL, and the NULs left go too.
    std::string buffer(1024, ' ');
    platform::getProfileString(platform::toGbk(strSection), platform::toGbk(strKey), "",
                               buffer.data(), buffer.size(), path_);
    const auto first = buffer.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    buffer = buffer.substr(first, buffer.find_last_not_of(' ') - first + 1);
    buffer.erase(std::remove(buffer.begin(), buffer.end(), '\0'), buffer.end());
    return platform::fromGbk(buffer);
}

void classIniFile::DelIniKey(const std::string& SectionName, const std::string& KeyWord) {
    platform::writeProfileString(platform::toGbk(SectionName), platform::toGbk(KeyWord),
                                 std::nullopt, path_);
}

void classIniFile::DelIniSec(const std::string& SectionName) {
    platform::writeProfileString(platform::toGbk(SectionName), std::nullopt, std::nullopt, path_);
}

}  // namespace foundations
