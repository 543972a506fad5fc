// A fresh folder of a test's own under the system's temporary folder ($TMPDIR, else /tmp),
// removed with all it holds when the object goes.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>

namespace support {

class TempDir {
  public:
    // The folder's name starts with `prefix`; six random characters follow.
    explicit TempDir(const std::string& prefix = "ravolt") : path(make(prefix)) {}
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // A path inside the folder.
    std::string operator/(const std::string& name) const { return path + "/" + name; }

    const std::string path;

  private:
    static std::string make(const std::string& prefix) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("no temporary folder for " + prefix);
        return pattern;
    }
};

// A file's whole text; "" when it cannot be read.
inline std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace support
