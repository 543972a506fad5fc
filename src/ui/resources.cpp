/*
 * Keeps resource bytes in a map keyed by the upper-cased type and the number, so lookups ignore
 * case. add() keeps its copy in a deque, whose elements stay in place as it grows, and the map
 * holds a span over that copy; addView() spans bytes the caller owns.
 */
#include "ui/resources.h"

#include <cctype>

namespace ui {

// Upper-cases byte by byte through unsigned char, so "gif" and "Gif" both become "GIF".
std::string ResourceStore::key(std::string_view type) {
    std::string k(type);
    for (char& c : k) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return k;
}

void ResourceStore::add(std::string_view type, int number, std::vector<std::uint8_t> bytes) {
    owned_.push_back(std::move(bytes));
    // Adding the same type and number again replaces the map entry, while the earlier copy stays
    // in owned_.
    items_[{key(type), number}] = owned_.back();
}

void ResourceStore::addView(std::string_view type, int number,
                            std::span<const std::uint8_t> bytes) {
    items_[{key(type), number}] = bytes;
}

const std::span<const std::uint8_t>* ResourceStore::find(std::string_view type, int number) const {
    auto it = items_.find({key(type), number});
    return it == items_.end() ? nullptr : &it->second;
}

std::vector<int> ResourceStore::numbers(std::string_view type) const {
    std::vector<int> out;
    std::string k = key(type);
    // The map orders keys by type and then number, so the numbers come out ascending.
    for (const auto& [id, bytes] : items_)
        if (id.first == k)
            out.push_back(id.second);
    return out;
}

}  // namespace ui
