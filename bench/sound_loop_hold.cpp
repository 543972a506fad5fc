// The longest time the loop is held while card sounds play from large files. Each case plays a
// card sound every 250 ms as the program does (stop, release, load, play, volume on the effect
// buffer) on the SDL sound output, with a timer ticking every 20 ms; the longest gap between two
// ticks, less the period, is the longest time the loop was held. A whole program, no Google
// Benchmark, on SDL's dummy driver unless SDL_AUDIODRIVER names another:
//   sound_loop_hold [FOLDER]   (the sound files are written there; default: a new one in /tmp)
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "host/sdl_audio.h"
#include "platform/files.h"
#include "platform/poll_runtime.h"
#include "sounds.h"

namespace {

constexpr int kTickMs = 20;
constexpr int kCardMs = 250;

// A 16-bit mono wav of 22050 Hz, as the lobby's sounds are, of about `bytes` bytes.
std::string writeWav(const std::string& dir, const std::string& name, std::size_t bytes,
                     double hz) {
    const int ms = static_cast<int>(bytes / (22050 * 2 / 1000));
    lobby::Recipe r{1, 22050, {}};
    for (int left = ms; left > 0; left -= 1000) r.notes.push_back({hz, std::min(left, 1000)});
    const auto wav = lobby::synthesizeWav(r);
    const std::string path = dir + "/" + name;
    if (!platform::writeFile(path, wav.data(), wav.size()))
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return path;
}

// Bytes that are no sound, beyond the output's cap.
std::string writeJunk(const std::string& dir, const std::string& name, std::size_t bytes) {
    const std::vector<std::uint8_t> junk(bytes, 0x5a);
    const std::string path = dir + "/" + name;
    if (!platform::writeFile(path, junk.data(), junk.size()))
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return path;
}

struct Case {
    const char* name;
    std::vector<std::string> files;  // one per card, in turn
    int cards;
};

// Plays the case's cards on the loop; the longest hold.
std::int64_t longestHold(platform::PollRuntime& rt, host::SdlAudio& audio, const Case& c) {
    std::int64_t last = rt.nowMs(), longest = 0;
    int played = 0;
    std::int64_t nextCard = last;
    const platform::TimerId timer = rt.createTimer([&] {
        const std::int64_t now = rt.nowMs();
        longest = std::max(longest, now - last - kTickMs);
        last = now;
        if (played < c.cards && now >= nextCard) {
            const std::string& file = c.files[static_cast<std::size_t>(played) % c.files.size()];
            audio.stopWav(0);
            audio.releaseWav(0);
            if (audio.loadWav(0, file)) {
                audio.playWav(0, false);
                audio.setWavVolume(0, 0);
            }
            ++played;
            nextCard = now + kCardMs;
        }
    });
    rt.startTimer(timer, kTickMs);
    // The last card's work (on the loop or off it) is over a second after it.
    rt.runUntil([&] { return played == c.cards && rt.nowMs() > nextCard + 1000; }, 120'000);
    rt.destroyTimer(timer);
    return longest;
}

}  // namespace

int main(int argc, char** argv) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string dir;
    if (argc > 1) {
        dir = argv[1];
    } else {
        char made[] = "/tmp/ravolt-sound-hold-XXXXXX";
        if (!::mkdtemp(made))
            return 1;
        dir = made;
    }
    constexpr std::size_t MB = std::size_t{1} << 20;
    const std::string four = writeWav(dir, "four.wav", 4 * MB, 440);
    const std::string fourB = writeWav(dir, "four-b.wav", 4 * MB, 660);
    const std::string thirty = writeWav(dir, "thirty.wav", 30 * MB, 330);
    const std::string hundred = writeJunk(dir, "hundred.wav", 100 * MB);
    const Case cases[] = {
        {"4 MB wav, the same file at every card", {four}, 8},
        {"4 MB wavs, two files in turn", {four, fourB}, 8},
        {"30 MB wav, the same file at every card", {thirty}, 4},
        {"100 MB file (beyond the cap)", {hundred}, 4},
    };

    platform::PollRuntime rt;
    host::SdlAudio audio(&rt);
    if (!audio.openDevice()) {
        std::fprintf(stderr, "no sound device\n");
        return 1;
    }
    std::printf("%-42s %12s\n", "case", "longest hold");
    for (const Case& c : cases) {
        std::printf("%-42s %9lld ms\n", c.name, static_cast<long long>(longestHold(rt, audio, c)));
        std::fflush(stdout);
    }
    audio.closeDevice();
    if (argc <= 1)
        std::filesystem::remove_all(dir);
    return 0;
}
