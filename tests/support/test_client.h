// A Client over the virtual clock and the fakes, for tests.
#pragma once

#include <cstdint>
#include <utility>

#include "app/client.h"
#include "platform/virtual_runtime.h"
#include "support/fakes.h"
#include "support/props_double.h"
#include "ui/resources.h"

// Real services a test puts in place of the doubles; the ones left null stay doubles.
struct RealServices {
    platform::Runtime* runtime = nullptr;
    platform::TextMeasure* measure = nullptr;
    platform::Audio* audio = nullptr;
    platform::HttpClient* http = nullptr;
};

struct TestClient {
    TestClient() = default;
    // With the virtual clock started at startMs and at that time of day.
    TestClient(std::int64_t startMs, double secondsOfDay) : rt(startMs, secondsOfDay) {}
    // With the real services given in place of their doubles.
    explicit TestClient(const RealServices& given) : real(given) {}

    platform::VirtualRuntime rt;
    fakes::MessageBox msgbox;
    fakes::Screen screen;
    fakes::Random random;
    fakes::Socket socket{rt};
    fakes::LobbyLink lobby;
    fakes::InstanceLock lock;
    ui::ResourceStore resources;
    fakes::TextMeasure measure;
    fakes::Audio audio;
    fakes::HttpClient http{rt};
    fakes::PropsLoader plugins;
    fakes::UrlOpener urls;
    const RealServices real{};
    app::Client client{services()};

    // Makes the props double the loaded plug-in, with g_PropState `state`; its calls follow.
    std::vector<std::string>& loadPlugIn(std::int16_t state = 1) {
        client.economy.g_PropObj = plugins.plugin;
        client.economy.g_PropState = state;
        return plugInCalls();
    }
    // The calls the props double received.
    std::vector<std::string>& plugInCalls() { return plugins.plugin->calls; }

  private:
    app::Services services() {
        return {real.runtime ? *real.runtime : rt,
                msgbox,
                screen,
                random,
                socket,
                lobby,
                lock,
                resources,
                real.measure ? *real.measure : measure,
                real.audio ? *real.audio : audio,
                real.http ? *real.http : http,
                urls,
                plugins};
    }
};

// A TestClient whose timers rest between beats as the program's do: a timer whose ticks would
// find no work skips them (ui::Timer::restUntil). The plain TestClient keeps every tick, for
// the tests that count beats.
struct RestingClient : TestClient {
    template <typename... Args>
    explicit RestingClient(Args&&... args) : TestClient(std::forward<Args>(args)...) {
        rt.setTimersRest(true);
    }
};
