// The client: every subsystem's state, the windows and the platform services it runs on.
// A test builds a fresh Client over fakes; there is no hidden global state.
#pragma once

#include "cards/state.h"
#include "chat/state.h"
#include "chat/talk_form.h"
#include "economy/state.h"
#include "foundations/state.h"
#include "matches/state.h"
#include "media/state.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "protocol/other_exit_form.h"
#include "protocol/reconnect_form.h"
#include "protocol/state.h"
#include "result/state.h"
#include "table/main_form.h"
#include "table/state.h"
#include "ui/form.h"
#include "ui/resources.h"

namespace app {

struct Services {
    platform::Runtime& runtime;
    platform::MessageBox& msgbox;
    platform::Screen& screen;
    platform::Random& random;
    platform::Socket& socket;
    platform::LobbyLink& lobby;
    platform::InstanceLock& instanceLock;
    const ui::ResourceStore& resources;
};

class Client {
  public:
    explicit Client(const Services& services);
    Client(const Client&) = delete;

    Services svc;
    // Connects what one subsystem hands to another; the constructor calls it.
    void wireSubsystems();
    platform::Runtime& runtime() const { return svc.runtime; }

    ui::Desktop desktop;

    foundations::State foundations;
    cards::State cards;
    protocol::State protocol;
    table::State table;
    result::State result;
    media::State media;
    chat::State chat;
    matches::State matches;
    economy::State economy;

    ui::FormSlot<table::MainForm> MainForm;
    ui::FormSlot<chat::Talk> Talk;
    ui::FormSlot<protocol::ReconnectForm> frmReconnect;
    ui::FormSlot<protocol::OtherExitForm> frmOtherExit;
};

}  // namespace app
