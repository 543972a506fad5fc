// A Client over the virtual clock and the fakes, for tests.
#pragma once

#include <cstdint>

#include "app/client.h"
#include "platform/virtual_runtime.h"
#include "support/fakes.h"
#include "support/props_double.h"
#include "ui/resources.h"

struct TestClient {
    TestClient() = default;
    // With the virtual clock started at startMs and at that time of day.
    TestClient(std::int64_t startMs, double secondsOfDay) : rt(startMs, secondsOfDay) {}

    platform::VirtualRuntime rt;
    fakes::MessageBox msgbox;
    fakes::Screen screen;
    fakes::Random random;
    fakes::Socket socket{rt};
    fakes::LobbyLink lobby;
    fakes::InstanceLock lock;
    ui::ResourceStore resources;
    fakes::TextMeasure measure;
    fakes::Probe probe;
    fakes::Audio audio;
    fakes::HttpClient http{rt};
    fakes::PropsLoader plugins;
    fakes::UrlOpener urls;
    app::Client client{app::Services{rt, msgbox, screen, random, socket, lobby, lock, resources,
                                     measure, probe, audio, http, urls, plugins}};
};
