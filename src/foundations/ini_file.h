// The INI file class: a path and the profile functions on that file. Names and values are
// UTF-8 here and GBK in the file. Nothing is cached: every call reads or writes the file.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/profile.h"

namespace foundations {

// The keys of one section from one reading of the file, for a reader of many keys at once.
class IniSection {
  public:
    // What classIniFile::GetIniKey gives for the key, as the file was at the reading.
    std::string GetIniKey(const std::string& strKey) const;

  private:
    friend class classIniFile;
    explicit IniSection(platform::ProfileSection s) : section_(std::move(s)) {}
    platform::ProfileSection section_;
};

class classIniFile {
  public:
    const std::string& INIFileName() const { return path_; }
    void INIFileName(const std::string& New_IniPath) { path_ = New_IniPath; }

    // Writes the key, creating the file, section and key as needed; a file that cannot be
    // written is left alone.
    void WriteIniKey(const std::string& strSection, const std::string& strKey,
                     const std::string& strValue);
    // The key's value without surrounding blanks, at most 1023 bytes of it; "" when the file,
    // section or key is missing.
    std::string GetIniKey(const std::string& strSection, const std::string& strKey) const;
    // Writes the keys (key, value) of one section in turn, with one reading and one writing
    // of the file: the same file as that many WriteIniKey calls give.
    void WriteIniKeys(const std::string& strSection,
                      const std::vector<std::pair<std::string, std::string>>& keys);
    // Every key of the section at once, each value read only as far as GetIniKey keeps it.
    IniSection ReadIniSection(const std::string& strSection) const;
    void DelIniKey(const std::string& SectionName, const std::string& KeyWord);
    void DelIniSec(const std::string& SectionName);

  private:
    std::string path_;
};

}  // namespace foundations
