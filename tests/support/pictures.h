// The header of a GIF of the given size: enough for the control model to know a picture's
// size, for tests that put pictures on controls without drawing them.
#pragma once

#include <cstdint>
#include <vector>

namespace fakes {

inline std::vector<std::uint8_t> gifHeader(int w, int h) {
    return {'G',
            'I',
            'F',
            '8',
            '9',
            'a',
            static_cast<std::uint8_t>(w & 0xFF),
            static_cast<std::uint8_t>(w >> 8),
            static_cast<std::uint8_t>(h & 0xFF),
            static_cast<std::uint8_t>(h >> 8),
            0,
            0,
            0,
            0x3B};
}

}  // namespace fakes
