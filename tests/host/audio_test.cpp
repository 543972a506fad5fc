// The SDL sound output on SDL's dummy driver: it opens, plays generated wav files (mono and
// stereo) and an mp3 voice on their channels, refuses what is no sound, and closes; it rests
// and wakes with its device opened and closed off the caller's thread.
#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "audio_files.h"
#include "host/sdl_audio.h"
#include "platform/audio_volume.h"
#include "platform/files.h"
#include "platform/virtual_runtime.h"
#include "support/temp_dir.h"
#include "support/waits.h"

// The output's calls into SDL pass through these wrappers (the test program is linked with
// --wrap=NAME for each): they count the threads inside SDL at once, the calls made on the
// test's own thread and the decodings, can hold a worker at one of them until the test lets it
// go, and can make the mixer's set-up fail.
namespace seam {

std::atomic<int> inside{0};
std::atomic<int> overlaps{0};         // a call while another thread was inside SDL
std::atomic<int> onTestThread{0};     // an opening or closing call made on the test's thread
std::atomic<int> callsOnTest{0};      // any call made on the test's thread
std::atomic<int> decodes{0};          // files decoded, on any thread
std::atomic<int> decodesOnTest{0};    // files decoded on the test's thread
std::atomic<bool> noChannels{false};  // the mixer cannot allocate its channels
std::atomic<bool> noMp3{false};       // the mixer has no mp3 decoder
const std::thread::id testThread = std::this_thread::get_id();
constexpr auto kHang = std::chrono::milliseconds(support::kOutcomeWaitMs);

class Gate {
  public:
    // The next worker to call `name` waits inside it until release().
    void holdAt(const char* name) {
        const std::lock_guard lock(m_);
        held_ = name;
        arrived_ = false;
    }
    // Whether the held worker came.
    bool waitArrived() {
        std::unique_lock lock(m_);
        return cv_.wait_for(lock, kHang, [&] { return arrived_; });
    }
    void release() {
        const std::lock_guard lock(m_);
        held_ = nullptr;
        cv_.notify_all();
    }
    // Whether a worker waits in the hold now.
    bool holding() {
        const std::lock_guard lock(m_);
        return holding_;
    }
    void pass(const char* name) {
        std::unique_lock lock(m_);
        if (!held_ || std::strcmp(held_, name) != 0 || std::this_thread::get_id() == testThread)
            return;
        arrived_ = true;
        holding_ = true;
        cv_.notify_all();
        // A caller that waits for the worker would wait for ever: the hold ends by itself.
        cv_.wait_for(lock, kHang, [&] { return held_ == nullptr; });
        holding_ = false;
    }

  private:
    std::mutex m_;
    std::condition_variable cv_;
    const char* held_ = nullptr;
    bool arrived_ = false;
    bool holding_ = false;
};
Gate gate;

struct InSdl {
    InSdl(const char* name, bool opensOrCloses) {
        if (inside.fetch_add(1) > 0)
            ++overlaps;
        const bool onTest = std::this_thread::get_id() == testThread;
        callsOnTest += onTest;
        if (opensOrCloses && onTest)
            ++onTestThread;
        if (std::strcmp(name, "Mix_LoadWAV_RW") == 0) {
            ++decodes;
            decodesOnTest += onTest;
        }
        gate.pass(name);
    }
    ~InSdl() { --inside; }
    InSdl(const InSdl&) = delete;
    InSdl& operator=(const InSdl&) = delete;
};

void reset() {
    overlaps = 0;
    onTestThread = 0;
    decodes = 0;
    decodesOnTest = 0;
    noChannels = false;
    noMp3 = false;
}

}  // namespace seam

#define RAVOLT_SEAM(ret, name, params, args, opensOrCloses) \
    extern "C" ret __real_##name params;                    \
    extern "C" ret __wrap_##name params {                   \
        const seam::InSdl in(#name, opensOrCloses);         \
        return __real_##name args;                          \
    }
RAVOLT_SEAM(int, SDL_InitSubSystem, (Uint32 flags), (flags), true)
RAVOLT_SEAM(int, Mix_OpenAudioDevice,
            (int rate, Uint16 format, int channels, int chunk, const char* device, int changes),
            (rate, format, channels, chunk, device, changes), true)
// These two fail when the test says so, with a reason as the mixer gives one.
extern "C" int __real_Mix_AllocateChannels(int channels);
extern "C" int __wrap_Mix_AllocateChannels(int channels) {
    const seam::InSdl in("Mix_AllocateChannels", true);
    const int got = __real_Mix_AllocateChannels(channels);
    if (!seam::noChannels)
        return got;
    SDL_SetError("no memory for the channels");
    return channels - 1;
}
extern "C" int __real_Mix_Init(int flags);
extern "C" int __wrap_Mix_Init(int flags) {
    const seam::InSdl in("Mix_Init", true);
    const int got = __real_Mix_Init(flags);
    if (!seam::noMp3)
        return got;
    SDL_SetError("no mp3 library");
    return got & ~MIX_INIT_MP3;
}
RAVOLT_SEAM(void, Mix_CloseAudio, (void), (), true)
RAVOLT_SEAM(void, Mix_Quit, (void), (), true)
RAVOLT_SEAM(void, SDL_Quit, (void), (), true)
RAVOLT_SEAM(int, SDL_GetNumAudioDrivers, (void), (), false)
RAVOLT_SEAM(const char*, SDL_GetAudioDriver, (int index), (index), false)
RAVOLT_SEAM(Mix_Chunk*, Mix_LoadWAV_RW, (SDL_RWops * rw, int freesrc), (rw, freesrc), false)
RAVOLT_SEAM(int, Mix_PlayChannel, (int channel, Mix_Chunk* chunk, int loops),
            (channel, chunk, loops), false)
RAVOLT_SEAM(int, Mix_HaltChannel, (int channel), (channel), false)
RAVOLT_SEAM(int, Mix_Volume, (int channel, int volume), (channel, volume), false)
RAVOLT_SEAM(int, Mix_Playing, (int channel), (channel), false)
RAVOLT_SEAM(int, Mix_HaltMusic, (void), (), false)

namespace {

using audio_files::voice;
using audio_files::writeWav;

// The virtual clock, whose descriptor watches the test delivers as the program's loop would.
struct WatchingRuntime : platform::VirtualRuntime {
    platform::WatchId watchFd(int fd, bool, std::function<void(bool, bool)> ready) override {
        watches[++lastWatch] = {fd, std::move(ready)};
        return lastWatch;
    }
    void unwatchFd(platform::WatchId id) override { watches.erase(id); }

    // Tells the watchers of readable descriptors, waiting for one each time, until `done`
    // holds; false when none became readable.
    bool deliverUntil(const std::function<bool()>& done) {
        while (!done()) {
            std::vector<pollfd> fds;
            std::vector<platform::WatchId> ids;
            for (const auto& [id, watch] : watches) {
                fds.push_back({watch.first, POLLIN, 0});
                ids.push_back(id);
            }
            const int hangMs = static_cast<int>(seam::kHang / std::chrono::milliseconds(1));
            if (::poll(fds.data(), fds.size(), hangMs) <= 0)
                return false;
            for (std::size_t i = 0; i < fds.size(); ++i) {
                const auto it = watches.find(ids[i]);
                if ((fds[i].revents & POLLIN) && it != watches.end())
                    std::function<void(bool, bool)>(it->second.second)(true, false);
            }
        }
        return true;
    }

    std::map<platform::WatchId, std::pair<int, std::function<void(bool, bool)>>> watches;
    platform::WatchId lastWatch = 0;
};

struct SdlAudioTest : ::testing::Test {
    SdlAudioTest() { ::setenv("SDL_AUDIODRIVER", "dummy", 1); }

    std::string wav(const std::string& name, int channels) { return writeWav(dir, name, channels); }

    const support::TempDir folder{"ravolt-audio"};
    const std::string dir = folder.path;
    host::SdlAudio audio;
};

TEST_F(SdlAudioTest, OpensPlaysAndCloses) {
    ASSERT_TRUE(audio.openDevice());
    EXPECT_TRUE(audio.openDevice());  // already open
    const std::string mono = wav("mono.wav", 1), stereo = wav("stereo.wav", 2);
    EXPECT_TRUE(audio.loadWav(0, stereo));
    EXPECT_TRUE(audio.playWav(0, true));
    EXPECT_TRUE(audio.setWavVolume(0, -1000));
    EXPECT_TRUE(audio.loadWav(3, mono));
    EXPECT_TRUE(audio.setWavVolume(3, -800));
    EXPECT_TRUE(audio.playWav(3, false));
    ASSERT_TRUE(platform::fileExists(voice(), platform::FileOrigin::Installed));
    EXPECT_TRUE(audio.loadMp3(2, voice()));
    EXPECT_TRUE(audio.setMp3Volume(2, 0));
    EXPECT_TRUE(audio.playMp3(2));
    EXPECT_TRUE(audio.stopWav(0));
    EXPECT_TRUE(audio.playWav(0, false));  // plays again from its start
    EXPECT_TRUE(audio.releaseWav(0));
    EXPECT_FALSE(audio.playWav(0, false));  // nothing held any more
    EXPECT_TRUE(audio.releaseMp3(2));
    audio.closeDevice();
    EXPECT_FALSE(audio.loadWav(0, mono));
    EXPECT_TRUE(audio.openDevice());  // again after closing
    EXPECT_TRUE(audio.loadWav(0, mono));
}

// The SDL threads of the process (mixing, device watch), by their names.
int sdlThreads() {
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        count += std::getline(comm, name) && name.rfind("SDL", 0) == 0;
    }
    return count;
}

// SDL names a thread from within it: whether one comes.
bool sdlThreadComes() {
    return support::pollUntil([] { return sdlThreads() > 0; });
}

// Whether SDL's audio part runs, once any ending under way is over.
bool sdlAudioRuns(host::SdlAudio& audio) {
    audio.settle();
    return SDL_WasInit(SDL_INIT_AUDIO) != 0;
}

// With a runtime the device rests closed once nothing has sounded for a whole check, SDL's
// audio part ended with no SDL thread left, and both start again for the next sound, the
// sounds still loaded; a looping sound keeps the device open.
TEST(SdlAudioRest, ClosesWhenSilentAndOpensForTheNextSound) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    const support::TempDir folder("ravolt-audio");
    const std::string path = writeWav(folder.path, "a.wav", 1);
    WatchingRuntime rt;
    {
        host::SdlAudio audio(&rt);
        EXPECT_TRUE(audio.openMusic());  // the drivers are known without starting SDL
        EXPECT_FALSE(sdlAudioRuns(audio));
        ASSERT_TRUE(audio.openDevice());
        EXPECT_TRUE(sdlAudioRuns(audio));
        EXPECT_TRUE(audio.loadWav(1, path));
        audio.settle();  // decoded
        EXPECT_TRUE(audio.playWav(1, true));
        rt.advance(20'000);
        EXPECT_TRUE(audio.deviceOpen());  // still sounding
        EXPECT_EQ(Mix_Playing(1), 1);
        EXPECT_TRUE(audio.stopWav(1));
        EXPECT_TRUE(audio.setWavVolume(1, -500));
        rt.advance(20'000);
        EXPECT_FALSE(audio.deviceOpen());
        EXPECT_FALSE(sdlAudioRuns(audio));
        EXPECT_EQ(sdlThreads(), 0);
        EXPECT_TRUE(audio.stopWav(1));  // nothing to stop while resting
        EXPECT_TRUE(audio.setWavVolume(1, -800));
        EXPECT_TRUE(audio.playWav(1, true));  // the sound is still loaded
        EXPECT_FALSE(audio.deviceOpen());     // it opens on its own thread
        ASSERT_TRUE(rt.deliverUntil([&] { return audio.deviceOpen(); }));
        EXPECT_TRUE(sdlAudioRuns(audio));
        EXPECT_TRUE(sdlThreadComes());
        EXPECT_EQ(Mix_Playing(1), 1);
        EXPECT_EQ(Mix_Volume(1, -1), platform::mixerVolume(-800, MIX_MAX_VOLUME));
        EXPECT_TRUE(audio.loadMp3(0, voice()));
        audio.settle();
        // A second rest and wake: the same again.
        EXPECT_TRUE(audio.stopWav(1));
        rt.advance(20'000);
        EXPECT_FALSE(sdlAudioRuns(audio));
        EXPECT_TRUE(audio.playMp3(0));
        EXPECT_TRUE(sdlAudioRuns(audio));
        audio.closeDevice();
        EXPECT_FALSE(sdlAudioRuns(audio));
        EXPECT_EQ(sdlThreads(), 0);
        EXPECT_FALSE(audio.playWav(1, false));
        EXPECT_FALSE(audio.loadWav(1, path));
    }
}

// Resting, then woken by a card sound, a voice and a volume change: the calls return at once
// while the worker is inside SDL, closing the device or opening it again, and touch no SDL
// meanwhile; every opening and closing runs off the caller's thread, and what woke the device
// plays once it is open, at the volume set meanwhile.
struct SdlAudioWake : ::testing::Test {
    SdlAudioWake() {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        seam::reset();
    }
    ~SdlAudioWake() override { seam::gate.release(); }
    bool opens() {
        return rt.deliverUntil([&] { return audio.deviceOpen(); });
    }

    const support::TempDir folder{"ravolt-audio"};
    const std::string card = writeWav(folder.path, "card.wav", 1);
    WatchingRuntime rt;
    host::SdlAudio audio{&rt};
};

TEST_F(SdlAudioWake, PlaysWhatWokeItOnceOpenWithoutSdlOnTheCallersThread) {
    struct Case {
        const char* heldAt;  // where the worker is held when the sound comes
        bool restDone;       // the closing was over before the sound came
    };
    ASSERT_TRUE(audio.openDevice());
    ASSERT_TRUE(audio.loadMp3(1, voice()));
    audio.settle();
    // What a card and a voice do: load, turn down, play.
    auto sounds = [&] {
        EXPECT_TRUE(audio.loadWav(2, card));
        EXPECT_TRUE(audio.setWavVolume(2, -800));
        EXPECT_TRUE(audio.playWav(2, false));
        EXPECT_TRUE(audio.playMp3(1));
        EXPECT_TRUE(audio.openMusic());
    };
    // The card is decoded after the first wake and known at the second.
    for (const Case& c : {Case{"SDL_Quit", false}, Case{"SDL_InitSubSystem", true}}) {
        SCOPED_TRACE(std::string("held in ") + c.heldAt);
        seam::gate.holdAt(c.heldAt);
        rt.advance(20'000);  // rests: the channels halted on this thread, the device closing
        EXPECT_FALSE(audio.deviceOpen());
        if (c.restDone)
            audio.settle();
        const int calls = seam::callsOnTest;
        sounds();
        ASSERT_TRUE(seam::gate.waitArrived());
        sounds();  // again, the worker surely inside SDL
        EXPECT_FALSE(audio.deviceOpen());
        EXPECT_EQ(seam::callsOnTest - calls, 0) << "an SDL call on the caller's thread";
        seam::gate.release();
        ASSERT_TRUE(opens());
        audio.settle();
        // A fresh opening holds no sound on any channel but those started in it.
        EXPECT_NE(Mix_GetChunk(2), nullptr);
        EXPECT_NE(Mix_GetChunk(host::SdlAudio::kWavBuffers + 1), nullptr);
        EXPECT_EQ(Mix_GetChunk(0), nullptr);
        EXPECT_EQ(Mix_Volume(2, -1), platform::mixerVolume(-800, MIX_MAX_VOLUME));
        Mix_HaltChannel(-1);  // every sound ends, as it would on its own
    }
    EXPECT_EQ(seam::overlaps.load(), 0);
    EXPECT_EQ(seam::onTestThread.load(), 0);
    EXPECT_EQ(seam::decodes.load(), 2);  // the voice and the card, once each
    EXPECT_EQ(seam::decodesOnTest.load(), 0);
}

// Changes the last byte of `path` in place, keeping its size and setting its modification time
// back to what it was, as a copy that keeps times would; only the change time tells. Written
// again until the change time moved, which a coarse file system clock may take a tick to do.
std::string rewriteInPlace(const std::string& path) {
    struct stat before {};
    EXPECT_EQ(::stat(path.c_str(), &before), 0);
    struct stat after = before;
    for (int pass = 0; after.st_ctim.tv_sec == before.st_ctim.tv_sec &&
                       after.st_ctim.tv_nsec == before.st_ctim.tv_nsec;
         ++pass) {
        const int fd = ::open(path.c_str(), O_WRONLY);
        EXPECT_GE(fd, 0);
        const char last = static_cast<char>(pass % 2 == 0 ? 0x11 : 0x22);
        EXPECT_EQ(::pwrite(fd, &last, 1, before.st_size - 1), 1);
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        EXPECT_EQ(::futimens(fd, times), 0);
        ::close(fd);
        EXPECT_EQ(::stat(path.c_str(), &after), 0);
    }
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    return path;
}

// A file is read and decoded on the worker, once while it stays the same: what the caller asks
// for meanwhile (a stop, a volume, a play) touches no SDL and is done once it is decoded; the
// next loads of the same file, through a link too, are ready at once, and a changed file is
// decoded anew. What is no sound plays nothing, and its next load fails at once.
TEST_F(SdlAudioWake, DecodesOffTheCallersThreadOnceWhileTheFileStaysTheSame) {
    ASSERT_TRUE(audio.openDevice());
    const std::string loop = writeWav(folder.path, "loop.wav", 2);
    ASSERT_TRUE(audio.loadWav(1, loop));
    audio.settle();
    ASSERT_TRUE(audio.playWav(1, true));

    seam::gate.holdAt("Mix_LoadWAV_RW");
    const int calls = seam::callsOnTest;
    EXPECT_TRUE(audio.loadWav(0, card));
    ASSERT_TRUE(seam::gate.waitArrived());
    EXPECT_TRUE(audio.stopWav(1));
    EXPECT_TRUE(audio.playWav(0, false));
    EXPECT_TRUE(audio.setWavVolume(0, -800));
    rt.advance(20'000);  // no rest while decoding
    EXPECT_TRUE(audio.deviceOpen());
    EXPECT_EQ(seam::callsOnTest - calls, 0) << "an SDL call on the caller's thread";
    seam::gate.release();
    ASSERT_TRUE(rt.deliverUntil([&] { return seam::decodes == 2 && !seam::gate.holding(); }));
    audio.settle();
    EXPECT_EQ(Mix_Playing(1), 0);
    EXPECT_EQ(Mix_Playing(0), 1);
    EXPECT_EQ(Mix_Volume(0, -1), platform::mixerVolume(-800, MIX_MAX_VOLUME));

    namespace fs = std::filesystem;
    fs::create_symlink(card, folder.path + "/link.wav");
    const std::string text = folder.path + "/text.wav";
    ASSERT_TRUE(platform::writeFile(text, "not a sound", 11));
    struct Row {
        const char* what;
        std::function<std::string()> file;  // prepares the file, gives its path
        bool decoded;                       // decoded anew, not known
        bool plays;
    };
    const Row rows[] = {
        {"the same file", [&] { return card; }, false, true},
        {"a link to it", [&] { return folder.path + "/link.wav"; }, false, true},
        {"the file written anew", [&] { return writeWav(folder.path, "card.wav", 2); }, true, true},
        {"the same size rewritten in place, its modification time set back",
         [&] { return rewriteInPlace(card); }, true, true},
        {"no sound", [&] { return text; }, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const std::string path = r.file();
        const int decodes = seam::decodes;
        EXPECT_TRUE(audio.loadWav(3, path));
        EXPECT_TRUE(audio.playWav(3, false));
        if (!r.decoded) {
            EXPECT_EQ(Mix_Playing(3), 1) << "known: plays at once";
        }
        audio.settle();
        EXPECT_EQ(seam::decodes - decodes, r.decoded ? 1 : 0);
        EXPECT_EQ(Mix_Playing(3), r.plays ? 1 : 0);
        EXPECT_EQ(audio.loadWav(3, path), r.plays) << "loaded again";
        audio.settle();
        EXPECT_EQ(seam::decodes - decodes, r.decoded ? 1 : 0);
        Mix_HaltChannel(-1);
    }
    EXPECT_EQ(seam::overlaps.load(), 0);
    EXPECT_EQ(seam::decodesOnTest.load(), 0);
}

// A new file loaded again and again before it is decoded, on its channel and on others, is
// decoded once: while its first decoding runs, or while the device rests. Every channel plays it.
TEST_F(SdlAudioWake, AFileLoadedAgainBeforeItIsDecodedIsDecodedOnce) {
    struct Case {
        const char* what;
        bool resting;  // the loads come while the device rests, else during the first decoding
    };
    ASSERT_TRUE(audio.openDevice());
    for (const Case& c : {Case{"during its decoding", false}, Case{"while resting", true}}) {
        SCOPED_TRACE(c.what);
        const std::string path = writeWav(folder.path, std::string(c.what) + ".wav", 1);
        const int decodes = seam::decodes;
        if (c.resting) {
            rt.advance(20'000);
            ASSERT_FALSE(audio.deviceOpen());
        } else {
            seam::gate.holdAt("Mix_LoadWAV_RW");
            ASSERT_TRUE(audio.loadWav(0, path));
            ASSERT_TRUE(seam::gate.waitArrived());
        }
        // As the card sounds do: the effect buffer again and again, and every seat.
        for (int b : {0, 0, 1, 2, 3, 4, 0}) {
            EXPECT_TRUE(audio.loadWav(b, path));
            EXPECT_TRUE(audio.playWav(b, false));
        }
        seam::gate.release();
        audio.settle();
        EXPECT_EQ(seam::decodes - decodes, 1);
        for (int b = 0; b < host::SdlAudio::kWavBuffers; ++b)
            EXPECT_EQ(Mix_Playing(b), 1) << "buffer " << b;
        Mix_HaltChannel(-1);
    }
    EXPECT_EQ(seam::overlaps.load(), 0);
    EXPECT_EQ(seam::decodesOnTest.load(), 0);
}

// A device that cannot be opened, at the start or after a rest, is said on standard error with
// SDL's or the mixer's reason, once while the failure stays the same. After a rest the calls
// then fail, so the callers learn that the sound is gone; a load or a play tries the device
// again, and once it opens everything works again.
TEST(SdlAudioFailure, SaysWhyAndTheCallsFailUntilTheDeviceOpens) {
    struct Case {
        const char* what;
        std::function<void(bool)> fail;  // makes the next openings fail, or no more
        const char* reason;              // what the line says
    };
    const Case cases[] = {
        {"no driver",
         [](bool on) { ::setenv("SDL_AUDIODRIVER", on ? "no-such-driver" : "dummy", 1); },
         "no sound device (SDL's audio: "},
        {"no channels", [](bool on) { seam::noChannels = on; },
         "no sound device (the mixer's channels: no memory for the channels): playing silent\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        seam::reset();
        const support::TempDir folder("ravolt-audio");
        const std::string path = writeWav(folder.path, "a.wav", 1);
        WatchingRuntime rt;
        host::SdlAudio audio(&rt);
        {
            host::SdlAudio atStart(&rt);
            c.fail(true);
            ::testing::internal::CaptureStderr();
            EXPECT_FALSE(atStart.openDevice());
            atStart.settle();
            EXPECT_NE(::testing::internal::GetCapturedStderr().find(c.reason), std::string::npos);
            c.fail(false);
        }
        ASSERT_TRUE(audio.openDevice());
        ASSERT_TRUE(audio.loadWav(0, path));
        audio.settle();
        rt.advance(20'000);
        audio.settle();
        ASSERT_FALSE(audio.deviceOpen());

        c.fail(true);
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(audio.playWav(0, false));  // wakes the device: its failure comes later
        audio.settle();
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
        EXPECT_FALSE(audio.stopWav(0));
        EXPECT_FALSE(audio.setWavVolume(0, 0));
        EXPECT_FALSE(audio.releaseWav(0));
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(audio.loadWav(0, path));  // tries again, and fails again
        audio.settle();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "the same failure again";
        EXPECT_FALSE(audio.playWav(0, false));  // and so does a play
        audio.settle();

        c.fail(false);
        EXPECT_FALSE(audio.loadWav(0, path));  // tries again
        audio.settle();
        EXPECT_TRUE(audio.deviceOpen());
        EXPECT_TRUE(audio.loadWav(0, path));
        EXPECT_TRUE(audio.playWav(0, false));
        EXPECT_EQ(Mix_Playing(0), 1);
        EXPECT_EQ(seam::onTestThread.load(), 0);
    }
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// Without an mp3 decoder the device opens all the same, and one line a run says so.
TEST(SdlAudioFailure, NoMp3DecoderIsSaidOnce) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    seam::reset();
    seam::noMp3 = true;
    WatchingRuntime rt;
    host::SdlAudio audio(&rt);
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(audio.openDevice());
    audio.closeDevice();
    EXPECT_TRUE(audio.openDevice());
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "no mp3 decoder (no mp3 library): the voices play silent\n");
    seam::noMp3 = false;
}

// Without a device the opening's outcome comes as soon as it is known: ending SDL's audio part
// afterwards (which waits on SDL's device watch) goes on on the worker, and the program with it.
TEST_F(SdlAudioWake, AFailedOpeningIsNotWaitedForWhileSdlEnds) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    seam::gate.holdAt("SDL_Quit");
    EXPECT_FALSE(audio.openDevice());
    ASSERT_TRUE(seam::gate.waitArrived());
    EXPECT_TRUE(seam::gate.holding()) << "openDevice() waited for the end of SDL's audio";
    seam::gate.release();
    audio.settle();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_FALSE(audio.loadWav(0, card));
    EXPECT_EQ(seam::overlaps.load(), 0);
    EXPECT_EQ(seam::onTestThread.load(), 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// The program's start: the drivers are asked for while the device opens in the background.
TEST_F(SdlAudioWake, TheDriverQueryWaitsForNoOpening) {
    seam::gate.holdAt("SDL_InitSubSystem");
    audio.openInBackground();
    ASSERT_TRUE(seam::gate.waitArrived());
    EXPECT_TRUE(audio.openMusic());
    seam::gate.release();
    EXPECT_TRUE(audio.openDevice());
    EXPECT_EQ(seam::overlaps.load(), 0);
    EXPECT_EQ(seam::onTestThread.load(), 0);
}

// Every sound decoded once, the voices included, plays after each rest, the device opened in
// its one format every time.
TEST_F(SdlAudioWake, EveryDecodedSoundOutlivesTheRests) {
    ASSERT_TRUE(audio.openDevice());
    for (int b = 0; b < host::SdlAudio::kWavBuffers; ++b)
        ASSERT_TRUE(audio.loadWav(b, writeWav(folder.path, std::to_string(b) + ".wav", 1 + b % 2)));
    for (int c = 0; c < host::SdlAudio::kMp3Channels; ++c) ASSERT_TRUE(audio.loadMp3(c, voice()));
    audio.settle();
    for (int rest = 0; rest < 3; ++rest) {
        SCOPED_TRACE("rest " + std::to_string(rest));
        rt.advance(20'000);
        EXPECT_FALSE(audio.deviceOpen());
        for (int b = 0; b < host::SdlAudio::kWavBuffers; ++b) EXPECT_TRUE(audio.playWav(b, false));
        for (int c = 0; c < host::SdlAudio::kMp3Channels; ++c) EXPECT_TRUE(audio.playMp3(c));
        ASSERT_TRUE(opens());
        for (int channel = 0; channel < host::SdlAudio::kChannels; ++channel)
            EXPECT_NE(Mix_GetChunk(channel), nullptr) << "channel " << channel;
        int rate = 0, speakers = 0;
        Uint16 format = 0;
        EXPECT_EQ(Mix_QuerySpec(&rate, &format, &speakers), 1);
        EXPECT_EQ(std::tuple(rate, format, speakers), std::tuple(44100, AUDIO_S16SYS, 2));
        Mix_HaltChannel(-1);
    }
    EXPECT_EQ(seam::overlaps.load(), 0);
    EXPECT_EQ(seam::onTestThread.load(), 0);
}

// Opened in the background, the device is taken by openDevice() as if opened there, or
// found missing; an opening never taken ends with the output, leaving no SDL behind.
TEST(SdlAudioBackground, OpeningIsTakenOrEndsWithTheOutput) {
    struct Case {
        const char* driver;
        bool take, opens;
    };
    for (const Case& c : {Case{"dummy", true, true}, Case{"no-such-driver", true, false},
                          Case{"dummy", false, false}}) {
        SCOPED_TRACE(std::string(c.driver) + (c.take ? " taken" : " never taken"));
        ::setenv("SDL_AUDIODRIVER", c.driver, 1);
        const support::TempDir folder("ravolt-audio");
        const std::string path = writeWav(folder.path, "a.wav", 1);
        platform::VirtualRuntime rt;
        {
            host::SdlAudio audio(&rt);
            audio.openInBackground();
            audio.openInBackground();  // one opening at a time
            if (c.take) {
                EXPECT_EQ(audio.openDevice(), c.opens);
                EXPECT_EQ(audio.deviceOpen(), c.opens);
                EXPECT_EQ(audio.loadWav(0, path), c.opens);
                audio.settle();  // decoded
                EXPECT_EQ(audio.playWav(0, false), c.opens);
                EXPECT_EQ(c.opens ? sdlThreadComes() : sdlThreads() > 0, c.opens);
                audio.stopWav(0);
                rt.advance(20'000);  // and it rests as usual
                EXPECT_FALSE(audio.deviceOpen());
                EXPECT_FALSE(sdlAudioRuns(audio));
            }
        }
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
        EXPECT_EQ(sdlThreads(), 0);
    }
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST_F(SdlAudioTest, RefusesWhatIsNoSound) {
    ASSERT_TRUE(audio.openDevice());
    EXPECT_FALSE(audio.loadWav(0, dir + "/missing.wav"));
    const std::string text = dir + "/text.wav";
    ASSERT_TRUE(platform::writeFile(text, "not a sound", 11));
    EXPECT_FALSE(audio.loadWav(1, text));
    EXPECT_FALSE(audio.loadWav(0, dir));              // a folder
    EXPECT_FALSE(audio.loadWav(5, wav("x.wav", 1)));  // no such buffer
    EXPECT_FALSE(audio.loadMp3(4, voice()));
    EXPECT_FALSE(audio.playWav(1, false));
    // Beyond the cap of a short sound, refused unread.
    const std::string big = dir + "/big.wav";
    ASSERT_TRUE(platform::writeFile(big, "RIFF", 4));
    std::filesystem::resize_file(big, std::size_t{33} << 20);
    EXPECT_FALSE(audio.loadWav(2, big));
}

TEST_F(SdlAudioTest, WithoutADeviceEverythingFails) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(audio.openDevice());
    EXPECT_FALSE(audio.loadWav(0, wav("a.wav", 1)));
    EXPECT_FALSE(audio.loadMp3(0, voice()));
    EXPECT_FALSE(audio.setWavVolume(0, 0));
}

}  // namespace
