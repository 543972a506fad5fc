// An in-process props plug-in that records its calls and answers as a test scripts it, and the
// loader that hands it out (or delegates to another loader, such as the program's dlopen one).
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../../peers/plugin/recording_plugin.h"
#include "platform/props_plugin.h"

namespace fakes {

// Tables that lay the chests out: group g's icon i at (200 + 100 i, 300 + 80 g), 60 x 50
// chests and 40 x 40 prizes, the centre at (512, 340), the label's anchor at (512, 200), an
// effect of 10 ticks of 100 ms.
inline platform::PropsChestTables chestTables() {
    return sample::chestLayout(200, 10, {60, 50}, {40, 40});
}

class PropsPlugin : public sample::RecordingPlugin {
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
    // Also records into this list when set, to put the calls in order with others'.
    std::vector<std::string>* echo = nullptr;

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
    std::int32_t GetScoreInfo(platform::PropsScores& s) override {
        note("GetScoreInfo");
        s = scores;
        return scoreReady;
    }
    void InitShowNext(bool flag) override {
        note(std::string("InitShowNext ") + (flag ? "true" : "false"));
    }
    void SetKeyDown(std::int16_t key) override { note("SetKeyDown " + std::to_string(key)); }

  protected:
    void note(const std::string& call) override {
        if (echo)
            echo->push_back(call);
        record(calls, throwing, call);
    }
};

class PropsLoader : public platform::PropsPluginLoader {
  public:
    // The library file is there.
    bool present = false;
    // Why the library is refused ("" when it is not).
    std::string refused;
    // Why the library does not load ("" when it loads): a library that does not load creates
    // nothing either.
    std::string notLoading;
    // Creations that fail (no object) before one succeeds.
    int failures = 0;
    std::shared_ptr<PropsPlugin> plugin = std::make_shared<PropsPlugin>();
    // The paths asked for.
    std::vector<std::string> asked;
    int created = 0;
    // When set, everything goes to this loader instead.
    platform::PropsPluginLoader* delegate = nullptr;

    platform::PropsLibraryFile find(const std::string& folder) override {
        asked.push_back(platform::propsLibraryPath(folder));
        if (delegate)
            return delegate->find(folder);
        platform::PropsLibraryFile file;
        file.path = asked.back();
        file.refused = refused;
        file.found = present && refused.empty();
        return file;
    }
    void load(platform::PropsLibraryFile& file) override {
        if (delegate)
            return delegate->load(file);
        if (file.found && !notLoading.empty()) {
            file.found = false;
            file.refused = notLoading;
        }
    }
    std::shared_ptr<platform::PropsPlugin> create(const platform::PropsLibraryFile& file) override {
        if (delegate)
            return delegate->create(file);
        if (!notLoading.empty())
            return nullptr;
        if (failures > 0) {
            --failures;
            return nullptr;
        }
        ++created;
        return plugin;
    }
};

}  // namespace fakes
