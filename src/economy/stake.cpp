// The stake per hand: the stake box and its buttons, the confirm, the stake applied before each
// hand, and each account's default stake in userinfo.ini.
#include <algorithm>
#include <cmath>

#include "app/client.h"
#include "cards/seats.h"
#include "economy/box_numbers.h"
#include "economy/goods.h"
#include "economy/purchase.h"
#include "economy/stakes.h"
#include "foundations/ini_file.h"
#include "foundations/numbers.h"
#include "foundations/pictures.h"
#include "matches/text_util.h"
#include "platform/files.h"

namespace economy {

namespace {

constexpr const char* kSection = "user";
// More rows than any desktop has accounts: a larger count in the file is not believed.
constexpr std::int64_t kMaxRows = 10000;

// Setting the box's text runs its change rule again at once, so an equal text is not written; this
// stops the rule from running again when a value has already settled.
void writeBox(ui::TextBox& box, const std::string& text) {
    if (box.Text.get() == text)
        return;
    box.setText(text);
}

double stakeValue(app::Client& c) {
    return BoxValue(c.MainForm().Txt_chip.Text.get());
}

// Rounds to the nearest whole number, with halves going to even under the default rounding mode,
// and keeps the result within 1..32767; for example 2.5 gives 2, 0.4 gives 1 and 40000 gives
// 32767.
std::int32_t clampStake(double v) {
    return static_cast<std::int32_t>(std::clamp(std::nearbyint(v), 1.0, double{kMaxStake}));
}

// The room maximum as the box rules use it: within 1..32767 whatever the table says, so that
// the rules always settle.
std::int32_t effectiveMax(app::Client& c) {
    return std::clamp(c.economy.g_RoomMaxChip, 1, kMaxStake);
}

// Any byte below 0x20, or the byte 0x7F, counts, so a name containing a line break or a tab is
// caught.
bool hasControlCharacter(const std::string& name) {
    return std::any_of(name.begin(), name.end(), [](char ch) {
        const auto u = static_cast<unsigned char>(ch);
        return u < 0x20 || u == 0x7F;
    });
}

// The row count and the own account's row (0 when it has none).
struct Rows {
    std::int64_t count = 0;
    std::int64_t own = 0;
};

// A value of the file: its leading number as the file writes it, 0 when there is none.
double iniNumber(const foundations::classIniFile& ini, const std::string& key) {
    return foundations::LeadingNumber(ini.GetIniKey(kSection, key),
                                      foundations::NumberRules::kWritten);
}

// The "num" value is rounded and kept within 0..10000, so a missing or non-numeric count gives no
// rows. The first row whose username equals the account wins, and later duplicate rows are
// ignored.
Rows findOwnRow(const foundations::classIniFile& ini, const std::string& account) {
    Rows r;
    const double n = std::clamp(std::nearbyint(iniNumber(ini, "num")), 0.0, double{kMaxRows});
    r.count = static_cast<std::int64_t>(n);
    for (std::int64_t i = 1; i <= r.count; ++i) {
        if (ini.GetIniKey(kSection, "username" + std::to_string(i)) == account) {
            r.own = i;
            break;
        }
    }
    return r;
}

}  // namespace

std::string UserInfoFile() {
    return platform::joinPath(platform::programFolder(), "\\userinfo.ini");
}

// Zero, negative, NaN and infinite records give room 0. For example 327687 (5×65536+7) gives
// floor(5.0001…)=5, and then 5 mod 256 = 5.
int OwnRoomNumber(app::Client& c) {
    const double record = c.foundations.Detail[0].roomPlace;
    if (!(record > 0) || !std::isfinite(record))
        return 0;
    return static_cast<int>(std::fmod(std::floor(record / 65536.0), 256.0));
}

std::int32_t RoomMaxChip(int roomNumber, const std::vector<matches::RoomChipRec>& rows,
                         std::int16_t rowCount) {
    std::int32_t most = 0;
    // Element 0 is unused, so the rows looked at are limited both by rowCount and by the vector's
    // own size; a negative rowCount makes n below 1.
    const int n = std::min<int>(rowCount, static_cast<int>(rows.size()) - 1);
    if (roomNumber == 0 || n < 1)
        most = 99;
    for (int i = 1; i <= n; ++i) {
        // The id is read as the configuration file's other numbers are.
        if (matches::ConfigNumber(rows[static_cast<std::size_t>(i)].id) == roomNumber) {
            most = rows[static_cast<std::size_t>(i)].num;
            break;
        }
    }
    // The "other" row is searched only when no row matched or the matching row's num is below 1.
    // With rows "1"→99, "2"→499 and "other"→199, room 2 gives 499 and room 7 gives 199. Without an
    // "other" row, room 7 gives 0.
    if (most < 1) {
        for (int i = 1; i <= n; ++i) {
            if (rows[static_cast<std::size_t>(i)].id == "other") {
                most = rows[static_cast<std::size_t>(i)].num;
                break;
            }
        }
    }
    return most;
}

void GetMaxChip(app::Client& c) {
    c.economy.g_RoomMaxChip =
        RoomMaxChip(OwnRoomNumber(c), c.matches.RoomChip, c.matches.RoomChipNum);
}

void Txt_chip_Change(app::Client& c) {
    auto& f = c.MainForm();
    auto& e = c.economy;
    ui::TextBox& box = f.Txt_chip;
    const std::int32_t owned = std::max(0, GetMyItemNum(c, kCigarette));
    const std::string text = box.Text.get();
    // Each write runs the rule again at once; that run finishes the work.
    if (!text.empty() && WholeText(BoxValue(text)) != text) {
        box.setText(WholeText(BoxValue(text)));
        return;
    }
    const double v = BoxValue(text);
    if (v < 0) {
        box.setText("1");
        return;
    }
    // The maximum is worked out the first time it is needed; a 0 result is worked out again on
    // later calls, and effectiveMax treats it as 1.
    if (e.g_RoomMaxChip <= 0)
        GetMaxChip(c);
    if (v > effectiveMax(c)) {
        box.setText(WholeText(effectiveMax(c)));
        return;
    }
    // A stake equal to the count owned also opens the purchase panel, and the box is capped at the
    // count owned; with none owned the box becomes "0".
    if (v >= owned) {
        OpenPurchaseFromStake(c);
        writeBox(box, WholeText(owned));
    }
}

void Img_add_bt_Click(app::Client& c) {
    auto& e = c.economy;
    if (e.g_RoomMaxChip < 1)
        GetMaxChip(c);
    const double v = stakeValue(c);
    // A value already at the maximum still gets 1 added; the change rule then writes the maximum
    // back.
    if (v <= effectiveMax(c))
        writeBox(c.MainForm().Txt_chip, WholeText(v + 1));
}

void Img_reduce_bt_Click(app::Client& c) {
    const double v = stakeValue(c);
    // The box never goes below 1 through this button.
    if (v > 1)
        writeBox(c.MainForm().Txt_chip, WholeText(v - 1));
}

void Img_chip_bt_Click(app::Client& c) {
    auto& f = c.MainForm();
    auto& e = c.economy;
    if (e.g_RoomMaxChip < 1)
        GetMaxChip(c);
    const std::int32_t owned = GetMyItemNum(c, kCigarette);
    const double v = stakeValue(c);
    // The stake is sent only when it is positive, within the room maximum and no more than the
    // cigarettes owned; a non-numeric NaN value fails every test.
    if (!(v > 0 && v <= effectiveMax(c) && v <= owned))
        return;
    const std::int32_t stake = clampStake(v);
    Send93(c, 3, kCigarette, stake);
    f.Img_chip_bt.Enabled = false;
    foundations::LoadResGif(c, 776, "GIF", f.Img_chip_bt);
    // Tag "2" keeps the confirmed picture: the hover handler acts only on tag 0, and the bar's
    // restore acts only on tag 1.
    f.Img_chip_bt.Tag = "2";
    // Becomes the default that ApplyStake loads before later hands.
    SaveUserChip(c, static_cast<std::int16_t>(stake));
}

void ApplyStake(app::Client& c, bool force) {
    auto& f = c.MainForm();
    const std::int16_t saved = LoadUserChip(c);
    const std::int32_t owned = GetMyItemNum(c, kCigarette);
    const double old = std::nearbyint(stakeValue(c));
    // The box becomes "0" with no cigarettes, the saved default when the count owned covers it,
    // and otherwise "1". With a saved 5, owning 3 gives "1" and owning 10 gives "5".
    std::string text = "1";
    if (owned < 1)
        text = "0";
    else if (saved <= owned)
        text = std::to_string(saved);
    writeBox(f.Txt_chip, text);
    // The box is read again because writing it ran the change rule, which may have capped the
    // value. Nothing is sent for 0, and an unchanged value is sent only when force is set.
    const double v = stakeValue(c);
    if (v > 0 && (force || v != old))
        Send93(c, 3, kCigarette, clampStake(v));
}

std::int16_t LoadUserChip(app::Client& c) {
    const std::string path = UserInfoFile();
    if (!platform::fileExists(path, platform::FileOrigin::Own))
        return 1;
    foundations::classIniFile ini;
    ini.INIFileName(path);
    const Rows rows = findOwnRow(ini, cards::SeatAccount(c, 0));
    if (rows.own == 0)
        return 1;
    const double chip = std::nearbyint(iniNumber(ini, "chip" + std::to_string(rows.own)));
    // A missing or non-numeric chip value reads as 0 and so also gives the default of 1.
    if (chip < 1)
        return 1;
    return static_cast<std::int16_t>(std::min(chip, double{kMaxStake}));
}

void SaveUserChip(app::Client& c, std::int16_t chip) {
    const std::string& account = cards::SeatAccount(c, 0);
    if (hasControlCharacter(account))
        return;
    // A negative or zero chip is stored as 1.
    const std::string value = std::to_string(std::clamp<int>(chip, 1, kMaxStake));
    foundations::classIniFile ini;
    ini.INIFileName(UserInfoFile());
    const Rows rows = findOwnRow(ini, account);
    if (rows.own > 0) {
        ini.WriteIniKey(kSection, "chip" + std::to_string(rows.own), value);
        return;
    }
    // An unknown account is added as a new row: with num=3 it writes num=4, username4 and chip4.
    const std::string n = std::to_string(rows.count + 1);
    ini.WriteIniKey(kSection, "num", n);
    ini.WriteIniKey(kSection, "username" + n, account);
    ini.WriteIniKey(kSection, "chip" + n, value);
}

}  // namespace economy
