// A client over the fakes with a program folder of its own, where a test writes the match
// configuration file, and helpers that fill the match tables as the match commands do.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/client.h"
#include "foundations/md5.h"
#include "matches/matches.h"
#include "matches/prizes.h"
#include "platform/files.h"
#include "platform/gbk.h"
#include "protocol/rings.h"
#include "support/pictures.h"
#include "support/temp_dir.h"
#include "support/test_client.h"

namespace matchtest {

// One match element m<k> of the configuration ("" leaves an attribute out).
struct Match {
    std::string id = "101", na = "周末赛", rm = "每周六", mtype = "1", ex = "g:100", ut = "100",
                utl = "4", des = "四人一桌，积分高者胜", rl = "打满十局",
                pz = "1;g:1000;1:3|2;g:500;1:2|3;g:200";
};

// A configuration text: the room stakes (none when empty) and the matches.
inline std::string configText(const std::vector<Match>& matches,
                              const std::vector<std::pair<std::string, std::string>>& rooms = {},
                              const std::string& matchCount = "") {
    std::string x = "<?xml version=\"1.0\" encoding=\"GBK\"?>\n<config>\n";
    if (!rooms.empty()) {
        x += "  <room_chip n=\"" + std::to_string(rooms.size()) + "\">\n";
        int k = 0;
        for (const auto& [id, num] : rooms) {
            x += "    <roomchipnum" + std::to_string(++k) + " id=\"" + id + "\"";
            if (num != "-")
                x += " num=\"" + num + "\"";
            x += "/>\n";
        }
        x += "  </room_chip>\n";
    }
    x += "  <matchinfo n=\"" + (matchCount.empty() ? std::to_string(matches.size()) : matchCount) +
         "\">\n";
    int k = 0;
    for (const Match& m : matches) {
        x += "    <m" + std::to_string(++k);
        auto add = [&](const char* name, const std::string& v) {
            if (v != "-")
                x += std::string(" ") + name + "=\"" + v + "\"";
        };
        add("id", m.id);
        add("na", m.na);
        add("rm", m.rm);
        add("mtype", m.mtype);
        add("ex", m.ex);
        add("ut", m.ut);
        add("utl", m.utl);
        add("des", m.des);
        add("rl", m.rl);
        add("pz", m.pz);
        x += "/>\n";
    }
    x += "  </matchinfo>\n</config>\n";
    return x;
}

// The pictures the match windows load, each a small GIF.
inline void addMatchPictures(ui::ResourceStore& resources) {
    for (int n :
         {704, 705, 706, 707, 708, 709, 710, 711, 712, 715, 716, 717, 718, 719, 721, 722, 724,
          725, 726, 727, 728, 729, 730, 731, 732, 735, 736, 737, 740, 741, 742, 743, 750, 751})
        resources.add("GIF", n, fakes::gifHeader(20, 10));
}

class MatchTest : public ::testing::Test {
  protected:
    MatchTest() {
        ::setenv("RAVOLT_HOME", home.c_str(), 1);
        addMatchPictures(tc.resources);
        matches::initMatchData(c);
        c.MainForm();
    }
    ~MatchTest() override { ::unsetenv("RAVOLT_HOME"); }

    // Writes the configuration (UTF-8 text, written as GBK) and names it as command 80 does.
    std::string writeConfig(const std::string& text, const std::string& name = "match.xml") {
        const std::string bytes = platform::toGbk(text);
        platform::writeFile(home + "/" + name, bytes.data(), bytes.size());
        c.matches.MatchFileUrl = "http://127.0.0.1/cfg/" + name;
        c.matches.MatchFileName = name;
        c.matches.Md5_Server = foundations::Md5HexOfFile(home + "/" + name);
        return bytes;
    }
    bool load(const std::string& text) {
        writeConfig(text);
        matches::initMatchUI(c);
        return matches::GetAllMatch(c);
    }
    // Goods of the catalogue, from element 1.
    void goods(const std::vector<matches::GoodsName>& items) {
        auto& g = c.economy.Goods;
        g.assign(1, {});
        for (const auto& it : items) {
            economy::GoodsRec r;
            r.id = it.id;
            r.na = it.na;
            r.un = it.un;
            g.push_back(r);
        }
        c.economy.GoodsNum = static_cast<std::int16_t>(g.size() - 1);
    }
    // A current match as the match list names it.
    matches::CurMatchRec& announce(std::int32_t id, const std::string& start,
                                   std::uint8_t state = 0, std::int32_t duration = 3600) {
        auto& m = c.matches;
        matches::CurMatchRec r;
        r.CId = id;
        r.StartText = start;
        r.RoundState = state;
        r.Duration = duration;
        r.DurationText = matches::TimeNumToStr(c, duration, false);
        r.PlayerCount = 20;
        m.CurMatch.push_back(r);
        m.CurMatchNum = static_cast<std::int16_t>(m.CurMatch.size() - 1);
        return m.CurMatch.back();
    }

    TestClient tc;
    app::Client& c = tc.client;
    support::TempDir folder{"ravolt-matches"};
    std::string home = folder.path;
};

}  // namespace matchtest
