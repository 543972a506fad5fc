// Every hand of the table in the history file, so that the score board can show it again.
#include "result/history_file.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/client.h"
#include "foundations/ini_file.h"
#include "foundations/pictures.h"
#include "platform/files.h"
#include "result/result.h"
#include "result/score_sheet.h"

namespace result {

namespace {

constexpr int kSeats = 4;
constexpr int kLists = 8;
constexpr int kSheets = 4;

foundations::classIniFile historyFile() {
    foundations::classIniFile ini;
    ini.INIFileName(HistoryFilePath());
    return ini;
}

// The whole number a value holds, when it holds one.
std::optional<double> wholeNumber(const std::string& value) {
    const auto v = ParseNumber(value);
    if (!v)
        return std::nullopt;
    return RoundHalfEven(*v);
}

}  // namespace

std::string HistoryFilePath() {
    return platform::joinPath(platform::programFolder(), "\\info.qv");
}

std::string HandSection(int hand) {
    return "juNum:" + std::to_string(hand);
}

std::string NameKey(int seat) {
    return "name( " + std::to_string(seat) + " )";
}

std::string PicKey(int seat) {
    return "PicIndex( " + std::to_string(seat) + " )";
}

std::string CountKey(int list) {
    return "count( " + std::to_string(list) + " )";
}

std::string LineKey(int list, int line) {
    return CountKey(list) + "( " + std::to_string(line) + " )";
}

std::string ColourKey(int list) {
    return CountKey(list) + " ForeColor";
}

std::string HistoryValue(std::string_view text) {
    std::string out(text);
    std::replace_if(
        out.begin(), out.end(), [](char ch) { return ch == '\r' || ch == '\n' || ch == '\0'; },
        ' ');
    return out;
}

void SaveRoundRecord(app::Client& c, std::int32_t hand) {
    // The hand's keys in their order, written in one pass of the file.
    std::vector<std::pair<std::string, std::string>> keys;
    for (int i = 0; i < kSeats; ++i) {
        const table::RoundSeatRec& seat = c.table.RoundSeat[static_cast<std::size_t>(i)];
        keys.emplace_back(NameKey(i), HistoryValue(seat.name));
        keys.emplace_back(PicKey(i), HistoryValue(seat.pic));
    }
    ScoreForm& board = c.Score();
    for (int j = 0; j < kLists; ++j) {
        const ui::ListBox& list = board.State[j];
        keys.emplace_back(CountKey(j), std::to_string(list.ListCount()));
        for (int k = 0; k < list.ListCount(); ++k)
            keys.emplace_back(LineKey(j, k), HistoryValue(list.List(k)));
    }
    for (int j = 0; j < kSheets; ++j)
        keys.emplace_back(
            ColourKey(j),
            std::to_string(static_cast<std::int32_t>(board.State[j].ForeColor.get())));
    historyFile().WriteIniKeys(HandSection(hand), keys);
}

void LoadRoundRecord(app::Client& c, std::int32_t hand) {
    if (hand == 0)
        return;
    // The hand's keys from one reading of the file.
    const foundations::IniSection ini = historyFile().ReadIniSection(HandSection(hand));
    ScoreForm& board = c.Score();
    for (int i = 0; i < kSeats; ++i) {
        board.ID[i].Caption = ini.GetIniKey(NameKey(i));
        // An avatar number that is not one of the twenty leaves the picture as it is.
        const auto avatar = wholeNumber(ini.GetIniKey(PicKey(i)));
        if (avatar && *avatar >= 0 && *avatar <= 19)
            foundations::LoadPicIdGif(
                c, c.foundations.AvatarPicId[static_cast<std::size_t>(*avatar)], board.Tou[i]);
    }
    for (int j = 0; j < kLists; ++j) {
        // A count that is missing, no number or beyond any sheet ends the reload here.
        const auto count = wholeNumber(ini.GetIniKey(CountKey(j)));
        if (!count || *count < 0 || *count > kMaxHistoryLines)
            return;
        const int n = static_cast<int>(*count);
        ui::ListBox& list = board.State[j];
        while (list.ListCount() < n) list.AddItem(" ");
        while (list.ListCount() > n) list.RemoveItem(list.ListCount() - 1);
        for (int k = 0; k < n; ++k) {
            std::string line = ini.GetIniKey(LineKey(j, k));
            if (line.empty())
                line = " ";
            if (list.List(k) != line) {
                list.RemoveItem(k);
                list.AddItem(line, k);
            }
        }
    }
    for (int j = 0; j < kSheets; ++j) {
        const auto colour = wholeNumber(ini.GetIniKey(ColourKey(j)));
        if (colour && *colour >= 0 && *colour <= 16777215)
            board.State[j].ForeColor = static_cast<ui::Color>(*colour);
    }
}

}  // namespace result
