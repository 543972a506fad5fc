// The match configuration file read as a whole, apart from the tables it replaces.
#pragma once

#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "matches/prizes.h"
#include "matches/state.h"

namespace matches {

struct MatchConfig {
    std::vector<AllMatchRec> matches;               // from element 1
    std::optional<std::vector<RoomChipRec>> rooms;  // from element 1; none without room_chip
};

// Whether a name from outside may name the configuration file: a plain file name ending in
// ".xml".
bool IsMatchFileName(std::string_view name);
// The configuration under the document element; nullopt (and why in `error`) when any required
// element or attribute is missing or out of range.
std::optional<MatchConfig> ReadMatchConfig(const pugi::xml_node& root,
                                           const std::vector<GoodsName>& goods, std::string& error);

}  // namespace matches
