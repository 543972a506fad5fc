// An in-process props plug-in that records its calls and answers as a test scripts it, and the
// loader that hands it out (or delegates to another loader, such as the program's dlopen one).
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/props_plugin.h"

namespace fakes {

// Tables that lay the chests out: group g's icon i at (200 + 100 i, 300 + 80 g), 60 x 50
// chests and 40 x 40 prizes, the centre at (512, 340), the label's anchor at (512, 200), an
// effect of 10 ticks of 100 ms.
inline platform::PropsChestTables chestTables() {
    platform::PropsChestTables t;
    for (int g = 0; g < 3; ++g)
        for (int i = 0; i < 5; ++i) t.iconPos.push_back({200 + 100 * i, 300 + 80 * g});
    t.centre = {512, 340};
    t.seatPos = {{{490, 520}}, {{830, 330}}, {{490, 150}}, {{150, 330}}};
    t.labelPos = {512, 200};
    t.timing = {100, 10};
    t.chestSize = {60, 50};
    t.prizeSize = {40, 40};
    return t;
}

class PropsPlugin : public platform::PropsPlugin {
  public:
    std::vector<std::string> calls;
    platform::PropsInit init;
    platform::PropsUser user;
    bool initResult = true;
    bool chests = true;
    platform::PropsChestTables tables = chestTables();
    bool userResult = true;
    std::deque<platform::PropsOutput> outputs;
    // A count CheckSendBuff reports instead of the outputs' number, when not -1.
    std::int32_t count = -1;
    std::int32_t scoreReady = 1;
    platform::PropsScores scores;
    // Methods that throw, by name.
    std::vector<std::string> throwing;
    // Runs inside GetSendBuff after the output is handed over (an output that acts at once).
    std::function<void()> onOutput;

    bool Initdll(const platform::PropsInit& i) override {
        note("Initdll");
        init = i;
        return initResult;
    }
    bool GetBaoInfo(platform::PropsChestTables& t) override {
        note("GetBaoInfo");
        if (chests)
            t = tables;
        return chests;
    }
    bool SetUserinfo(const platform::PropsUser& u) override {
        note("SetUserinfo " + u.username);
        user = u;
        return userResult;
    }
    void ClearUser(std::int16_t seat) override { note("ClearUser " + std::to_string(seat)); }
    void rec_state(std::int16_t kind, bool flag) override {
        note("rec_state " + std::to_string(kind) + (flag ? " true" : " false"));
    }
    void Rec_MSG(const std::array<std::uint8_t, 272>& frame) override {
        note("Rec_MSG " + std::to_string(frame[2] << 8 | frame[3]));
    }
    std::int32_t CheckSendBuff() override {
        note("CheckSendBuff");
        return count >= 0 ? count : static_cast<std::int32_t>(outputs.size());
    }
    void GetSendBuff(platform::PropsOutput& out) override {
        note("GetSendBuff " + std::to_string(out.kind));
        if (!outputs.empty()) {
            out = outputs.front();
            outputs.pop_front();
        }
        if (onOutput)
            onOutput();
    }
    void InitShowEnd() override { note("InitShowEnd"); }
    std::int32_t GetScoreInfo(platform::PropsScores& s) override {
        note("GetScoreInfo");
        s = scores;
        return scoreReady;
    }
    void InitShowNext(bool flag) override {
        note(std::string("InitShowNext ") + (flag ? "true" : "false"));
    }
    void SetKeyDown(std::int16_t key) override { note("SetKeyDown " + std::to_string(key)); }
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

  private:
    void note(const std::string& call) {
        calls.push_back(call);
        const std::string name = call.substr(0, call.find(' '));
        for (const std::string& t : throwing)
            if (t == name)
                throw std::runtime_error(name + " fails");
    }
};

class PropsLoader : public platform::PropsPluginLoader {
  public:
    // The library file is there.
    bool present = false;
    // Creations that fail (no object) before one succeeds.
    int failures = 0;
    std::shared_ptr<PropsPlugin> plugin = std::make_shared<PropsPlugin>();
    // The paths asked for.
    std::vector<std::string> asked;
    int created = 0;
    // When set, everything goes to this loader instead.
    platform::PropsPluginLoader* delegate = nullptr;

    bool exists(const std::string& path) override {
        asked.push_back(path);
        return delegate ? delegate->exists(path) : present;
    }
    std::shared_ptr<platform::PropsPlugin> create(const std::string& path) override {
        if (delegate)
            return delegate->create(path);
        if (failures > 0) {
            --failures;
            return nullptr;
        }
        ++created;
        return plugin;
    }
};

}  // namespace fakes
