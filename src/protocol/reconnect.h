// Reconnection after a lost connection: the reconnect frame.
#pragma once

#include "app/client_fwd.h"
#include "foundations/frame.h"

namespace protocol {

inline constexpr const char* kReconnectGiveUpText = "网络已断开,请退出大厅重新登陆游戏";

// Turns `frame` (the stored login frame) into the reconnect frame for good and connects again.
void ReconnectServer(app::Client& c, foundations::Frame& frame);

}  // namespace protocol
