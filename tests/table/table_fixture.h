// A client over the fakes with a lobby window, a lobby base folder holding a site catalogue,
// and the play pictures at their real sizes, ready to start.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/client.h"
#include "platform/files.h"
#include "platform/gbk.h"
#include "support/pictures.h"
#include "support/temp_dir.h"
#include "support/test_client.h"
#include "table/main_window.h"

namespace tabletest {

inline constexpr auto gif = fakes::gifHeader;

inline const char* kCatalogue =
    "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n"
    "<iteminfo>\n"
    "  <download res=\"http://127.0.0.1/res/\"/>\n"
    "  <quality n=\"1\"><q1 id=\"1\" color=\"16777215\" des=\"普通\"/></quality>\n"
    "  <item n=\"2\">\n"
    "    <i1 id=\"1\" na=\"金币\" des=\"游戏币\" un=\"枚\" sid1=\"coin\" qlt=\"1\" exchange=\"0\" "
    "price5=\"1\"/>\n"
    "    <i2 id=\"3\" na=\"香烟\" des=\"可作赌注\" un=\"包\" sid1=\"smoke\" qlt=\"1\" "
    "exchange=\"0\" price5=\"100\"/>\n"
    "  </item>\n"
    "</iteminfo>\n";

// The pictures the layouts load, at their real sizes.
inline void addPictures(ui::ResourceStore& r) {
    for (int id : {178, 179, 181, 182, 187, 188}) r.add("GIF", id, gif(66, 38));
    for (int id : {189, 190, 191, 192}) r.add("GIF", id, gif(62, 25));
    r.add("GIF", 193, gif(70, 42));
    for (int id = 899; id <= 909; ++id) r.add("GIF", id, gif(29, 26));
    r.add("GIF", 898, gif(36, 26));
    for (int id = 150; id <= 169; ++id) r.add("GIF", id, gif(60, 30));
    for (int id = 283; id <= 300; ++id) r.add("GIF", id, gif(47, 23));
    for (int id : {738, 782, 786}) r.add("GIF", id, gif(26, 26));
}

// The window's own pictures: the frame skin, the icon and the frame buttons' faces.
inline void addDesignPictures(ui::ResourceStore& r) {
    r.add(table::kDesignType, table::kDesignSkin, gif(46, 220));
    r.add(table::kDesignType, table::kDesignIcon, gif(32, 32));
    for (int i = 0; i < 3; ++i) {
        r.add(table::kDesignType, table::kDesignClose + i, gif(16, 16));
        r.add(table::kDesignType, table::kDesignMinimise + i, gif(16, 16));
    }
}

class TableTest : public ::testing::Test {
  protected:
    TableTest() {
        writeCatalogue(5);
        tc.lobby.windows = {"Ossberg山庄"};
        tc.audio.hasDevice = false;  // no sound device, as on CI
        tc.screen.value = {1024, 768};
        addPictures(tc.resources);
        addDesignPictures(tc.resources);
    }

    void writeCatalogue(int site) {
        std::string dir = base + "/site" + std::to_string(site);
        std::filesystem::create_directories(dir);
        // The prices are those of the site.
        std::string text = kCatalogue;
        for (auto at = text.find("price5="); at != std::string::npos;
             at = text.find("price5=", at + 1))
            text.replace(at, 7, "price" + std::to_string(site) + "=");
        std::string bytes = platform::toGbk(text);
        platform::writeFile(dir + "/iteminfo.xml", bytes.data(), bytes.size());
    }

    // The 17 fields of a normal launch: account a, password b, server c, port 1234, location
    // 北京, direct, proxy port 0, no custom lobby, no props, site 5, the base folder.
    std::vector<std::string> fields() const {
        return {"a", "b", "c", "1234", "北京", "0", "",  "0", "",
                "",  "0", "",  "",     "0",    "0", "5", base};
    }
    static std::string join(const std::vector<std::string>& f) {
        std::string line;
        for (auto& x : f) line += x + "$";
        return line;
    }

    void start(const std::string& line) {
        client().table.CommandLine = line;
        table::Form_Load(client());
    }
    // Starts and expects the program to end; returns how.
    platform::ProgramEnded startEnds(const std::string& line) {
        try {
            start(line);
        } catch (const platform::ProgramEnded& e) {
            return e;
        }
        ADD_FAILURE() << "start-up did not end the program";
        return platform::ProgramEnded(-1, "");
    }
    void startAt(int w, int h) {
        tc.screen.value = {w, h};
        start(join(fields()));
    }

    app::Client& client() { return tc.client; }
    table::MainForm& form() { return tc.client.MainForm(); }

    TestClient tc;
    const support::TempDir folder{"ravolt-table"};
    std::string base = folder.path;
};

}  // namespace tabletest
