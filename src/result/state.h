// The result subsystem's own globals, held by the Client.
#pragma once

namespace result {

struct State {
    int g_JuNum = 0;  // hands played at this table
};

}  // namespace result
