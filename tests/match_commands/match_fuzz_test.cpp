// Random and mutated frames of the commands 72 to 99 through the decoder, in every state of the
// match flags and panels: nothing may crash, read outside the frame or end the program.
// RAVOLT_MATCH_FUZZ_ITERATIONS and RAVOLT_MATCH_FUZZ_SEED make a longer run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "match_fixture.h"

namespace matchtest {
namespace {

std::uint64_t envNumber(const char* name, std::uint64_t fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtoull(v, nullptr, 10) : fallback;
}

class MatchFuzz : public MatchTest {
  protected:
    // A frame of a command: random bytes, or a plausible frame with a few bytes changed.
    Frame next() {
        Frame fr{};
        const std::uint8_t cmd = static_cast<std::uint8_t>(72 + rng() % 28);
        const int shape = static_cast<int>(rng() % 3);
        if (shape == 0) {
            for (auto& b : fr) b = static_cast<std::uint8_t>(rng());
        } else {
            // Small numbers where the frames carry ids, times and counts.
            fr[16] = static_cast<std::uint8_t>(rng() % 50);
            const std::int32_t id = ids[rng() % ids.size()];
            for (int i = 0; i < 4; ++i) fr[16 + i] = static_cast<std::uint8_t>(id >> (8 * i));
            const std::uint32_t t = static_cast<std::uint32_t>(kStart + 60 * (rng() % 3));
            for (int i = 0; i < 4; ++i) fr[20 + i] = static_cast<std::uint8_t>(t >> (8 * i));
            fr[24] = static_cast<std::uint8_t>(rng() % 8);
            fr[25] = static_cast<std::uint8_t>(rng() % 20);
            fr[26] = static_cast<std::uint8_t>(rng() % 10);
            for (std::size_t i = 28; i < 272; ++i)
                fr[i] = rng() % 4 == 0 ? static_cast<std::uint8_t>(rng()) : 0;
            for (int k = 0; k < 6; ++k) fr[rng() % 272] = static_cast<std::uint8_t>(rng());
        }
        fr[2] = 0;
        fr[3] = cmd;
        return fr;
    }

    void shake() {
        // The flags and panels in any combination.
        const auto bits = rng();
        m().g_bMatchOn = bits & 1;
        m().g_bMatchListReady = bits & 2;
        m().g_bMatchDownload = bits & 4;
        m().g_bMatchConfigOK = bits & 8;
        f().Pic_matchDetail.Visible = bits & 16;
        f().Pic_sortDetail.Visible = bits & 32;
        if (bits & 64)
            f().ImgShowSort.setVisible(!f().ImgShowSort.face().Visible);
        m().getCmd75_3 = static_cast<std::int16_t>((bits >> 8) % 3);
        if ((bits >> 10) % 5 == 0) {
            m().CurMatchShow = m().CurMatch;
            m().CurMatchShowNum = m().CurMatchNum;
        }
        if ((bits >> 13) % 7 == 0)
            matchesOn(ids);
        f().LblMathStart[0].Tag = std::to_string((bits >> 16) % 30);
        m().Md5_Server = bits & (1u << 20) ? "d" : "";
    }

    std::mt19937_64 rng;
    std::vector<std::int32_t> ids{5, 6, 7};
};

TEST_F(MatchFuzz, DecoderSurvivesAnyFrame) {
    const std::uint64_t seed = envNumber("RAVOLT_MATCH_FUZZ_SEED", 20261214);
    const std::uint64_t iterations = envNumber("RAVOLT_MATCH_FUZZ_ITERATIONS", 20000);
    rng.seed(seed);
    c().foundations.Detail[0].username = "甲";
    matchesOn(ids);
    for (std::uint64_t i = 0; i < iterations; ++i) {
        if (i % 16 == 0)
            shake();
        const Frame fr = next();
        matches::MatchMsgDecode(c(), fr);
        // What the decoder keeps stays within its tables.
        ASSERT_GE(m().CurMatchNum, 0);
        ASSERT_LT(static_cast<std::size_t>(m().CurMatchNum), m().CurMatch.size());
        ASSERT_LE(m().CurMatchNum, 18);
        ASSERT_LE(m().MyItems.size(), 43u + i);
        ASSERT_GE(c().foundations.Detail[0].coin, 0);
        if (i % 512 == 0)
            c().Talk().Text1.Clear();
    }
    RecordProperty("iterations", std::to_string(iterations));
    RecordProperty("seed", std::to_string(seed));
}

}  // namespace
}  // namespace matchtest
