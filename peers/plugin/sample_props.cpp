// A sample props plug-in: records its calls, answers as its control says, and otherwise shows a
// chest round after each settled hand with tables laid out for the 1024 x 768 table.
#include <cstring>
#include <stdexcept>

#include "platform/props_plugin.h"
#include "recording_plugin.h"
#include "sample_control.h"

namespace {

// The one control the whole library shares: every plug-in object notes its calls and takes its
// outputs here, and ravolt_sample_props_control hands its address to tests, which set it before
// creating and read it afterwards.
sample::Control control;

// A 24-bit BMP of the size, filled by a colour function of (x, y) giving 0xRRGGBB.
template <class Colour>
platform::PropsPicture bitmap(int width, int height, Colour colour) {
    // BMP rows are padded to a multiple of four bytes: 64 pixels take 192 bytes and 48 take 144,
    // both already aligned, while a width of 5 would round 15 up to 16.
    const int row = (width * 3 + 3) / 4 * 4;
    // 54 header bytes (14 of file header, 40 of info header) come before the pixels; 64 x 48 gives
    // 54 + 192 * 48 = 9270 bytes.
    const std::uint32_t size = 54 + static_cast<std::uint32_t>(row * height);
    std::vector<std::uint8_t> b(size, 0);
    // Writes a 32-bit value little-endian at a byte offset, as the BMP header fields store it.
    auto le32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = (v >> (8 * i)) & 0xFF;
    };
    b[0] = 'B';
    b[1] = 'M';
    // File size at 2, pixel offset at 10, info header size at 14, width and height at 18 and 22,
    // one plane at 26, 24 bits at 28; the zeros left mean no compression.
    le32(2, size);
    le32(10, 54);
    le32(14, 40);
    le32(18, static_cast<std::uint32_t>(width));
    le32(22, static_cast<std::uint32_t>(height));
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // A positive height stores rows bottom-up, so stored row y is picture row height - 1 -
            // y, and the colour function sees y = 0 at the top.
            const std::uint32_t c = colour(x, height - 1 - y);
            const std::size_t at = 54 + static_cast<std::size_t>(y * row + x * 3);
            // Each pixel is stored blue, green, red.
            b[at] = c & 0xFF;
            b[at + 1] = (c >> 8) & 0xFF;
            b[at + 2] = (c >> 16) & 0xFF;
        }
    }
    return {std::move(b)};
}

platform::PropsChestTables chestTables() {
    // Icons start at x 280, the effect lasts 20 ticks (2 s at 100 ms), and the sizes match the
    // pictures drawn below: 64 x 48 chests, 48 x 48 prizes.
    platform::PropsChestTables t = sample::chestLayout(280, 20, {64, 48}, {48, 48});
    t.chestPicture = bitmap(64, 48, [](int x, int y) -> std::uint32_t {
        if (x < 3 || y < 3 || x > 60 || y > 44)
            return 0x3C1E0A;  // the dark rim
        if (y >= 18 && y <= 22)
            return 0xE6B422;  // the golden band
        if (x >= 28 && x <= 35 && y >= 16 && y <= 28)
            return 0xFFD700;  // the lock
        return 0x8B4513;
    });
    t.prizePicture = bitmap(48, 48, [](int x, int y) -> std::uint32_t {
        // Squared distance from the centre (24, 24): beyond radius 22 the background, from 17 to
        // 22 the coin's rim, inside that its face.
        const int dx = x - 24;
        const int dy = y - 24;
        const int d = dx * dx + dy * dy;
        if (d > 22 * 22)
            return 0x184F30;  // the table's green around the coin
        return d > 17 * 17 ? 0xC89B1E : 0xFFD700;
    });
    return t;
}

class SamplePlugin : public sample::RecordingPlugin {
  public:
    // The destructor's line shows tests when the host deleted the object, after all its other
    // calls.
    ~SamplePlugin() override { control.calls.push_back("destroy"); }
    bool Initdll(const platform::PropsInit& init) override {
        note("Initdll " + init.account + " " + init.caller + " " + init.tag + " " +
             std::to_string(init.screenMode) + " " + std::to_string(init.param));
        // Only a successful init queues the kind-0 greeting, so the first GetSendBuff finds it
        // waiting.
        if (control.initResult) {
            platform::PropsOutput hello;
            hello.kind = 0;
            hello.text = "道具插件已就绪";
            control.outputs.push_back(hello);
        }
        return control.initResult;
    }
    bool GetBaoInfo(platform::PropsChestTables& tables) override {
        note("GetBaoInfo");
        if (!control.chests)
            return false;
        tables = chestTables();
        return true;
    }
    bool SetUserinfo(const platform::PropsUser& user) override {
        note("SetUserinfo " + user.username + " " + std::to_string(user.relativeSeat));
        // Only relative seats 0..3 keep a name for settle; other seats are noted and dropped.
        if (user.relativeSeat >= 0 && user.relativeSeat <= 3)
            names_[static_cast<std::size_t>(user.relativeSeat)] = user.username;
        return control.userResult;
    }
    void Rec_MSG(const std::array<std::uint8_t, 272>& frame) override {
        // The command is big-endian in bytes 2 and 3; 46 settles the hand.
        const int command = frame[2] << 8 | frame[3];
        note("Rec_MSG " + std::to_string(command));
        if (command == 46)
            settle();
    }
    std::int32_t CheckSendBuff() override {
        note("CheckSendBuff");
        return static_cast<std::int32_t>(control.outputs.size());
    }
    void GetSendBuff(platform::PropsOutput& out) override {
        note("GetSendBuff");
        // With nothing queued `out` keeps what the caller passed.
        if (control.outputs.empty())
            return;
        out = control.outputs.front();
        control.outputs.pop_front();
    }
    std::int32_t GetScoreInfo(platform::PropsScores& scores) override {
        note("GetScoreInfo");
        // Scripted scores answer at any time; otherwise 0 until settle, then the made scores until
        // InitShowNext clears settled_.
        if (control.scripted) {
            scores = control.scores;
            return control.scoreReady;
        }
        if (!settled_)
            return 0;
        scores = made_;
        return 1;
    }
    void InitShowNext(bool flag) override {
        note(std::string("InitShowNext ") + (flag ? "true" : "false"));
        settled_ = false;
    }
    void SetKeyDown(std::int16_t keyCode) override {
        note("SetKeyDown " + std::to_string(keyCode));
        platform::PropsOutput label;
        label.kind = 1;
        // The label names the key as F(keyCode - 111), so 112 gives "F1".
        label.text = "道具快捷键 F" + std::to_string(keyCode - 111);
        label.rect = {240, 30, 392, 250};
        label.params = {100, 20, 12, 0x00FFFF, 2};
        control.outputs.push_back(label);
    }

  protected:
    // Every method notes through record, so a name in control.throwing makes that method throw
    // after its line is recorded.
    void note(const std::string& call) override { record(control.calls, control.throwing, call); }

  private:
    // The hand's scores: the own seat wins coins from its chest, the seat across a line.
    void settle() {
        // Counts settled hands: 100 * (hands_ % 5 + 1) gives 200, 300, 400, 500, 100 and repeats.
        ++hands_;
        made_ = {};
        const int coins = 100 * (hands_ % 5 + 1);
        made_.chips[0] = coins;
        // The score board's lines of a seat: each ends in eight digits, the sheet's colour
        // (0, black, as without them).
        made_.texts[0] = "宝箱 " + std::to_string(coins) + "金币" + kBlack;
        made_.texts[2] = std::string("开出宝箱") + kBlack;
        // The client writes the amount right after the name: a blank keeps them apart
        // ("player1 200金币").
        made_.info[0][0] = (names_[0].empty() ? "我" : names_[0]) + " ";
        made_.info[2][0] = (names_[2].empty() ? "对家" : names_[2]) + " ";
        made_.info[2][1] = "开出宝箱|好运连连";
        settled_ = true;
    }

    static constexpr const char* kBlack = "00000000";

    std::array<std::string, 4> names_;
    platform::PropsScores made_;
    bool settled_ = false;
    int hands_ = 0;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) sample::Control* ravolt_sample_props_control() {
    return &control;
}

extern "C" __attribute__((visibility("default"))) platform::PropsPlugin*
ravolt_create_props_plugin() {
    // Each pending failure returns null once and counts down, noting "create failed".
    if (control.failCreations > 0) {
        --control.failCreations;
        control.calls.push_back("create failed");
        return nullptr;
    }
    ++control.created;
    control.calls.push_back("create");
    // The host owns the object; deleting it notes "destroy".
    return new SamplePlugin;
}
