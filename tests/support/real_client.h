// A Client on the real loop and a real socket; the other services are the test doubles.
#pragma once

#include "app/client.h"
#include "platform/poll_runtime.h"
#include "platform/posix_socket.h"
#include "support/fakes.h"
#include "ui/resources.h"

struct RealClient {
    platform::PollRuntime rt;
    platform::PosixSocket socket{rt};
    fakes::MessageBox msgbox;
    fakes::Screen screen;
    fakes::Random random;
    fakes::LobbyLink lobby;
    fakes::InstanceLock lock;
    ui::ResourceStore resources;
    fakes::TextMeasure measure;
    app::Client client{
        app::Services{rt, msgbox, screen, random, socket, lobby, lock, resources, measure}};
};
