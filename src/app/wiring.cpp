#include "app/client.h"
#include "protocol/login.h"
#include "protocol/rings.h"

namespace app {

// Connects what one subsystem hands to another through the Client's state.
void Client::wireSubsystems() {
    cards.neighbours.SendCommand = [this](cards::Frame& frame) { protocol::SendCommand(*this, frame); };
    cards.neighbours.RestoreHall = [this] { protocol::RestoreHall(*this); };
}

}  // namespace app
