// Speed of the server link: frames through the rings and the dispatcher's head, and the cost
// of one main-timer tick at rest.
#include <benchmark/benchmark.h>

#include "app/main_timer.h"
#include "protocol/dispatcher.h"
#include "protocol/lobby_link.h"
#include "protocol/main_timer.h"
#include "protocol/rings.h"
#include "support/test_client.h"

namespace {

constexpr int kFrames = 100'000;

// A client linked to the hall window and connected to the server.
void linkUp(TestClient& tc) {
    tc.client.protocol.link.g_HallCaption = "hall";
    tc.lobby.windows = {"hall"};
    protocol::WireLink(tc.client);
    tc.client.protocol.link.g_bLinked = true;
    tc.socket.state = platform::SocketState::Connected;
}

// 100,000 frames: each is received into the ring, taken out into `message` by the main
// timer's receive step and dispatched, and one frame is queued and sent per tick.
void BM_FramesThroughRingsAndDispatcher(benchmark::State& state) {
    TestClient tc;
    linkUp(tc);
    auto& c = tc.client;
    auto& p = c.protocol;
    // Command 100 without the plug-in: the head keeps the echo bytes, the last arm drops it.
    foundations::Frame in{};
    in[3] = 100;
    foundations::Frame out{};
    out[3] = 24;
    for (auto _ : state) {
        for (int i = 0; i < kFrames; ++i) {
            in[260] = static_cast<std::uint8_t>(i);
            tc.socket.deliver({in.begin(), in.end()});
            protocol::SendCommand(c, out);
            // Two ticks after the arrival, as the main timer would take it.
            p.pump.g_RecvTicks = 2;
            p.pump.g_SendTicks = 1;
            app::TimerBong_Timer(c);
            if (tc.socket.sent.size() > 1024)
                tc.socket.sent.clear();
        }
        benchmark::DoNotOptimize(p.link.EchoBytes);
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_FramesThroughRingsAndDispatcher)->Unit(benchmark::kMillisecond);

// One tick with nothing to do: logged in, no frames waiting.
void BM_MainTimerTickAtRest(benchmark::State& state) {
    TestClient tc;
    linkUp(tc);
    tc.client.protocol.link.g_bInRoom = true;
    tc.client.protocol.pump.Disconnect_Flag = true;
    for (auto _ : state) app::TimerBong_Timer(tc.client);
}
BENCHMARK(BM_MainTimerTickAtRest)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
