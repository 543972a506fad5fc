// A props plug-in that notes each call it receives as one line ("ClearUser 2", "rec_state 1
// true", ...) and throws from the methods a test names: the methods whose only work is the note
// are here, for the sample plug-in and the tests' in-process double alike.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/props_plugin.h"

namespace sample {

// Chest tables for the 1024 x 768 table: group g's icon i at (firstIconX + 100 i, 300 + 80 g),
// the chests meeting at (512, 340), the seats' prize points, the label's anchor at (512, 200),
// an effect of `ticks` ticks of 100 ms, chests and prizes of the sizes given; no pictures.
inline platform::PropsChestTables chestLayout(int firstIconX, std::int16_t ticks,
                                              std::vector<std::int32_t> chestSize,
                                              std::vector<std::int32_t> prizeSize) {
    platform::PropsChestTables t;
    for (int g = 0; g < 3; ++g)
        for (int i = 0; i < 5; ++i) t.iconPos.push_back({firstIconX + 100 * i, 300 + 80 * g});
    t.centre = {512, 340};
    t.seatPos = {{{490, 520}}, {{830, 330}}, {{490, 150}}, {{150, 330}}};
    t.labelPos = {512, 200};
    t.timing = {100, ticks};
    t.chestSize = std::move(chestSize);
    t.prizeSize = std::move(prizeSize);
    return t;
}

class RecordingPlugin : public platform::PropsPlugin {
  public:
    void ClearUser(std::int16_t seat) override { note("ClearUser " + std::to_string(seat)); }
    void rec_state(std::int16_t kind, bool flag) override {
        note("rec_state " + std::to_string(kind) + (flag ? " true" : " false"));
    }
    void InitShowEnd() override { note("InitShowEnd"); }
    void setbankstate(std::int16_t state) override {
        note("setbankstate " + std::to_string(state));
    }
    void FixBuffPos() override { note("FixBuffPos"); }
    void ShowGif(std::int16_t kind, bool on) override {
        note("ShowGif " + std::to_string(kind) + (on ? " true" : " false"));
    }
    void UpdataMyProp(bool flag) override {
        note(std::string("UpdataMyProp ") + (flag ? "true" : "false"));
    }
    void InitExit(std::int16_t n) override { note("InitExit " + std::to_string(n)); }

  protected:
    // Notes the call where its owner keeps them (`record`).
    virtual void note(const std::string& call) = 0;
    // Adds `call` to `calls`; throws when its method (the first word) is among `throwing`.
    static void record(std::vector<std::string>& calls, const std::vector<std::string>& throwing,
                       const std::string& call) {
        calls.push_back(call);
        const std::string name = call.substr(0, call.find(' '));
        for (const std::string& t : throwing)
            if (t == name)
                throw std::runtime_error(name + " fails");
    }
};

}  // namespace sample
