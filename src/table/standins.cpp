#include "table/standins.h"

#include "app/client.h"
#include "platform/files.h"
#include "protocol/standins.h"

namespace table::detail {

namespace {

// Appends the routine's name to standinCalls; most routines below do only this.
void note(app::Client& client, std::string what) {
    client.table.standinCalls.push_back(std::move(what));
}

}  // namespace

// Fills SoundPath[1..6] with the six names joined to a common music folder one level above the
// program folder. Slot 0 is left untouched.
void InitSoundFiles(app::Client& client) {
    static const char* const names[] = {"majiang.wav", "dapai.wav", "qupai.wav",
                                        "xipai.wav",   "zhise.wav", "tishi.wav"};
    for (int i = 1; i <= 6; ++i)
        client.media.SoundPath[i] = platform::joinPath(
            platform::programFolder(), std::string("\\..\\common\\music\\") + names[i - 1]);
}

void InitMusic(app::Client& client) {
    note(client, "InitMusic");
}

// No sound device: sound is switched off, as a failing device would.
void InitDirectSound(app::Client& client) {
    note(client, "InitDirectSound");
    client.media.g_bSound = false;
}

void StopWav(app::Client& client) {
    note(client, "StopWav");
}

void PlayWav(app::Client& client, const std::string&, bool) {
    // Any play request leaves g_bSound false, the same state InitDirectSound leaves.
    note(client, "PlayWav");
    client.media.g_bSound = false;
}

void SetWavVolume(app::Client& client, int) {
    note(client, "SetWavVolume");
}

void StopMusic(app::Client& client) {
    note(client, "StopMusic");
}

void initMatchData(app::Client& client) {
    note(client, "initMatchData");
    client.matches.AllMatchNum = 0;
}

std::int16_t GetMatchType(app::Client&, std::int32_t) {
    // Every match id maps to type 1, which ShowMainFormByMatchType treats as an ordinary table
    // because only types above 1 count as a match.
    return 1;
}

void ShowMainFormByMatchType(app::Client& client) {
    auto& f = client.MainForm();
    // In a match, the score and rank labels show and the coin and level labels hide; otherwise it
    // is the reverse. An index whose get yields no control is skipped.
    bool match = client.matches.G_MatchType > 1;
    for (int i = 0; i < 4; ++i) {
        if (auto* c = f.lbl_score.get(i))
            c->Visible = match;
        if (auto* c = f.lbl_sort.get(i))
            c->Visible = match;
        if (auto* c = f.Cash.get(i))
            c->Visible = !match;
        if (auto* c = f.Level.get(i))
            c->Visible = !match;
    }
    // Only the non-match case sets the prize picture and the match panel; in a match they keep
    // their current state.
    if (!match) {
        f.Pic_prize.Visible = true;
        f.pic_matchinfo.Visible = false;
        f.lbl_matchtime.Caption.clear();
        f.lbl_matchtime.Visible = false;
    }
}

void InitChipUI(app::Client& client) {
    note(client, "InitChipUI");
}

void initJadeTask(app::Client& client) {
    note(client, "initJadeTask");
}

void ExitProp(app::Client& client, int mode) {
    // The recorded text keeps the full int, while the forwarded mode is narrowed to int16.
    note(client, "ExitProp " + std::to_string(mode));
    // One stand-in for the plug-in's shutdown serves both callers.
    std::int16_t n = static_cast<std::int16_t>(mode);
    protocol::standin::ExitProp(client, n);
}

void LoadWindow(app::Client& client, const std::string& name) {
    note(client, "load " + name);
}

void HideWindow(app::Client& client, const std::string& name) {
    note(client, "hide " + name);
}

void UnloadWindow(app::Client& client, const std::string& name) {
    note(client, "unload " + name);
}

void HideSpeakBoxes(app::Client& client) {
    note(client, "hide speakbox");
}

void ResetSpeakBoxes(app::Client& client) {
    note(client, "reset speakbox");
}

void UnloadSpeakBoxes(app::Client& client) {
    note(client, "unload speakbox");
}

void AnNiu_Click(app::Client& client, int index) {
    note(client, "AnNiu_Click " + std::to_string(index));
}

void FixBuffPos(app::Client& client) {
    note(client, "FixBuffPos");
}

}  // namespace table::detail
