// Small text and file helpers shared by the include check and the access check: markdown
// table cells, repository paths, reading the sources of a folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace layers::text {

std::string_view trim(std::string_view s);

// A cell without its spaces and, when it has them, the backticks around it.
std::string_view cellText(std::string_view s);

std::vector<std::string_view> split(std::string_view s, char sep);

// The cells of a table line "| a | b |", or nothing when the line is not one.
std::optional<std::vector<std::string_view>> cells(std::string_view line);

// Whether every cell is a run of dashes (and colons): the line under a table's header.
bool isSeparator(const std::vector<std::string_view>& row);

// A repository path as a table writes it: relative, '/'-separated, without '.', '..',
// spaces or a trailing slash (which is dropped).
std::optional<std::string> tablePath(std::string_view s);

// Whether the '/'-separated path `path` is `folder` or lies under it.
bool contains(std::string_view folder, std::string_view path);

std::vector<std::string> lines(const std::string& text);

bool readFile(const std::filesystem::path& path, std::string& text);

// Every .h, .hpp, .cpp and .cc file under `dir`, sorted; build and hidden folders skipped.
std::vector<std::filesystem::path> sourcesUnder(const std::filesystem::path& dir);

// How a file is named in messages: relative to `root` when it lies there, else as given.
std::string displayName(const std::filesystem::path& root, const std::filesystem::path& file);

}  // namespace layers::text
