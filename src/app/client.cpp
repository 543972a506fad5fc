#include "app/client.h"

namespace app {

Client::Client(const Services& services)
    : svc(services),
      MainForm([this] { return std::make_unique<table::MainForm>(desktop, svc.runtime); }),
      Talk([this] { return std::make_unique<chat::Talk>(desktop); }),
      frmReconnect(
          [this] { return std::make_unique<protocol::ReconnectForm>(desktop, svc.runtime); }),
      frmOtherExit([this] { return std::make_unique<protocol::OtherExitForm>(desktop); }) {
    wireSubsystems();
}

}  // namespace app
