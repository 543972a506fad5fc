// The foundations subsystem's own globals, held by the Client.
#pragma once

#include <array>
#include <string>

namespace foundations {

struct State {
    // Picture-resource numbers, as decimal text, for the screen scale.
    std::array<std::string, 20> ButtonPicId;
    std::array<std::string, 10> OperationPicId;
};

}  // namespace foundations
