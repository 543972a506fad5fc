// The sound settings window: layout, the options and their pictures on load, click and Cancel,
// the plug-in, the table colour; the settings hold for the run only.
#include "media/settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "foundations/pictures.h"
#include "media/sound.h"
#include "platform/files.h"
#include "support/pictures.h"
#include "support/temp_dir.h"
#include "support/test_client.h"
#include "table/table_fixture.h"

namespace {

using Calls = std::vector<std::string>;

// Drives the sound settings window through a TestClient whose fake resources supply the picture
// sizes, and checks the layout, the picture on each option button, the flags a click toggles, and
// how Cancel restores what OK keeps. It also checks what the plug-in and the audio double record.
// The fixture points RAVOLT_HOME at a temporary folder, turns the three sound flags on, sets up
// the sound files and the device, loads the main form and sets scale 1. The settings window itself
// loads on the first form() call. A second fixture starts the whole table client to check start-up
// sound.
struct Settings : ::testing::Test {
    Settings() {
        ::setenv("RAVOLT_HOME", home.c_str(), 1);
        // Ids 170–173 get 70×29 headers and 174–177 get 64×26; the layout test still expects every
        // button box to be 65×30.
        for (int id = 170; id <= 177; ++id)
            tc.resources.add("GIF", id, fakes::gifHeader(id < 174 ? 70 : 64, id < 174 ? 29 : 26));
        // 212 and 213 are the two full-size table pictures that option 3 paints on the main form's
        // table box: 212 for the non-blue table, 213 for blue.
        tc.resources.add("GIF", 212, fakes::gifHeader(1024, 768));
        tc.resources.add("GIF", 213, fakes::gifHeader(1024, 768));
        // The layout test expects a 221×331 window over this 220-wide background picture.
        tc.resources.add(media::kVosSetDesignType, media::kVosSetBackground,
                         fakes::gifHeader(220, 330));
        // One 91×35 label per option; the same size reappears in the Image1 boxes.
        for (int i = 0; i < 4; ++i)
            tc.resources.add(media::kVosSetDesignType, media::kVosSetLabel0 + i,
                             fakes::gifHeader(91, 35));
        // All three flags start on, so every test begins from one state; tests that need another
        // state change the flags before the window loads.
        c.media.g_bMusic = c.media.g_bSoundEffect = c.media.g_bSound = true;
        media::InitSoundFiles(c);
        media::InitDirectSound(c);
        // The main form is loaded here; table() later reads the drawing list of its Pic1.
        c.MainForm();
        // scale() always reruns InitPicIds after setting both factors, so a later scale change
        // gets the same treatment.
        scale(1.0);
    }
    // Removes the variable so the temporary folder does not leak into later tests in the same
    // process.
    ~Settings() override { ::unsetenv("RAVOLT_HOME"); }
    void scale(double s) {
        c.foundations.g_ScaleX = c.foundations.g_ScaleY = s;
        foundations::InitPicIds(c);
    }
    media::VosSetForm& form() { return c.VosSet(); }
    // The picture numbers the four option buttons show.
    std::vector<int> pictures() {
        std::vector<int> out;
        for (int i = 0; i < 4; ++i) out.push_back(form().Command2[i].pictureNumber());
        return out;
    }
    void click(int option) { form().Command2[option].Click(); }
    void ok() { form().Command1[0].Click(); }
    void cancel() { form().Command1[1].Click(); }
    // The table picture painted on the table box, or -1.
    int table() {
        const auto& ops = c.MainForm().Pic1.drawing();
        // Only the last drawing operation counts, so table() reports the latest repaint; an empty
        // list gives -1.
        return ops.empty() ? -1 : ops.back().picture.resource;
    }
    std::string file() const { return home + "/userinfo.ini"; }

    // folder is declared before home so that home is initialised from an already built folder
    // path; swapping them would read an unconstructed member.
    const support::TempDir folder{"ravolt-settings"};
    std::string home = folder.path;
    TestClient tc;
    // A reference into tc, valid because tc is declared just above and lives as long as the
    // fixture.
    app::Client& c = tc.client;
};

TEST_F(Settings, LoadLaysTheWindowOut) {
    auto& f = form();
    EXPECT_EQ(f.Caption, "音效设置");
    EXPECT_EQ(f.Width, 221);
    EXPECT_EQ(f.Height, 331);
    EXPECT_EQ(f.Alpha, 200);
    EXPECT_FALSE(f.Visible);
    EXPECT_EQ(f.picture().width, 220);
    struct Box {
        double x, y, w, h;
    };
    auto box = [](const ui::Image& i) { return Box{i.Left, i.Top, i.Width, i.Height}; };
    auto same = [](Box a, Box b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; };
    EXPECT_TRUE(same(box(f.Command1[0]), {28, 264, 65, 30}));
    EXPECT_TRUE(same(box(f.Command1[1]), {119, 264, 65, 30}));
    EXPECT_EQ(f.Command1[0].pictureNumber(), 170);
    EXPECT_EQ(f.Command1[1].pictureNumber(), 172);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Rows are 56 apart: for i = 3 the label's top is 40 + 168 = 208 and its button's top is
        // 211.
        EXPECT_TRUE(same(box(f.Image1[i]), {16, 40.0 + 56 * i, 91, 35}));
        EXPECT_TRUE(same(box(f.Command2[i]), {127, 43.0 + 56 * i, 65, 30}));
        EXPECT_TRUE(f.Command2[i].Visible);
        EXPECT_TRUE(f.Image1[i].Visible);
        EXPECT_EQ(f.Command2[i].MousePointer, 99);
        // No option counts as changed right after loading.
        EXPECT_FALSE(c.media.OptionChanged[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(f.Command1[1].MousePointer, 99);
}

TEST_F(Settings, LoadShowsOffOnTheSoundOptionsAndTheTableBySeatCode) {
    struct Row {
        bool music, effect, sound, blue;
        const char* seatCode;
        std::vector<int> pictures;
    };
    // Only the table button's picture varies: seat code "00" gives 176 and "27" or "" give 177,
    // whatever the blue flag; the sound buttons show 174 even with their flags off.
    const Row rows[] = {
        {true, true, true, false, "00", {174, 174, 174, 176}},
        {false, false, false, false, "00", {174, 174, 174, 176}},
        {true, true, true, false, "27", {174, 174, 174, 177}},
        {false, true, false, true, "", {174, 174, 174, 177}},
        {true, false, true, true, "00", {174, 174, 174, 176}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.seatCode);
        // Unloading makes the next pictures() call load the window again with this row's flags and
        // seat code.
        c.VosSet.unload();
        c.media.g_bMusic = r.music;
        c.media.g_bSoundEffect = r.effect;
        c.media.g_bSound = r.sound;
        c.media.g_bBackRepaint = r.blue;
        c.foundations.Detail[0].voiceSet = r.seatCode;
        EXPECT_EQ(pictures(), r.pictures);
        // The load changes no flag.
        EXPECT_EQ(c.media.g_bMusic, r.music);
        EXPECT_EQ(c.media.g_bSound, r.sound);
        EXPECT_EQ(c.media.g_bBackRepaint, r.blue);
    }
    // A click shows the option's flag again.
    click(0);
    // The last row left music on, so this click turns it off and button 0 shows 175.
    EXPECT_EQ(pictures()[0], 175);
}

TEST_F(Settings, MusicSwitchesTheLoopOffAndOnFromItsStart) {
    media::PlayWav(c, c.media.SoundPath[1], 1);
    form();
    // Cleared after the window loads, so the log holds only what the clicks do.
    tc.audio.calls.clear();
    click(0);
    EXPECT_FALSE(c.media.g_bMusic);
    // Switching off stops buffer 0 but keeps its sound loaded.
    EXPECT_EQ(tc.audio.calls, Calls{"stopWav 0"});
    EXPECT_EQ(pictures()[0], 175);
    tc.audio.calls.clear();
    click(0);
    EXPECT_TRUE(c.media.g_bMusic);
    // Switching on does not resume the stopped sound: it stops and releases it, reloads
    // SoundPath[1], loops it and sets buffer 0 to volume 0.
    EXPECT_EQ(tc.audio.calls,
              (Calls{"stopWav 0", "releaseWav 0", "loadWav 0 " + c.media.SoundPath[1],
                     "playWav 0 loop", "setWavVolume 0 0"}));
    EXPECT_EQ(pictures()[0], 174);
    EXPECT_FALSE(c.media.OptionChanged[0]);  // toggled twice
}

TEST_F(Settings, MusicOnWithoutAUsableDeviceShowsOnAndPlaysNothing) {
    TestClient t;
    // With no device, InitDirectSound below leaves no effect buffer and clears g_bSound.
    t.audio.hasDevice = false;
    ::setenv("RAVOLT_HOME", home.c_str(), 1);
    t.client.foundations.g_ScaleX = 1.0;
    foundations::InitPicIds(t.client);
    for (int id = 170; id <= 177; ++id) t.resources.add("GIF", id, fakes::gifHeader(64, 26));
    media::InitDirectSound(t.client);
    t.client.media.g_bMusic = false;
    t.client.VosSet();
    t.client.VosSet().Command2[0].Click();
    // The flag and the picture follow the click although nothing can be played.
    EXPECT_TRUE(t.client.media.g_bMusic);
    EXPECT_EQ(t.client.VosSet().Command2[0].pictureNumber(), 174);
    EXPECT_FALSE(t.client.media.wav.g_EffectBuffer);
    EXPECT_FALSE(t.client.media.g_bSound);
}

TEST_F(Settings, SoundOptionsToggleTheirFlagsAndTellThePlugIn) {
    tc.loadPlugIn(2);
    form();
    click(1);
    EXPECT_FALSE(c.media.g_bSoundEffect);
    EXPECT_EQ(pictures()[1], 175);
    click(2);
    EXPECT_FALSE(c.media.g_bSound);
    EXPECT_EQ(pictures()[2], 175);
    // The plug-in hears the event-sound flag each time, never the function-sound flag.
    EXPECT_EQ(tc.plugInCalls(), (Calls{"rec_state 1 false", "rec_state 1 false"}));
    // With g_PropState at 0 the click still toggles the flag, but no rec_state call is made.
    c.economy.g_PropState = 0;
    click(1);
    EXPECT_EQ(tc.plugInCalls().size(), 2u);  // not loaded: not told
    EXPECT_EQ(pictures()[1], 174);
}

TEST_F(Settings, TableColourAtFullScaleOnly) {
    form();
    click(3);
    EXPECT_TRUE(c.media.g_bBackRepaint);
    EXPECT_EQ(table(), 213);
    EXPECT_EQ(pictures()[3], 177);
    EXPECT_TRUE(c.MainForm().Pic1.picture().isNull());
    EXPECT_EQ(c.MainForm().children().front(), &c.MainForm().Pic1);  // sent to the back
    click(3);
    EXPECT_FALSE(c.media.g_bBackRepaint);
    EXPECT_EQ(table(), 212);
    EXPECT_EQ(pictures()[3], 176);
    EXPECT_EQ(c.MainForm().Pic1.drawing().size(), 1u);  // each painting covers the last

    // At 800/1024 the click leaves the flag and the picture as they were.
    scale(800.0 / 1024.0);
    click(3);
    EXPECT_FALSE(c.media.g_bBackRepaint);
    EXPECT_EQ(pictures()[3], 176);
    cancel();  // option 3 was toggled an odd number of times, but cannot be switched here
    EXPECT_FALSE(c.media.g_bBackRepaint);
    EXPECT_EQ(table(), 212);
}

TEST_F(Settings, CancelUndoesWhatWasToggledAnOddNumberOfTimes) {
    tc.loadPlugIn();
    // Shown first so that Cancel's hiding of the window can be checked.
    form().Show();
    click(1);
    click(1);  // back where it was: nothing to undo
    click(2);
    click(3);  // green to blue: the button offers green
    EXPECT_EQ(pictures(), (std::vector<int>{174, 174, 175, 177}));
    tc.plugInCalls().clear();
    cancel();
    EXPECT_FALSE(form().Visible);
    EXPECT_TRUE(c.media.g_bSoundEffect);
    EXPECT_TRUE(c.media.g_bSound);
    EXPECT_FALSE(c.media.g_bBackRepaint);
    EXPECT_EQ(table(), 212);
    // Every picture shows its flag again: the green table offers blue.
    EXPECT_EQ(pictures(), (std::vector<int>{174, 174, 174, 176}));
    // Cancel reports the restored event-sound flag to the plug-in exactly once.
    EXPECT_EQ(tc.plugInCalls(), Calls{"rec_state 1 true"});
    // Cancel also clears every OptionChanged entry.
    EXPECT_EQ(c.media.OptionChanged, (std::array<bool, 4>{}));
    // Nothing is saved by Cancel.
    EXPECT_FALSE(platform::fileExists(file(), platform::FileOrigin::Own));
}

TEST_F(Settings, CancelRestartsOrStopsTheLoop) {
    form();
    click(0);  // off
    tc.audio.calls.clear();
    cancel();
    EXPECT_TRUE(c.media.g_bMusic);
    // Cancel turns music back on by loading SoundPath[1] again on buffer 0 and looping it.
    EXPECT_EQ(tc.audio.argumentsOf("loadWav", 0), Calls{c.media.SoundPath[1]});
    EXPECT_TRUE(tc.audio.wav[0].loop);
    EXPECT_EQ(pictures()[0], 174);
}

TEST_F(Settings, OkKeepsTheChangesForThisRunOnly) {
    form().Show();
    click(0);
    click(2);
    click(3);
    ok();
    EXPECT_FALSE(form().Visible);
    // OK clears OptionChanged, which is why the Cancel below finds nothing to undo.
    EXPECT_EQ(c.media.OptionChanged, (std::array<bool, 4>{}));
    EXPECT_FALSE(c.media.g_bMusic);
    EXPECT_FALSE(c.media.g_bSound);
    EXPECT_TRUE(c.media.g_bBackRepaint);
    EXPECT_FALSE(platform::fileExists(file(), platform::FileOrigin::Own));  // nothing is written
    // A Cancel after the OK undoes nothing.
    cancel();
    EXPECT_FALSE(c.media.g_bMusic);
    EXPECT_TRUE(c.media.g_bBackRepaint);
}

}  // namespace

namespace startup {

struct StartUpSound : tabletest::TableTest {
    // Runs the full table client against a temporary RAVOLT_HOME with an audio device present.
    StartUpSound() {
        ::setenv("RAVOLT_HOME", base.c_str(), 1);
        tc.audio.hasDevice = true;
    }
    ~StartUpSound() override { ::unsetenv("RAVOLT_HOME"); }
};

TEST_F(StartUpSound, TheLoopPlaysFromStartUpWhenMusicIsOn) {
    // Music is on by default, so start-up alone loops SoundPath[1] on buffer 0 at volume 0 and
    // marks the music device open.
    start(join(fields()));
    EXPECT_TRUE(client().media.g_bSound);
    EXPECT_EQ(tc.audio.loaded(0), Calls{client().media.SoundPath[1]});
    EXPECT_TRUE(tc.audio.wav[0].loop);
    EXPECT_EQ(tc.audio.volumes(0), std::vector<int>{0});
    EXPECT_TRUE(tc.audio.musicOpen);
}

TEST_F(StartUpSound, ASoundSectionInTheFileIsNeitherReadNorTouched) {
    const std::string path = base + "/userinfo.ini";
    const std::string text =
        "[sound]\r\nmusic=0\r\neffect=0\r\nfunction=0\r\nblue=1\r\n"
        "[user]\r\nnum=1\r\nusername1=wang\r\nchip1=4\r\n";
    // The section sets every option to its other value, so any read of it would show in the flags
    // checked below.
    ASSERT_TRUE(platform::writeFile(path, text.data(), text.size()));
    start(join(fields()));
    app::Client& c = client();
    EXPECT_TRUE(c.media.g_bMusic);
    EXPECT_TRUE(c.media.g_bSoundEffect);
    EXPECT_TRUE(c.media.g_bSound);
    EXPECT_FALSE(c.media.g_bBackRepaint);
    EXPECT_EQ(tc.audio.loaded(0), Calls{c.media.SoundPath[1]});
    EXPECT_TRUE(tc.audio.wav[0].loop);
    EXPECT_EQ(tc.audio.volumes(0), std::vector<int>{0});
    // Switching an option and confirming it leaves the file as it was.
    c.VosSet().Command2[0].Click();
    c.VosSet().Command1[0].Click();
    EXPECT_FALSE(c.media.g_bMusic);
    const auto after = platform::readFile(path, platform::FileOrigin::Own);
    ASSERT_TRUE(after);
    // Byte-for-byte equality, CRLF line endings included, shows that confirming wrote nothing.
    EXPECT_EQ(std::string(after->begin(), after->end()), text);
}

}  // namespace startup
