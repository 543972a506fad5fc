// A Client on the Qt loop and the Qt HTTP service; the socket and the other services are the
// test doubles.
#pragma once

#include "app/client.h"
#include "host/qt_http.h"
#include "host/qt_runtime.h"
#include "platform/virtual_runtime.h"
#include "support/fakes.h"
#include "ui/resources.h"

struct QtClient {
    host::QtRuntime rt;
    host::QtHttpClient http;
    platform::VirtualRuntime unused;  // the socket double's clock; no socket is used
    fakes::MessageBox msgbox;
    fakes::Screen screen;
    fakes::Random random;
    fakes::Socket socket{unused};
    fakes::LobbyLink lobby;
    fakes::InstanceLock lock;
    ui::ResourceStore resources;
    fakes::TextMeasure measure;
    fakes::Probe probe;
    fakes::Audio audio;
    app::Client client{app::Services{rt, msgbox, screen, random, socket, lobby, lock, resources,
                                     measure, probe, audio, http}};
};
