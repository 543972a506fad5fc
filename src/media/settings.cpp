// The sound settings window: each option takes effect at once, OK keeps the changes for the rest
// of the run, Cancel undoes every option toggled since the window was last closed by its buttons.
#include "media/settings.h"

#include "app/client.h"
#include "foundations/pictures.h"
#include "media/sound.h"

namespace media {

namespace {

constexpr int kGreenTable = 212;  // 1024 x 768
constexpr int kBlueTable = 213;

bool& optionFlag(app::Client& c, int option) {
    switch (option) {
        case 0:
            return c.media.g_bMusic;
        case 1:
            return c.media.g_bSoundEffect;
        case 2:
            return c.media.g_bSound;
        default:
            return c.media.g_bBackRepaint;
    }
}

// The option's button shows the picture of the flag it stands for.
void showOption(app::Client& c, int option) {
    VosSetForm* f = c.VosSet.ifLoaded();
    if (!f || !f->Command2.exists(option))
        return;
    const int entry = OptionPicEntry(option, optionFlag(c, option));
    foundations::LoadPicIdGif(c, c.foundations.DialogPicId[static_cast<std::size_t>(entry)],
                              f->Command2[option]);
}

// The plug-in keeps the event-sound flag; it hears of it whenever a sound option changes.
void tellPlugin(app::Client& c) {
    if (c.media.hooks.rec_state)
        c.media.hooks.rec_state(c, 1, c.media.g_bSoundEffect);
}

// Option 0 now holds `on`: the background loop starts from its beginning or stops.
void applyMusic(app::Client& c) {
    if (c.media.g_bMusic) {
        PlayWav(c, c.media.SoundPath[1], 1);
        SetWavVolume(c, kFullWavVolume);
    } else {
        StopWav(c);
    }
}

bool fullScale(const app::Client& c) {
    return c.foundations.g_ScaleX == 1.0;
}

// Toggles one option and carries out what it switches.
void toggle(app::Client& c, int option) {
    bool& flag = optionFlag(c, option);
    flag = !flag;
    switch (option) {
        case 0:
            applyMusic(c);
            break;
        case 1:
        case 2:
            tellPlugin(c);
            break;
        default:
            PaintTable(c, flag);
            break;
    }
    showOption(c, option);
}

}  // namespace

int OptionPicEntry(int option, bool flag) {
    if (option == 3)
        return flag ? 7 : 6;
    return flag ? 4 : 5;
}

void PaintTable(app::Client& c, bool blue) {
    table::MainForm* f = c.MainForm.ifLoaded();
    if (!f)
        return;
    const ui::Picture source =
        foundations::LoadResGifPicture(c, blue ? kBlueTable : kGreenTable, "GIF");
    f->Pic1.setPicture({});
    // The table covers the whole box, so what was painted before is gone under it.
    f->Pic1.Cls();
    f->Pic1.PaintPicture(source, 0, 0, source.width, source.height, 0, 0, source.width,
                         source.height);
    f->sendToBack(f->Pic1);
}

void VosSet_Form_Load(app::Client& c) {
    VosSetForm& f = c.VosSet();
    f.Alpha = 200;
    foundations::LoadResGif(c, kVosSetBackground, kVosSetDesignType, f);
    for (int i = 0; i < 4; ++i)
        foundations::LoadResGif(c, kVosSetLabel0 + i, kVosSetDesignType, f.Image1[i]);

    ui::Image& ok = f.Command1[0];
    ui::Image& cancel = f.Command1[1];
    ok.Move(28, 264, 65, 30);
    cancel.Move(ok.Left + ok.Width * 1.4, 264, 65, 30);
    foundations::LoadPicIdGif(c, c.foundations.DialogPicId[0], ok);
    foundations::LoadPicIdGif(c, c.foundations.DialogPicId[2], cancel);
    ok.Visible = cancel.Visible = true;

    for (int i = 1; i < 4; ++i) f.Command2.load(i).Visible = true;
    for (int i = 0; i < 4; ++i) {
        c.media.OptionChanged[static_cast<std::size_t>(i)] = false;
        const ui::Image& label = f.Image1[i];
        f.Command2[i].Move(label.Left + label.Width + 20, label.Top + 3, 65, 30);
    }
    // The first pictures do not look at the flags: 关闭 on the sound options, and on the table
    // colour 蓝底 when the own seat's code is "00", 绿底 for any other code.
    for (int i = 0; i < 3; ++i)
        foundations::LoadPicIdGif(c, c.foundations.DialogPicId[4], f.Command2[i]);
    const int tableEntry = c.foundations.Detail[0].voiceSet == "00" ? 6 : 7;
    foundations::LoadPicIdGif(c, c.foundations.DialogPicId[static_cast<std::size_t>(tableEntry)],
                              f.Command2[3]);
    f.Command2[0].Visible = true;

    f.Command2.Click = [&c](int index) { VosSet_Command2_Click(c, index); };
    f.Command1.Click = [&c](int index) { VosSet_Command1_Click(c, index); };
}

void VosSet_Command2_Click(app::Client& c, int index) {
    if (index < 0 || index > 3)
        return;
    auto& changed = c.media.OptionChanged[static_cast<std::size_t>(index)];
    changed = !changed;
    // The table colour can be switched only at full scale.
    if (index == 3 && !fullScale(c))
        return;
    toggle(c, index);
}

void VosSet_Command1_Click(app::Client& c, int index) {
    if (VosSetForm* f = c.VosSet.ifLoaded())
        f->Hide();
    if (index == 1) {
        for (int i = 0; i < 4; ++i) {
            if (!c.media.OptionChanged[static_cast<std::size_t>(i)])
                continue;
            if (i == 3 && !fullScale(c))
                continue;
            toggle(c, i);
        }
    }
    c.media.OptionChanged = {};
}

}  // namespace media
