// How long a test on the real clock waits for an outcome that must come: a process's end, a
// line of its output, a frame, a connection. Every such wait is a poll that ends as soon as
// the outcome is there, so the bound costs a passing test nothing; it only decides when a test
// that will never see its outcome gives up. It is sized for a machine at load 25 on two cores
// with the sanitizers on: beside five busy processes a core, a client's end that comes after
// 1.4 s on a quiet machine came after 45 to 70 s. A slow machine must not fail a test whose
// outcome comes.
//
// A wait that asserts that something does NOT happen within a time is not bounded by this: it
// stays short, and holds whatever the load (a slow machine only makes its outcome less likely).
//
// tests/support/waits.cmake holds the same bound, in seconds, for the CMake and shell checks;
// scripts/test.sh ends a test only after 1200 s (ctest --timeout), well above it.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>

#include "platform/runtime.h"

namespace support {

inline constexpr std::int64_t kOutcomeWaitMs = 180'000;

// Looks whether `done` holds every 10 ms, for at most the outcome wait; whether it held.
template <class Done>
bool pollUntil(Done done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kOutcomeWaitMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Serves the runtime's loop until `done` holds, looking every 20 ms, for at most the outcome
// wait; whether it held.
template <class Done>
bool serveUntil(platform::Runtime& rt, Done done) {
    const std::int64_t end = rt.nowMs() + kOutcomeWaitMs;
    while (!done() && rt.nowMs() < end) rt.wait(std::min(rt.nowMs() + 20, end));
    return done();
}

}  // namespace support
