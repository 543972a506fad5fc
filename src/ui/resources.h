// The program's numbered resources: bytes by (type, number), the type matched without
// regard to case.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ui {

class ResourceStore {
  public:
    // Keeps a copy of the bytes.
    void add(std::string_view type, int number, std::vector<std::uint8_t> bytes);
    // Refers to bytes that outlive the store (the program's built-in pictures) in place.
    void addView(std::string_view type, int number, std::span<const std::uint8_t> bytes);
    // nullptr when there is no such resource.
    const std::span<const std::uint8_t>* find(std::string_view type, int number) const;
    std::size_t size() const { return items_.size(); }
    std::vector<int> numbers(std::string_view type) const;

  private:
    static std::string key(std::string_view type);
    std::map<std::pair<std::string, int>, std::span<const std::uint8_t>> items_;
    std::deque<std::vector<std::uint8_t>> owned_;  // the copies add() keeps
};

}  // namespace ui
