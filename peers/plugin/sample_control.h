// What the sample props plug-in exposes besides its factory, for tests that load it: the calls
// it received and the answers it gives. Without changes it plays a small chest round after each
// hand the server settles (command 46), as the stand-in lobby's run shows.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/props_plugin.h"

namespace sample {

struct Control {
    // Every call, one line each ("Initdll player1 DLL props 1 0", "SetKeyDown 112", ...), and
    // "destroy" when the object is deleted.
    std::vector<std::string> calls;
    // Objects made, and how many creations still fail (the factory gives none).
    int created = 0;
    int failCreations = 0;
    bool initResult = true;
    bool chests = true;
    bool userResult = true;
    // Methods that throw when called, by name.
    std::vector<std::string> throwing;
    // Outputs waiting for GetSendBuff.
    std::deque<platform::PropsOutput> outputs;
    // With scripted scores GetScoreInfo answers `scoreReady` with them; otherwise it answers 1
    // with made-up scores from a settlement frame until the next hand's InitShowNext.
    bool scripted = false;
    std::int32_t scoreReady = 1;
    platform::PropsScores scores;
};

}  // namespace sample

extern "C" sample::Control* ravolt_sample_props_control();
