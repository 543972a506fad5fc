// The animated GIF control on the largest emoticon of the art set (by its bytes): decoding every
// frame at a load, and composing frame after frame as playback does, at the emoticons' 65 x 65
// and at the image's own 85 x 85. The counter frames_per_second is the figure to read.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <vector>

#include "media/gif_control.h"
#include "resources/embedded.h"

namespace {

struct Emoticon {
    int number = 0;
    std::vector<std::uint8_t> bytes;
};

const Emoticon& largest() {
    static const Emoticon e = [] {
        ui::ResourceStore store;
        resources::registerAll(store);
        Emoticon best;
        for (int n = 790; n <= 807; ++n) {
            const auto* b = store.find("GIF", n);
            if (b && b->size() > best.bytes.size())
                best = {n, std::vector<std::uint8_t>(b->begin(), b->end())};
        }
        if (best.bytes.empty())
            throw std::runtime_error("no emoticons in the art set");
        return best;
    }();
    return e;
}

// A load: the parse and the decoding of every frame (and the first frame composed).
void BM_GifDecodeEmoticon(benchmark::State& state) {
    const Emoticon& e = largest();
    media::ucAniGIF gif("gif");
    gif.Move(0, 0, 65, 65);
    gif.setDelayAnimation(0);
    std::int64_t frames = 0;
    for (auto _ : state) {
        if (!gif.LoadAnimatedGIF_Array(e.bytes))
            state.SkipWithError("the emoticon does not load");
        frames += gif.FrameCount();
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.SetLabel("emoticon " + std::to_string(e.number) + ", " + std::to_string(e.bytes.size()) +
                   " bytes");
}
BENCHMARK(BM_GifDecodeEmoticon);

// One step of playback: the next frame composed and drawn at the control's size.
void BM_GifComposeEmoticon(benchmark::State& state) {
    const Emoticon& e = largest();
    const int side = static_cast<int>(state.range(0));
    media::ucAniGIF gif("gif");
    gif.Move(0, 0, side, side);
    gif.setDelayAnimation(2);
    if (!gif.LoadAnimatedGIF_Array(e.bytes))
        state.SkipWithError("the emoticon does not load");
    std::int64_t frames = 0;
    for (auto _ : state) {
        gif.setAction(3);
        benchmark::DoNotOptimize(gif.surface().bytes);
        ++frames;
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.SetLabel(std::to_string(gif.surface().width) + " x " +
                   std::to_string(gif.surface().height));
}
BENCHMARK(BM_GifComposeEmoticon)->Arg(65)->Arg(85);

}  // namespace

BENCHMARK_MAIN();
