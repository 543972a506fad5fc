// The INI file class: a path and the profile functions on that file. Names and values are
// UTF-8 here and GBK in the file. Nothing is cached: every call reads or writes the file.
#pragma once

#include <string>

namespace foundations {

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
    void DelIniKey(const std::string& SectionName, const std::string& KeyWord);
    void DelIniSec(const std::string& SectionName);

  private:
    std::string path_;
};

}  // namespace foundations
