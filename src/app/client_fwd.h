// The Client, named for headers that only pass it on.
#pragma once

namespace app {
class Client;
}  // namespace app
