// Files and paths: the program folder, joins of the program's relative paths, and the rule
// for file names that come from outside.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The folder of the executable; $RAVOLT_HOME overrides it.
std::string programFolder();
// Joins a folder and a relative path written with backslashes or slashes ("\..\common\x.wav");
// ".." is kept, empty parts are dropped.
std::string joinPath(std::string_view folder, std::string_view relative);
// A name from outside is used only when it is a plain file name: letters, digits, '.', '_',
// '-', not starting with '.'.
bool isPlainFileName(std::string_view name);
// True when `path` names an existing regular file whose own name is exactly `name`.
bool IsFileNamed(const std::string& path, const std::string& name);

bool fileExists(const std::string& path);
std::optional<std::vector<std::uint8_t>> readFile(const std::string& path);
bool writeFile(const std::string& path, const void* data, std::size_t size);
bool removeFile(const std::string& path);

}  // namespace platform
