#include "script.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>

#include "deck.h"
#include "platform/gbk.h"
#include "script_words.h"

namespace peer {

namespace {

// Only the lower-case words yes, on, no and off are accepted; "Yes" or "1" is reported as wrong.
bool yesNo(const std::string& key, const std::string& text) {
    if (text == "yes" || text == "on")
        return true;
    if (text == "no" || text == "off")
        return false;
    failLine(key + "=" + text + ": yes or no is expected");
}

// A duration in milliseconds: digits, with or without "ms".
int millis(const std::string& key, std::string_view text) {
    // "500ms" and "500" both give 500. The text "ms" alone is not stripped and is read as a
    // number, so it fails. The upper bound 3,600,000 ms is one hour.
    if (text.size() > 2 && text.substr(text.size() - 2) == "ms")
        text.remove_suffix(2);
    return scriptNumber<int>(key, text, 0, 3'600'000);
}

// A face: 2..14, or J, Q, K, A.
int face(const std::string& key, const std::string& text) {
    // Letters are looked up first, so "Q" and "12" name the same face.
    static const std::map<std::string, int> kLetters = {{"J", 11}, {"Q", 12}, {"K", 13}, {"A", 14}};
    auto it = kLetters.find(text);
    if (it != kLetters.end())
        return it->second;
    return scriptNumber<int>(key, text, 2, 14);
}

// A seat: me, left, across, right (from the client's seat), or a seat flag 1, 2, 4, 8.
int seat(const std::string& key, const std::string& text, int mySeat) {
    // Relative names count seats after mySeat: me is 0 steps, left 1, across 2, right 3. Flags are
    // returned as written, so "8" gives 8.
    static const std::map<std::string, int> kPlaces = {
        {"me", 0}, {"left", 1}, {"across", 2}, {"right", 3}};
    auto it = kPlaces.find(text);
    if (it != kPlaces.end())
        return seatAfter(mySeat, it->second);
    if (text == "1" || text == "2" || text == "4" || text == "8")
        return text[0] - '0';
    failLine(key + "=" + text + ": me, left, across, right or a seat flag 1, 2, 4, 8 is expected");
}

int suit(const std::string& key, const std::string& text) {
    // A suit may be written by its name from suitName or by its number in decimal.
    for (int s : {kSpades, kHearts, kClubs, kDiamonds, kSmallJokers, kBigJokers})
        if (text == suitName(s) || text == std::to_string(s))
            return s;
    failLine(key + "=" + text +
             ": spades, hearts, clubs, diamonds, small-jokers or big-jokers is expected");
}

// Cards written as the log writes them, separated by commas: S2,H10,DA,LJ,BJ.
std::vector<CardValue> cardList(const std::string& key, const std::string& text) {
    // Each piece runs up to the next comma or the end. For "S2,H10" the pieces are "S2" and "H10",
    // and from = size+1 ends the loop. An empty text still yields one empty piece for
    // cardFromText.
    std::vector<CardValue> out;
    std::size_t from = 0;
    while (from <= text.size()) {
        const std::size_t comma = std::min(text.find(',', from), text.size());
        CardValue c = 0;
        if (!cardFromText(std::string_view(text).substr(from, comma - from), c))
            failLine(key + "=" + text + ": \"" + text.substr(from, comma - from) +
                     "\" is no card (cards are written S2, H10, CJ, DA, LJ, BJ)");
        out.push_back(c);
        from = comma + 1;
    }
    if (out.size() > kHandCards)
        failLine(key + "=" + text + ": more than 25 cards");
    return out;
}

bool isSeatFlag(int v) {
    return v == 1 || v == 2 || v == 4 || v == 8;
}

enum class TextRule { SingleByte, Any, DoubleByte };

// Checks that UTF-8 text fits a field of `maxBytes` in GBK under `rule`.
std::string checkedText(const std::string& key, const std::string& utf8, TextRule rule,
                        std::size_t maxBytes) {
    // The text is checked one code point at a time. U+FFFD marks text that is not UTF-8. A GBK
    // result of "?" for anything but '?' itself means the character has no GBK code. The sum of
    // GBK bytes must not exceed maxBytes, so sixteen Chinese characters (32 bytes) fill a 32-byte
    // name. The UTF-8 text is returned unchanged.
    std::size_t bytes = 0;
    for (char32_t cp : platform::toCodePoints(utf8)) {
        if (cp == 0xFFFD)
            failLine(key + ": the text is not UTF-8");
        if (cp < 0x20 || cp == 0x7F)
            failLine(key + ": control characters are not allowed");
        const std::string gbk = platform::toGbk(platform::encodeUtf8(cp));
        if (gbk == "?" && cp != '?')
            failLine(key + ": " + platform::encodeUtf8(cp) + " has no GBK code");
        if (rule == TextRule::SingleByte && (gbk.size() != 1 || cp == ' '))
            failLine(key + ": only single-byte characters without blanks are allowed");
        if (rule == TextRule::DoubleByte && gbk.size() != 2)
            failLine(key +
                     ": only double-byte characters are allowed (its field is read in pairs)");
        bytes += gbk.size();
    }
    if (bytes > maxBytes)
        failLine(key + ": the text takes " + std::to_string(bytes) + " bytes, its field " +
                 std::to_string(maxBytes));
    return utf8;
}

// The keys a me or player line may carry. Keys missing from a line leave the player's current
// values in place.
const std::set<std::string> kPlayerKeys = {"seat",  "account", "name",  "figure", "sex",    "area",
                                           "score", "member",  "coins", "level",  "logins", "drops",
                                           "wins",  "losses",  "tag",   "vip",    "ready"};

// Applies the key=values of a me or player line to `p`.
void applyPlayer(Player& p, const std::map<std::string, std::string>& kv, int mySeat) {
    // kv is a std::map, so keys are applied in sorted order. sexGiven lets an explicit sex= win
    // over the sex derived from figure= below.
    bool sexGiven = false;
    for (const auto& [key, value] : kv) {
        if (key == "seat") {
            p.seat = seat(key, value, mySeat);
        } else if (key == "account") {
            p.account = checkedText(key, value, TextRule::SingleByte, 16);
            if (p.account.empty())
                failLine("account: it may not be empty");
        } else if (key == "name") {
            p.name = checkedText(key, value, TextRule::Any, 32);
        } else if (key == "figure") {
            p.figure = checkedText(key, value, TextRule::SingleByte, 16);
        } else if (key == "sex") {
            sexGiven = true;
            if (value == "woman" || value == "0")
                p.sex = 0;
            else if (value == "man" || value == "1")
                p.sex = 1;
            else
                failLine("sex=" + value + ": woman or man is expected");
        } else if (key == "area") {
            p.area = checkedText(key, value, TextRule::DoubleByte, 8);
        } else if (key == "level") {
            p.level = checkedText(key, value, TextRule::DoubleByte, 16);
        } else if (key == "tag") {
            p.tag = checkedText(key, value, TextRule::DoubleByte, 24);
        } else if (key == "score" || key == "member" || key == "coins") {
            // Read as doubles by the client: kept within their exact range.
            auto v = scriptNumber<std::uint64_t>(key, value, 0, std::uint64_t{1} << 53);
            (key == "score" ? p.score : key == "member" ? p.member : p.coins) = v;
        } else if (key == "logins" || key == "drops" || key == "wins" || key == "losses") {
            auto v = scriptNumber<std::uint32_t>(key, value, 0, 0x7FFFFFFF);
            (key == "logins"  ? p.logins
             : key == "drops" ? p.drops
             : key == "wins"  ? p.wins
                              : p.losses) = v;
        } else if (key == "vip") {
            p.vip = scriptNumber<int>(key, value, 0, 255);
        } else if (key == "ready") {
            p.ready = yesNo(key, value);
        }
    }
    // The figure code names the sex ("m3", "w5") unless the line says otherwise.
    if (!sexGiven && kv.count("figure") != 0)
        p.sex = p.figure.empty() || p.figure[0] != 'w' ? 1 : 0;
}

Player standIn(int seat, const char* account, const char* name, const char* figure, int sex,
               const char* area, std::uint64_t coins, const char* level, const char* tag, int vip,
               std::uint32_t wins, std::uint32_t losses) {
    Player p;
    p.seat = seat;
    p.account = account;
    p.name = name;
    p.figure = figure;
    p.sex = sex;
    p.area = area;
    p.coins = coins;
    p.level = level;
    p.tag = tag;
    p.vip = vip;
    p.wins = wins;
    p.losses = losses;
    p.logins = wins + losses + 17;
    p.drops = losses / 40;
    p.score = wins * 10;
    return p;
}

// The stand-ins of a table whose client sits at `mySeat`, from its left.
std::vector<Player> standIns(int mySeat) {
    return {standIn(seatAfter(mySeat, 1), "zhou01", "小周", "m3", 1, "杭州", 35000, "第三级",
                    "熟手", 1, 120, 98),
            standIn(seatAfter(mySeat, 2), "mei02", "阿梅", "w5", 0, "成都", 82000, "第七级", "高手",
                    3, 410, 260),
            standIn(seatAfter(mySeat, 3), "chen03", "老陈", "m8", 1, "沈阳", 12000, "第一级",
                    "新手", 0, 15, 22)};
}

// Keys not given keep DealSetup's defaults. levels "2,A" gives 2 and 14. banker=none gives 0,
// which leaves the banker to the declarations. seed sets hasSeed so that checkSteps deals from it
// instead of the script's seed.
DealSetup readDeal(const std::map<std::string, std::string>& kv, int mySeat) {
    DealSetup d;
    for (const auto& [key, value] : kv) {
        if (key == "trump") {
            d.trump = face(key, value);
        } else if (key == "levels") {
            const auto comma = value.find(',');
            if (comma == std::string::npos)
                failLine("levels=" + value + ": two faces such as 2,A are expected");
            d.levels[0] = face(key, value.substr(0, comma));
            d.levels[1] = face(key, value.substr(comma + 1));
        } else if (key == "banker") {
            d.banker = value == "none" ? 0 : seat(key, value, mySeat);
        } else if (key == "seconds") {
            d.seconds = scriptNumber<int>(key, value, 0, 255);
        } else if (key == "state") {
            d.state = scriptNumber<int>(key, value, 0, 255);
        } else if (key == "target") {
            d.target = scriptNumber<int>(key, value, 0, 255);
        } else if (key == "key") {
            d.key = scriptNumber<std::uint32_t>(key, value, 0, 0xFFFFFFFF);
        } else if (key == "text") {
            d.text = checkedText(key, value, TextRule::Any, 21);
        } else if (key == "seed") {
            d.hasSeed = true;
            d.seed = scriptNumber<std::uint32_t>(key, value, 0, 0xFFFFFFFF);
        }
    }
    return d;
}

// ws[0] is the wait and must end in "ms" with at least one character before it; "500ms" gives 500.
// ws[1] names the step. keys() refuses any key the step does not list, and seatOf gives 0 for a
// key that is absent.
Step readStep(const std::vector<std::string>& ws, int mySeat) {
    Step s;
    if (ws[0].size() < 3 || ws[0].substr(ws[0].size() - 2) != "ms")
        failLine("\"" + ws[0] + "\": a step starts with its wait, such as 500ms");
    s.waitMs = millis("wait", ws[0]);
    if (ws.size() < 2)
        failLine("a step is missing after the wait");
    const std::string& name = ws[1];
    auto keys = [&](const std::set<std::string>& allowed) {
        return scriptKeyValues(ws, 2, allowed);
    };
    auto seatOf = [&](const std::map<std::string, std::string>& kv, const char* key) {
        auto it = kv.find(key);
        return it == kv.end() ? 0 : seat(key, it->second, mySeat);
    };
    if (name == "seat") {
        s.kind = StepKind::Seat;
        keys({});
    } else if (name == "ready") {
        s.kind = StepKind::Ready;
        s.seat = seatOf(keys({"seat"}), "seat");
        if (s.seat == mySeat)
            failLine("ready: the client says itself when it is ready");
    } else if (name == "await-ready") {
        s.kind = StepKind::AwaitReady;
        auto kv = keys({"timeout"});
        if (kv.count("timeout") != 0)
            s.timeoutMs = millis("timeout", kv["timeout"]);
    } else if (name == "await-declaration") {
        s.kind = StepKind::AwaitDeclaration;
        auto kv = keys({"timeout", "expect", "cards"});
        if (kv.count("timeout") != 0)
            s.timeoutMs = millis("timeout", kv["timeout"]);
        // expect=pass allows no cards=. A suit takes cards= as 1 or 2, or defaults to 2 for suits
        // at or above kSmallJokers and to 1 for the others. Without expect= the step may not carry
        // cards=.
        if (kv.count("expect") != 0) {
            if (kv["expect"] == "pass") {
                s.expect = kExpectPass;
                if (kv.count("cards") != 0)
                    failLine("await-declaration: cards= goes with a declaration, not a pass");
            } else {
                s.expect = suit("expect", kv["expect"]);
                s.expectCards = kv.count("cards") != 0
                                    ? scriptNumber<int>("cards", kv["cards"], 1, 2)
                                : s.expect >= kSmallJokers ? 2
                                                           : 1;
            }
        } else if (kv.count("cards") != 0) {
            failLine("await-declaration: cards= goes with expect=");
        }
    } else if (name == "kitty") {
        s.kind = StepKind::Kitty;
        auto kv = keys({"banker", "seconds"});
        if (kv.count("banker") != 0)
            s.banker = seatOf(kv, "banker");
        // The kitty's seconds default to 30; start-tricks below defaults to 15.
        s.seconds =
            kv.count("seconds") != 0 ? scriptNumber<int>("seconds", kv["seconds"], 0, 255) : 30;
    } else if (name == "await-bury" || name == "bury") {
        s.kind = name == "bury" ? StepKind::Bury : StepKind::AwaitBury;
        // await-bury may leave cards= out. checkSteps then fills in the cards the client is
        // expected to bury.
        auto kv = name == "bury" ? keys({"cards"}) : keys({"cards", "timeout"});
        if (kv.count("cards") != 0)
            s.listed = cardList("cards", kv["cards"]);
        if (kv.count("timeout") != 0)
            s.timeoutMs = millis("timeout", kv["timeout"]);
    } else if (name == "start-tricks") {
        s.kind = StepKind::StartTricks;
        auto kv = keys({"seconds"});
        s.seconds =
            kv.count("seconds") != 0 ? scriptNumber<int>("seconds", kv["seconds"], 0, 255) : 15;
    } else if (name == "play" || name == "await-play") {
        const bool client = name == "await-play";
        s.kind = client ? StepKind::AwaitPlay : StepKind::Play;
        // play needs both seat= and cards=. await-play may leave cards= out, and checkSteps then
        // takes the hand's hint as the expected play. forced= is only read when cards= was given.
        auto kv = client ? keys({"cards", "forced", "winner", "timeout"})
                         : keys({"seat", "cards", "forced", "winner"});
        if (!client) {
            if (kv.count("seat") == 0 || kv.count("cards") == 0)
                failLine("play: seat= and cards= are needed");
            s.seat = seatOf(kv, "seat");
            if (s.seat == mySeat)
                failLine("play: the client plays for itself (await-play waits for it)");
        }
        if (kv.count("cards") != 0)
            s.listed = cardList("cards", kv["cards"]);
        if (kv.count("forced") != 0) {
            if (s.listed.empty())
                failLine(name + ": forced= needs the cards thrown (cards=)");
            s.forced = cardList("forced", kv["forced"]);
        }
        if (kv.count("winner") != 0)
            s.winner = seatOf(kv, "winner");
        if (kv.count("timeout") != 0)
            s.timeoutMs = millis("timeout", kv["timeout"]);
    } else if (name == "result") {
        s.kind = StepKind::Result;
        auto kv = keys({"base", "mode", "state", "currency", "cap"});
        if (kv.count("base") != 0)
            s.result.base = scriptNumber<std::uint32_t>("base", kv["base"], 0, 0x7FFFFFFF);
        if (kv.count("mode") != 0)
            s.result.mode = scriptNumber<int>("mode", kv["mode"], 0, 255);
        if (kv.count("state") != 0)
            s.result.state = scriptNumber<int>("state", kv["state"], 0, 255);
        if (kv.count("currency") != 0)
            s.result.currency = scriptNumber<int>("currency", kv["currency"], 0, 255);
        if (kv.count("cap") != 0)
            s.result.cap = yesNo("cap", kv["cap"]);
    } else if (name == "continue") {
        s.kind = StepKind::Continue;
        auto kv = keys({"shuffle", "offer"});
        if (kv.count("shuffle") != 0)
            s.shuffle = yesNo("shuffle", kv["shuffle"]);
        if (kv.count("offer") != 0)
            s.offerSeat = yesNo("offer", kv["offer"]);
    } else if (name == "deal") {
        s.kind = StepKind::Deal;
        s.deal = readDeal(keys({"trump", "levels", "banker", "seconds", "state", "target", "key",
                                "text", "seed"}),
                          mySeat);
    } else if (name == "declare") {
        s.kind = StepKind::Declare;
        auto kv = keys({"seat", "cards", "suit", "kind", "offer", "banker"});
        if (kv.count("seat") == 0 || kv.count("suit") == 0)
            failLine("declare: seat= and suit= are needed");
        s.seat = seatOf(kv, "seat");
        if (s.seat == mySeat)
            failLine("declare: the client declares for itself (await-declaration waits for it)");
        s.suit = suit("suit", kv["suit"]);
        // kind10 takes 1..3 and defaults to the card count, so a two-card declaration without
        // kind= has kind 2.
        s.cards = kv.count("cards") != 0   ? scriptNumber<int>("cards", kv["cards"], 1, 2)
                  : s.suit >= kSmallJokers ? 2
                                           : 1;
        s.kind10 = kv.count("kind") != 0 ? scriptNumber<int>("kind", kv["kind"], 1, 3) : s.cards;
        if (kv.count("offer") != 0)
            s.offer = yesNo("offer", kv["offer"]);
        if (kv.count("banker") != 0)
            s.banker = seatOf(kv, "banker");
    } else if (name == "turn") {
        s.kind = StepKind::Turn;
        auto kv = keys({"seat"});
        if (kv.count("seat") == 0)
            failLine("turn: seat= is needed");
        s.seat = seatOf(kv, "seat");
    } else if (name == "say" || name == "phrase" || name == "emoticon") {
        s.kind = name == "say"      ? StepKind::Say
                 : name == "phrase" ? StepKind::Phrase
                                    : StepKind::Emoticon;
        auto kv = name == "say"      ? keys({"seat", "text", "to"})
                  : name == "phrase" ? keys({"seat", "number", "text", "to"})
                                     : keys({"seat", "number", "to"});
        if (kv.count("seat") == 0)
            failLine(name + ": seat= is needed");
        s.seat = seatOf(kv, "seat");
        if (s.seat == mySeat)
            failLine(name + ": the client chats for itself");
        if (s.kind != StepKind::Emoticon) {
            if (kv.count("text") == 0)
                failLine(name + ": text= is needed");
            s.text = checkedText("text", kv["text"], TextRule::Any, kChatTextBytes);
        }
        // Phrase numbers run 1..255 and emoticons 1..18. The value 0 stands for "not given" and is
        // refused for both, while say needs no number.
        if (s.kind == StepKind::Phrase)
            s.number =
                kv.count("number") != 0 ? scriptNumber<int>("number", kv["number"], 1, 255) : 0;
        if (s.kind == StepKind::Emoticon)
            s.number =
                kv.count("number") != 0 ? scriptNumber<int>("number", kv["number"], 1, 18) : 0;
        if (s.kind != StepKind::Say && s.number == 0)
            failLine(name + ": number= is needed");
        // A to= seat makes the line a whisper. The speaker may not whisper to itself.
        if (kv.count("to") != 0) {
            s.to = seatOf(kv, "to");
            if (s.to == s.seat)
                failLine(name + ": a player whispers to somebody else");
        }
    } else if (name == "no-declaration") {
        s.kind = StepKind::NoDeclaration;
        auto kv = keys({"banker"});
        if (kv.count("banker") != 0)
            s.banker = seatOf(kv, "banker");
    } else {
        failLine("unknown step \"" + name + "\"");
    }
    return s;
}

// Plays the steps on paper: every declaration of a stand-in is made with cards its seat
// holds in that deal, and, while the client has not been asked in between without saying
// what it will do, beats the one in force; the hand after the declarations is played with
// the script's cards, the client's expected ones included (its hint where the script names
// none), and each step's cards are kept with it.
void checkSteps(Script& script, ScriptError& error) {
    // The walk's state is reset at each deal: the dealt cards, the declaration in force
    // (declaring), the banker, whether the client was asked without expect= (clientAsked), and
    // whether this deal reaches a kitty (plansHand).
    const int me = script.me.seat;
    bool dealt = false, clientAsked = false, plansHand = false;
    DealtCards cards;
    DealSetup deal;
    Declaring declaring;
    Hand hand;
    int banker = 0;
    // Records the declaration in force. A banker given by the step wins. A negative one leaves the
    // banker alone unless the deal named none, in which case the declarer becomes the banker.
    auto accept = [&](const Declaration& d, int bankerGiven) {
        declaring = {d.seat, d.cards, d.suit, false};
        if (bankerGiven >= 0)
            banker = bankerGiven;
        else if (deal.banker == 0)
            banker = d.seat;
    };
    for (std::size_t i = 0; i < script.steps.size(); ++i) {
        Step& s = script.steps[i];
        // error.line points any failure at this step's line. It stays there when failLine ends the
        // walk, and is reset to 0 only after every step passed.
        error.line = s.line;
        const std::string name = stepName(s.kind);
        auto needDeal = [&] {
            if (!dealt)
                failLine(name + ": no deal comes before it");
        };
        auto check = [&](const std::string& why) {
            if (!why.empty())
                failLine(name + ": " + why);
        };
        switch (s.kind) {
            case StepKind::Deal:
                dealt = true;
                clientAsked = false;
                deal = s.deal;
                cards = dealCards(deal.hasSeed ? deal.seed : script.seed);
                declaring = {};
                banker = deal.banker;
                hand.deal(cards, deal.trump);
                plansHand = false;
                // Looks ahead to the next deal for a kitty step. A deal that reaches a kitty plays
                // a hand, so the trump must be known at each await-declaration.
                for (std::size_t j = i + 1;
                     j < script.steps.size() && script.steps[j].kind != StepKind::Deal; ++j)
                    plansHand = plansHand || script.steps[j].kind == StepKind::Kitty;
                s.plansHand = plansHand;
                break;
            case StepKind::Declare: {
                needDeal();
                Declaration d{s.seat, s.cards, s.suit};
                // The last argument is true until an await-declaration without expect=. After
                // that, the declaration in force on the client's side is unknown.
                std::string why = refuseDeclaration(declaring, d, cards.hands[seatIndex(s.seat)],
                                                    deal.trump, !clientAsked);
                if (!why.empty())
                    failLine("declare: " + why + " (hand " +
                             cardsText(cards.hands[seatIndex(s.seat)]) + ")");
                accept(d, s.banker);
                break;
            }
            case StepKind::AwaitDeclaration:
                needDeal();
                if (s.expect == kExpectAny) {
                    if (plansHand)
                        failLine(
                            "await-declaration: in a deal that plays a hand the trump must be "
                            "known: say what the client does (expect=)");
                    clientAsked = true;
                } else if (s.expect != kExpectPass) {
                    Declaration d{me, s.expectCards, s.expect};
                    std::string why = refuseDeclaration(declaring, d, cards.hands[seatIndex(me)],
                                                        deal.trump, !clientAsked);
                    if (!why.empty())
                        failLine("await-declaration: the client cannot declare so: " + why +
                                 " (hand " + cardsText(cards.hands[seatIndex(me)]) + ")");
                    accept(d, -1);
                }
                break;
            case StepKind::Turn:
                needDeal();
                break;
            case StepKind::NoDeclaration:
                needDeal();
                // The banker is the step's banker=, else the one already known, else the client.
                // declaring is replaced by a fixed entry whose suit is kBigJokers, and the kitty
                // passes that suit on.
                banker = s.banker >= 0 ? s.banker : banker != 0 ? banker : me;
                declaring = {0, 2, kBigJokers, true};
                break;
            case StepKind::Kitty:
                needDeal();
                if (s.banker >= 0)
                    banker = s.banker;
                // A banker of 0, from a deal without a banker and no declaration, has no seat flag
                // and is refused here.
                if (!isSeatFlag(banker))
                    failLine("kitty: no banker is known here: name it (banker=)");
                check(hand.takeKitty(banker, declaring.suit));
                break;
            case StepKind::AwaitBury:
            case StepKind::Bury: {
                if (hand.stage() != Hand::Stage::KittyTaken)
                    failLine(name + ": no kitty waits to be buried");
                const bool client = hand.banker() == me;
                if (client != (s.kind == StepKind::AwaitBury))
                    failLine(client ? "bury: the client is the banker (await-bury waits for it)"
                                    : "await-bury: the client is not the banker");
                s.want = !s.listed.empty() ? s.listed : client ? hand.lastEight() : hand.kitty();
                check(hand.bury(s.want, {}));
                break;
            }
            case StepKind::StartTricks:
                check(hand.startTricks());
                break;
            case StepKind::Play:
            case StepKind::AwaitPlay: {
                if (hand.stage() != Hand::Stage::Tricks)
                    check(hand.stage() == Hand::Stage::Over ? "the hand is over"
                                                            : "the tricks are not started");
                if (s.kind == StepKind::AwaitPlay) {
                    if (hand.next() != me)
                        failLine("await-play: it is seat " + std::to_string(hand.next()) +
                                 "'s turn, not the client's");
                    // The hint is stored with the step, so the expected play is known even when
                    // the script names no cards.
                    s.hint = hand.hint();
                    s.want = s.listed.empty() ? s.hint : s.listed;
                } else {
                    s.want = s.listed;
                }
                TablePlay played;
                // The play moves the paper hand on, so the turn and winner checks of later steps
                // see its result.
                check(hand.play(s.kind == StepKind::Play ? s.seat : me, s.want, s.forced, s.winner,
                                {}, played));
                break;
            }
            case StepKind::Say:
            case StepKind::Phrase:
                // A public line grows by the speaker's name and a prefix. The full GBK line must
                // still fit kChatTextBytes, though the text alone passed readStep.
                for (const Player& p : script.others)
                    if (p.seat == s.seat && chatText(p, s).size() > kChatTextBytes)
                        failLine(name + ": with the name in front the line takes " +
                                 std::to_string(chatText(p, s).size()) + " bytes, the text field " +
                                 std::to_string(kChatTextBytes));
                break;
            case StepKind::Result:
                // A result only comes after the last trick; otherwise the message names the trick
                // in play.
                if (hand.stage() != Hand::Stage::Over)
                    failLine("result: the hand is not over" +
                             (hand.stage() == Hand::Stage::Tricks
                                  ? " (trick " + std::to_string(hand.trick()) + " is being played)"
                                  : std::string()));
                break;
            default:
                break;
        }
    }
    error.line = 0;
}

}  // namespace

std::string chatText(const Player& from, const Step& step) {
    const std::string& name = from.name.empty() ? from.account : from.name;
    return platform::toGbk(step.to != 0 ? step.text : name + "说道： " + step.text);
}

// Gives the spelling readStep accepts for each kind, for use in messages. A kind not listed gives
// an empty name.
const char* stepName(StepKind kind) {
    switch (kind) {
        case StepKind::Seat:
            return "seat";
        case StepKind::Ready:
            return "ready";
        case StepKind::AwaitReady:
            return "await-ready";
        case StepKind::Deal:
            return "deal";
        case StepKind::Declare:
            return "declare";
        case StepKind::Turn:
            return "turn";
        case StepKind::AwaitDeclaration:
            return "await-declaration";
        case StepKind::NoDeclaration:
            return "no-declaration";
        case StepKind::Kitty:
            return "kitty";
        case StepKind::AwaitBury:
            return "await-bury";
        case StepKind::Bury:
            return "bury";
        case StepKind::StartTricks:
            return "start-tricks";
        case StepKind::Play:
            return "play";
        case StepKind::AwaitPlay:
            return "await-play";
        case StepKind::Result:
            return "result";
        case StepKind::Continue:
            return "continue";
        case StepKind::Say:
            return "say";
        case StepKind::Phrase:
            return "phrase";
        case StepKind::Emoticon:
            return "emoticon";
    }
    return "";
}

Script defaultScript() {
    Script s;
    s.me.seat = 1;
    s.me.figure = "m1";
    s.me.area = "北京";
    s.me.coins = 20000;
    s.me.level = "第一级";
    s.me.tag = "新手";
    s.others = standIns(s.me.seat);
    return s;
}

bool parseScript(std::string_view text, Script& out, ScriptError& error) {
    // The work happens on a local copy, so a failed parse leaves the caller's Script as it was.
    Script script = defaultScript();
    bool meSeen = false, playerSeen = false;
    std::set<int> playerSeats;
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    const bool read =
        readScriptLines(text, error, [&](int lineNo, const std::vector<std::string>& ws) {
            const std::string& head = ws[0];
            // A step line starts with its wait, a digit. Once a step is read no settings line may
            // follow, so me and player lines always come before the steps that resolve seats
            // against me.seat.
            const bool isStep = head[0] >= '0' && head[0] <= '9';
            if (!isStep && !script.steps.empty())
                failLine("\"" + head + "\": settings come before the steps");
            if (isStep) {
                Step s = readStep(ws, script.me.seat);
                s.line = lineNo;
                script.steps.push_back(std::move(s));
            } else if (head == "seed") {
                if (ws.size() != 2)
                    failLine("seed: one number is expected");
                script.seed = scriptNumber<std::uint32_t>("seed", ws[1], 0, 0xFFFFFFFF);
            } else if (head == "me") {
                if (meSeen)
                    failLine("me: given twice");
                if (playerSeen)
                    failLine("me: the me line comes before the player lines");
                meSeen = true;
                auto kv = scriptKeyValues(ws, 1, kPlayerKeys);
                if (kv.count("account") != 0)
                    failLine("me: the client's account comes from its login");
                // The client's seat must be a flag, because relative names would be read from a
                // seat that is not yet known.
                if (kv.count("seat") != 0 && kv["seat"] != "1" && kv["seat"] != "2" &&
                    kv["seat"] != "4" && kv["seat"] != "8")
                    failLine("me: seat=" + kv["seat"] + ": a seat flag 1, 2, 4 or 8 is expected");
                applyPlayer(script.me, kv, script.me.seat);
                script.others = standIns(script.me.seat);
            } else if (head == "player") {
                playerSeen = true;
                auto kv = scriptKeyValues(ws, 1, kPlayerKeys);
                if (kv.count("seat") == 0)
                    failLine("player: seat= is needed");
                const int at = seat("seat", kv["seat"], script.me.seat);
                if (at == script.me.seat)
                    failLine("player: seat " + kv["seat"] + " is the client's");
                if (!playerSeats.insert(at).second)
                    failLine("player: seat " + kv["seat"] + " given twice");
                // A player line changes the built-in stand-in of its seat.
                for (Player& p : script.others)
                    if (p.seat == at)
                        applyPlayer(p, kv, script.me.seat);
            } else if (head == "room") {
                auto kv = scriptKeyValues(ws, 1, {"wealth", "dice", "cap", "props", "number"});
                for (const auto& [key, value] : kv) {
                    if (key == "wealth") {
                        // Signed on the wire, and a negative one makes the client fail: only
                        // 0 and above are sent.
                        script.room.wealth = scriptNumber<std::int32_t>(key, value, 0, 0x7FFFFFFF);
                    } else if (key == "number") {
                        script.room.number = scriptNumber<int>(key, value, 0, 255);
                    } else {
                        (key == "dice"  ? script.room.dice
                         : key == "cap" ? script.room.cap
                                        : script.room.props) = yesNo(key, value);
                    }
                }
            } else {
                failLine("unknown line \"" + head + "\"");
            }
        });
    if (!read)
        return false;
    try {
        error.line = 0;
        std::set<std::string> accounts;
        for (const Player& p : script.others)
            if (!accounts.insert(p.account).second)
                failLine("two stand-ins share the account " + p.account);
        checkSteps(script, error);
    } catch (const ScriptLineError& e) {
        // The message is taken from the failure; error.line keeps the step line checkSteps was on.
        error.message = e.message;
        return false;
    }
    // Success leaves no line or message in error.
    error = {};
    out = std::move(script);
    return true;
}

bool loadScriptFile(const std::string& path, Script& out, ScriptError& error) {
    // The file's text is parsed only when reading it succeeded; otherwise error already holds the
    // reason from readScriptFile.
    const std::optional<std::string> text = readScriptFile(path, "script", error);
    return text && parseScript(*text, out, error);
}

}  // namespace peer
