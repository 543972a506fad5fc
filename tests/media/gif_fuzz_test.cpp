// Mutated GIF streams through the parser, the decoder and the composer, as the control loads,
// steps, mirrors, scales and plays them. Nothing may crash, trip the sanitizers or allocate a
// block beyond what the control's limits allow (the largest is a composed image of the largest
// side, 4096 x 4096 x 4 bytes).
//
// A short seeded run is a test; RAVOLT_GIF_FUZZ_ITERATIONS and RAVOLT_GIF_FUZZ_SEED set a
// longer or another one.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <random>

#include "gif_test_anim.h"
#include "media/gif_control.h"
#include "media/gif_decoder.h"
#include "media/gif_encoder.h"
#include "platform/virtual_runtime.h"
#include "support/replaced_new.h"

namespace {

std::atomic<std::size_t> largestAllocation{0};

}  // namespace

// Every allocation of this program passes here, so the test sees the largest one. Out of line, so
// that the compiler does not pair the allocations with the C library's.
[[gnu::noinline]] void* replacedNew(std::size_t n) noexcept {
    std::size_t seen = largestAllocation.load(std::memory_order_relaxed);
    while (n > seen && !largestAllocation.compare_exchange_weak(seen, n)) {
    }
    return std::malloc(n ? n : 1);
}

[[gnu::noinline]] void replacedDelete(void* p) noexcept {
    std::free(p);
}

namespace {

using gifbuild::Bytes;
using namespace giftest;

// The largest block the control may ask for: one RGBA image of 4096 x 4096, and a little.
constexpr std::size_t kAllocationCap = std::size_t{4096} * 4096 * 4 + (std::size_t{1} << 20);

long envNumber(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

// Streams of every kind of block for the mutations to start from.
std::vector<Bytes> seeds() {
    std::vector<Bytes> out;
    out.push_back(frames(3, 8, 6, 10, 2));
    out.push_back(anim(6, 6,
                       {{0, 0, 6, 6, 1, 1, 10, {}, {}},
                        {1, 1, 3, 3, 0, 2, 5, 9, Bytes{2, 2, 2, 2, 9, 2, 2, 2, 2}},
                        {2, 2, 2, 2, 3, 3, 0, {}, {}},
                        {5, 5, 1, 1, 4, 0, 10, 4, {}}},
                       0));
    for (int k : {2, 5, 8}) {
        gifbuild::Writer w(40, 30, gifbuild::palette(1 << k), k == 5 ? "GIF87a" : "GIF89a");
        w.looping(k);
        w.comment("seed");
        w.control(k % 4, k, k % 2 ? std::optional<int>(1) : std::nullopt);
        auto im = gifbuild::frame(0, 0, 40, 30, gifbuild::noise(40, 30, 1 << k, k), k);
        im.interlaced = k == 5;
        w.image(im);
        auto local = gifbuild::frame(3, 4, 20, 10, gifbuild::stripes(20, 10, 4), 2);
        local.local = gifbuild::palette(4, k);
        local.subBlock = 13;
        w.image(local);
        w.plainText();
        out.push_back(w.end());
    }
    // A table that fills up and stays full.
    {
        gifbuild::Writer w(120, 90, gifbuild::palette(256));
        auto im = gifbuild::frame(0, 0, 120, 90, gifbuild::noise(120, 90, 256, 77), 8);
        im.lzw.whenFull = gifbuild::Full::Keep;
        w.image(im);
        out.push_back(w.end());
    }
    // The project's own animation writer.
    media::GifAnimation a;
    a.width = 20;
    a.height = 16;
    a.loops = 1;
    for (int i = 0; i < 4; ++i) a.palette.push_back(media::gifColor(i * 60, 255 - i * 50, 90));
    for (int k = 0; k < 3; ++k) {
        media::GifAnimationFrame f;
        f.left = k;
        f.top = k;
        f.image = {10, 8, gifbuild::noise(10, 8, 4, static_cast<unsigned>(k))};
        f.disposal = k;
        f.transparentIndex = k == 1 ? std::optional<std::uint8_t>(2) : std::nullopt;
        a.frames.push_back(f);
    }
    out.push_back(media::encodeGifAnimation(a));
    return out;
}

class Mutator {
  public:
    explicit Mutator(unsigned seed) : rng_(seed) {}
    std::mt19937& rng() { return rng_; }
    int below(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }

    Bytes mutate(Bytes b, const std::vector<Bytes>& pool) {
        const int steps = 1 + below(6);
        for (int s = 0; s < steps; ++s) {
            if (b.empty()) {
                b = pool[static_cast<std::size_t>(below(static_cast<int>(pool.size())))];
                continue;
            }
            const std::size_t at = static_cast<std::size_t>(below(static_cast<int>(b.size())));
            switch (below(9)) {
                case 0:  // one bit
                    b[at] ^= static_cast<std::uint8_t>(1 << below(8));
                    break;
                case 1:  // one byte
                    b[at] = static_cast<std::uint8_t>(rng_());
                    break;
                case 2:  // a special byte
                    b[at] =
                        std::array<std::uint8_t, 8>{
                            0, 1, 0x21, 0x2C, 0x3B, 0xF9, 0xFF, 0x80}[static_cast<std::size_t>(
                            below(8))];
                    break;
                case 3:  // a 16-bit field: sizes and offsets
                    if (at + 1 < b.size()) {
                        const int v = std::array<int, 7>{
                            0, 1, 255, 4095, 4096, 4097, 65535}[static_cast<std::size_t>(below(7))];
                        b[at] = static_cast<std::uint8_t>(v);
                        b[at + 1] = static_cast<std::uint8_t>(v >> 8);
                    }
                    break;
                case 4:  // cut
                    b.resize(at);
                    break;
                case 5:  // drop a run
                    b.erase(b.begin() + static_cast<long>(at),
                            b.begin() + static_cast<long>(std::min(b.size(), at + 1 + below(16))));
                    break;
                case 6: {  // insert random bytes
                    Bytes ins(static_cast<std::size_t>(1 + below(16)));
                    for (auto& x : ins) x = static_cast<std::uint8_t>(rng_());
                    b.insert(b.begin() + static_cast<long>(at), ins.begin(), ins.end());
                    break;
                }
                case 7: {  // splice a run of another stream
                    const Bytes& o =
                        pool[static_cast<std::size_t>(below(static_cast<int>(pool.size())))];
                    const std::size_t from =
                        static_cast<std::size_t>(below(static_cast<int>(o.size())));
                    const std::size_t n = std::min(o.size() - from, std::size_t(1 + below(200)));
                    b.insert(b.begin() + static_cast<long>(at), o.begin() + static_cast<long>(from),
                             o.begin() + static_cast<long>(from + n));
                    break;
                }
                default: {  // repeat a run (more frames, more blocks)
                    const std::size_t n = std::min(b.size() - at, std::size_t(1 + below(300)));
                    const Bytes run(b.begin() + static_cast<long>(at),
                                    b.begin() + static_cast<long>(at + n));
                    for (int r = below(4); r >= 0; --r)
                        b.insert(b.begin() + static_cast<long>(at), run.begin(), run.end());
                    break;
                }
            }
        }
        return b;
    }

  private:
    std::mt19937 rng_;
};

// One stream through the control: loaded, stepped, mirrored, scaled and read back.
void exercise(const Bytes& data, Mutator& m, platform::VirtualRuntime& rt) {
    media::ucAniGIF gif("fuzz");
    if (m.below(4) == 0)
        gif.attach(&rt);
    gif.setStretch(m.below(5));
    gif.setMirrored(m.below(4));
    gif.setDelayAnimation(m.below(4));
    gif.setMinFrameDelay(m.below(200));
    gif.Move(0, 0, m.below(160), m.below(160));
    gif.reportOver = [&](int) {
        if (m.below(50) == 0)
            gif.setAction(m.below(5));
    };
    if (!gif.LoadAnimatedGIF_Array(data))
        return;
    const int steps = std::min(gif.FrameCount() + 1, 8);
    for (int i = 0; i < steps; ++i) {
        switch (m.below(8)) {
            case 0:
                gif.setMirrored(m.below(4));
                break;
            case 1:
                gif.setStretch(m.below(5));
                break;
            case 2:
                gif.Width = m.below(160);
                break;
            case 3:
                (void)gif.AnimatedGIF();
                break;
            case 4:
                rt.advance(m.below(300));
                break;
            default:
                gif.setAction(3);
                break;
        }
    }
    gif.Refresh();
}

TEST(GifFuzz, MutatedStreamsThroughTheControl) {
    const long iterations = envNumber("RAVOLT_GIF_FUZZ_ITERATIONS", 2000);
    const unsigned seed = static_cast<unsigned>(envNumber("RAVOLT_GIF_FUZZ_SEED", 20261213));
    const std::vector<Bytes> pool = seeds();
    for (const Bytes& s : pool) {
        media::ucAniGIF check("check");
        ASSERT_TRUE(check.LoadAnimatedGIF_Array(s));
    }
    Mutator m(seed);
    platform::VirtualRuntime rt;
    long loaded = 0;
    for (long i = 0; i < iterations; ++i) {
        const Bytes& base = pool[static_cast<std::size_t>(m.below(static_cast<int>(pool.size())))];
        const Bytes data = m.mutate(base, pool);
        media::ucAniGIF probe("probe");
        probe.setDelayAnimation(0);
        if (probe.LoadAnimatedGIF_Array(data))
            ++loaded;
        exercise(data, m, rt);
        ASSERT_LE(largestAllocation.load(), kAllocationCap) << "iteration " << i;
    }
    std::printf("gif fuzz: %ld streams (seed %u), %ld loaded, largest block %zu bytes\n",
                iterations, seed, loaded, largestAllocation.load());
    EXPECT_GT(loaded, iterations / 20);
}

// Random bytes straight into the decoder, at random sizes.
TEST(GifFuzz, RandomDataThroughTheDecoder) {
    const long iterations = envNumber("RAVOLT_GIF_FUZZ_ITERATIONS", 3000);
    Mutator m(static_cast<unsigned>(envNumber("RAVOLT_GIF_FUZZ_SEED", 7)));
    for (long i = 0; i < iterations; ++i) {
        Bytes block(static_cast<std::size_t>(m.below(400)));
        for (auto& b : block) b = static_cast<std::uint8_t>(m.rng()());
        if (block.size() > 10) {
            block[0] = 0x2C;
            block[9] = static_cast<std::uint8_t>(m.below(2) ? 0x40 : m.rng()());
            if (m.below(2))
                block[block[9] & 0x80 ? std::min<std::size_t>(block.size() - 1, 10) : 10] =
                    static_cast<std::uint8_t>(2 + m.below(7));
        }
        const int w = m.below(70), h = m.below(70);
        Bytes px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
        const std::size_t n = media::DecodeGifImage(block, w, h, px.data());
        ASSERT_LE(n, px.size());
    }
}

}  // namespace
