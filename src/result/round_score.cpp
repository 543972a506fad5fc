// The end of a hand: the score sheet of each seat on the score board, the hero list, coins and
// levels on the table, the kitty face up, the result sound, the ready countdown and the hand
// kept in the history file.
#include <algorithm>
#include <vector>

#include "app/client.h"
#include "cards/countdowns.h"
#include "cards/seats.h"
#include "economy/prizes.h"
#include "economy/props.h"
#include "foundations/helpers.h"
#include "foundations/pictures.h"
#include "media/effects.h"
#include "media/sound.h"
#include "platform/files.h"
#include "protocol/link_queries.h"
#include "result/hand_result.h"
#include "result/result.h"
#include "result/score_sheet.h"

namespace result {

namespace {

constexpr int kFirstPauseMs = 1500;
constexpr int kKittyPauseMs = 1000;
constexpr std::int16_t kReadySeconds = 15;
// Results that may wait behind the one being shown.
constexpr std::size_t kMostWaitingResults = 4;

constexpr const char* kContinueText = "请点击【继续】按钮继续游戏！";
constexpr const char* kStartSoonText = "游戏将在15秒内开始";
// The ready button's continue picture among the toolbar pictures.
constexpr std::size_t kContinuePicture = 6;

SheetContext sheetContext(const app::Client& c) {
    SheetContext ctx;
    for (std::size_t s = 0; s < 4; ++s) {
        ctx.coins[s] = c.foundations.Detail[s].coin;
        ctx.propText[s] = c.economy.PropScoreText[s];
        ctx.propChip[s] = c.economy.PropChipScore[s];
    }
    ctx.ownSeatFlag = cards::OwnSeatFlag(c);
    ctx.dealText = c.table.g_DealText;
    ctx.wealthOdds = c.table.g_WealthOdds;
    ctx.wealthRate = c.table.g_WealthRate;
    return ctx;
}

// The plug-in's score data is used up by the sheet of every seat that had a text.
void consumePropScores(app::Client& c, const ScoreSheet& sheet) {
    for (std::size_t s = 0; s < 4; ++s)
        if (sheet.hadPropText[s])
            economy::UsePropScore(c, s);
}

void fillScoreBoard(app::Client& c, const ScoreSheet& sheet) {
    ScoreForm& board = c.Score();
    for (int i = 0; i < 8; ++i) {
        ui::ListBox& list = board.State[i];
        list.ForeColor = i < 4 ? sheet.colours[static_cast<std::size_t>(i)] : kBlack;
        for (const std::string& line : sheet.lists[static_cast<std::size_t>(i)]) list.AddItem(line);
    }
}

// What one record brings its player: the hero list's entry and total, hands won and lost, coins,
// the level and cash captions.
void countRecord(app::Client& c, const RecordOutcome& rec, std::uint8_t currency) {
    const auto s = static_cast<std::size_t>(rec.seat);
    HeroForm& hero = c.Hero();
    hero.Grade[rec.seat].AddItem(HeroEntry(rec.result, rec.finalAmount));
    double& total = c.result.g_TotalScore[s];
    total += rec.result == 1 ? rec.finalAmount : -rec.finalAmount;
    hero.sunScore[rec.seat].Caption = AmountText(total);

    foundations::DetailRec& d = c.foundations.Detail[s];
    if (rec.result == 1)
        ++d.wins;
    else if (rec.result == 0)
        ++d.losses;
    d.coin = rec.coinAfter;

    auto& form = c.MainForm();
    const std::string level = LevelName(rec.level);
    if (!level.empty())
        if (ui::Label* caption = form.Level.get(rec.seat))
            caption->Caption = level;
    if (ui::Label* cash = form.Cash.get(rec.seat))
        cash->Caption = AmountText(d.coin) + (currency == 1 ? "金币" : "金条");
}

// The cards each seat showed in its row go.
void clearPlayedCards(app::Client& c) {
    auto& form = c.MainForm();
    const auto& played = c.cards.PlayedSlot;
    for (int s = 0; s < 4; ++s) {
        const auto& row = played[static_cast<std::size_t>(s)];
        const int count = std::clamp<int>(row[27], 0, 27);
        for (int j = 0; j < count; ++j) {
            const int v = row[static_cast<std::size_t>(j)];
            if (v < 0 || v > 24)
                continue;
            if (ui::Image* card = form.cardImage(s).get(v))
                card->Visible = false;
        }
    }
}

// The kitty, face up in the middle of the table. Places without a card stay hidden.
void showKitty(app::Client& c, const HandResult& hand) {
    auto& form = c.MainForm();
    auto& kitty = form.imgDiPai;
    const bool full = c.foundations.g_ScaleX == 1.0;
    ui::Image& first = kitty[0];
    const double f = full ? 0.25 : 0.18;
    first.Left = (full ? 402 : 390) * c.foundations.g_ScaleX;
    first.Top = (full ? 310 : 300) * c.foundations.g_ScaleY;
    for (int j = 1; j < kKittyCards; ++j) {
        if (ui::Image* card = kitty.get(j)) {
            card->Left = first.Left + j * f * first.Width;
            card->Top = first.Top;
        }
    }
    for (int j = 0; j < kKittyCards; ++j) {
        ui::Image* card = kitty.get(j);
        if (!card)
            continue;
        const auto jj = static_cast<std::size_t>(j);
        const int code = KittyPictureCode(hand.kittyFace[jj], hand.kittySuit[jj]);
        if (code == 0) {
            card->Visible = false;
            continue;
        }
        foundations::LoadGifImage(c, code, *card);
        card->Visible = true;
        form.Pic1.bringToFront(*card);
    }
}

// Names and avatars of the players on the board, as they sat down.
void refreshBoardSeats(app::Client& c) {
    ScoreForm& board = c.Score();
    if (board.Visible)
        board.Hide();
    for (int i = 0; i < 4; ++i) {
        const table::RoundSeatRec& seat = c.table.RoundSeat[static_cast<std::size_t>(i)];
        board.ID[i].Caption = seat.name;
        if (seat.pic.empty())
            continue;
        // An avatar number that is not one of the twenty leaves the picture as it is.
        const auto n = ParseNumber(seat.pic);
        if (!n)
            continue;
        const double avatar = RoundHalfEven(*n);
        if (avatar >= 0 && avatar <= 19)
            foundations::LoadPicIdGif(
                c, c.foundations.AvatarPicId[static_cast<std::size_t>(avatar)], board.Tou[i]);
    }
}

void startReadyCountdown(app::Client& c) {
    auto& form = c.MainForm();
    const int seconds = c.table.g_bBossKey ? 1 : kReadySeconds;
    cards::StartReadyCountdown(c, seconds);
    economy::HideJadeTask(c);
    form.Number.Caption = std::to_string(seconds);
    form.Number.ForeColor = kGreen;
    form.Number.Visible = true;
    form.Time_Img.Visible = true;
    form.Pic1.bringToFront(form.Time_Img);
    form.Pic1.bringToFront(form.Number);
}

// The plug-in's display of the result is over, or the plug-in goes when a leave waited for it.
void endPropResult(app::Client& c) {
    economy::State& e = c.economy;
    if (e.g_bPropExitPending) {
        if (e.g_PropState > 0)
            economy::ExitProp(c, 0);
    } else {
        e.g_PropResultState = 2;
    }
}

// Shows one result. Returns false when the table was left during its waits: the rest of the
// result is dropped then.
bool showResult(app::Client& c, const HandResult& hand) {
    const std::uint32_t leaves = protocol::LeaveCount(c);
    auto stillAtTable = [&] { return protocol::LeaveCount(c) == leaves; };
    {
        ScoreForm& board = c.Score();
        for (int i = 0; i < 4; ++i) board.ID[i].ForeColor = kBlack;
    }
    c.cards.g_DealCount = 0;
    auto& form = c.MainForm();
    form.imgKanDiPai.Visible = false;
    form.imgKanDiPai.Enabled = false;
    c.result.g_HandBaseCoins = hand.baseCoins;
    c.table.g_LevelState = hand.levelState;
    c.table.g_bNotYetLevel = true;

    const ScoreSheet sheet = BuildScoreSheet(hand, sheetContext(c));
    consumePropScores(c, sheet);
    fillScoreBoard(c, sheet);
    for (const RecordOutcome& rec : sheet.records) countRecord(c, rec, hand.currency);

    {
        ScoreForm& board = c.Score();
        for (int seat : {sheet.bankerSeat, sheet.partnerSeat}) {
            board.ID[seat].ForeColor = kRed;
            board.State[4 + seat].ForeColor = kRed;
        }
    }
    auto& t = c.table;
    ++t.g_JuNum;
    c.Hero().Num.AddItem(foundations::PadSpaces(std::to_string(t.g_JuNum), 12));

    foundations::WaitMs(c, kFirstPauseMs);
    if (!stillAtTable())
        return false;
    c.MainForm().Img_fan.Visible = false;
    clearPlayedCards(c);
    showKitty(c, hand);
    foundations::WaitMs(c, kKittyPauseMs);
    if (!stillAtTable())
        return false;

    if (!t.g_bBossKey) {
        refreshBoardSeats(c);
        ScoreForm& board = c.Score();
        if (board.Visible)
            board.Hide();
        if (c.MainForm().windowState != ui::WindowState::Minimized) {
            foundations::WaitMs(c, 1);
            if (!stillAtTable())
                return false;
            // Centred over the table; the prize check shows it a little later.
            foundations::CentreOverTable(c, c.Score());
            economy::StartJadeTimer(c);
        }
    }

    media::PlaySoundFile(c,
                         platform::joinPath(platform::programFolder(),
                                            sheet.ownSeatWon ? "\\..\\common\\pk\\sys121.wav"
                                                             : "\\..\\common\\pk\\sys150.wav"),
                         media::kFullWavVolume);

    auto& main = c.MainForm();
    main.Sysmsg[0].Clear();
    main.Sysmsg[0].AddItem(kContinueText);
    t.AnNiuState[2] = 0;
    // The button the prompt names reads 继续 from the first hand on, as its hover and its press
    // show it.
    if (ui::Image* button = main.AnNiu.get(2))
        foundations::LoadPicIdGif(c, c.foundations.ButtonPicId[kContinuePicture], *button);
    t.g_bPlaying = false;
    t.g_bReady = false;
    main.Sysmsg[1].Clear();
    main.Sysmsg[1].AddItem(kStartSoonText);
    economy::HideJadeTask(c);
    if (!t.g_bSpectator)
        startReadyCountdown(c);
    c.result.g_bResultShowing = false;
    SaveRoundRecord(c, t.g_JuNum);
    endPropResult(c);
    return true;
}

}  // namespace

void ShowRoundScore(app::Client& c, const HandResult& hand) {
    State& r = c.result;
    if (r.roundScoreRunning) {
        // Shown once the result on its way is done; a flood keeps only the first few.
        if (r.waitingResults.size() < kMostWaitingResults)
            r.waitingResults.push_back({protocol::LeaveCount(c), hand});
        return;
    }
    r.roundScoreRunning = true;
    HandResult next = hand;
    for (;;) {
        if (!showResult(c, next)) {
            // Left the table: nothing more of this result is shown, and nothing waits for it.
            r.g_bResultShowing = false;
            endPropResult(c);
        }
        // Results of a table that was left are not shown.
        const std::uint32_t table = protocol::LeaveCount(c);
        std::erase_if(r.waitingResults,
                      [&](const State::WaitingResult& w) { return w.table != table; });
        if (r.waitingResults.empty())
            break;
        next = r.waitingResults.front().hand;
        r.waitingResults.erase(r.waitingResults.begin());
        r.g_bResultShowing = true;
        ClearScoreBoard(c);
    }
    r.roundScoreRunning = false;
}

bool ResultShowing(const app::Client& c) {
    return c.result.g_bResultShowing;
}

void EndResultShowing(app::Client& c) {
    c.result.g_bResultShowing = false;
}

void DropContinuePrompt(app::Client& c) {
    ui::ListBox& line = c.MainForm().Sysmsg[0];
    if (line.ListCount() == 1 && line.List(0) == kContinueText)
        line.Clear();
}

void ShowHeldResult(app::Client& c) {
    // A copy: the result shown may be replaced by one that comes during its waits.
    const HandResult held = c.result.ResultMsg;
    ShowRoundScore(c, held);
}

}  // namespace result
