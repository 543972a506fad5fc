/*
 * Builds the fixed-size frames the table sends the client and turns sent frames into log lines.
 * Each builder starts from a zeroed frame holding the command in byte 3 (byte 2 stays zero) and
 * the echo in bytes 260..261. It then writes fields at fixed offsets: numbers little-endian unless
 * noted, text converted to GBK. describeSent reads the same offsets back, so a field moved in a
 * builder must move there too. levelNumber parses the level captions that seated frames carry.
 */
#include "table_frames.h"

#include <algorithm>
#include <cstdio>

#include "foundations/commands.h"
#include "platform/gbk.h"

namespace peer {

namespace cmd = foundations::cmd;

namespace {

TableFrame blank(std::uint8_t command, Echo echo) {
    TableFrame f{};
    f[3] = command;
    f[260] = echo[0];
    f[261] = echo[1];
    return f;
}

// Bytes into [at, at + size); the script reader has checked that they fit.
void putBytes(TableFrame& f, std::size_t at, std::size_t size, const std::string& bytes) {
    // Stops at `size`, so a longer value is cut. A shorter value leaves the zeroed rest as
    // padding, and a value that fills the field gets no terminating zero.
    for (std::size_t i = 0; i < bytes.size() && i < size; ++i)
        f[at + i] = static_cast<std::uint8_t>(bytes[i]);
}

void putText(TableFrame& f, std::size_t at, std::size_t size, const std::string& utf8) {
    // The field's size limits the converted GBK bytes, not the UTF-8 characters.
    putBytes(f, at, size, platform::toGbk(utf8));
}

void putLe(TableFrame& f, std::size_t at, std::size_t width, std::uint64_t v) {
    // Least significant byte first: width 4 and 0x01020304 give 04 03 02 01.
    for (std::size_t i = 0; i < width; ++i) f[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint64_t le(const std::uint8_t* f, std::size_t at, std::size_t width) {
    std::uint64_t v = 0;
    // Reads from the last byte down, so the first byte ends up least significant, the inverse of
    // putLe.
    for (std::size_t i = width; i-- > 0;) v = v << 8 | f[at + i];
    return v;
}

std::string bytesField(const std::uint8_t* f, std::size_t at, std::size_t size) {
    std::string out;
    // Stops at the first zero byte or after `size` bytes, whichever comes first.
    for (std::size_t i = at; i < at + size && f[i] != 0; ++i) out += static_cast<char>(f[i]);
    return out;
}

void putBe(TableFrame& f, std::size_t at, std::size_t width, std::uint64_t v) {
    // Most significant byte first: width 2 and 0x1234 give 12 34.
    for (std::size_t i = 0; i < width; ++i)
        f[at + i] = static_cast<std::uint8_t>(v >> (8 * (width - 1 - i)));
}

void putFaceSuit(TableFrame& f, int& pos, CardValue c) {
    // Advances `pos` by two: face byte, then suit byte.
    f[static_cast<std::size_t>(pos++)] = static_cast<std::uint8_t>(rules::pm(c));
    f[static_cast<std::size_t>(pos++)] = static_cast<std::uint8_t>(rules::hs(c));
}

// The card list of command 6 from the play's command 7: the same count, type, suit, trumps and
// make-up, and the cards in the same order as (face, suit) pairs, in groups (kind, cards, a
// spare byte) where the command 7 has groups.
void putPlayCards(TableFrame& f, const rules::Frame& encoded, const std::vector<CardValue>& cards) {
    // Bytes 17..21 are copied from the encoded play unchanged; only the card list from byte 22 is
    // laid out anew. When the play list cannot be read, nothing further is written.
    for (std::size_t i = 17; i <= 21; ++i) f[i] = encoded[i];
    PlayList list;
    if (!readPlayList(encoded.data(), list))
        return;
    // Kind 0 writes bare (face, suit) pairs. Other kinds wrap their cards in a kind byte, plus a
    // count of size/2 for kind 4, and a trailing zero. A kind 4 group of four cards takes 1+1+8+1
    // = 11 bytes.
    int pos = 22;
    std::size_t k = 0;
    for (std::size_t g = 0; g < list.kinds.size(); ++g) {
        const int kind = list.kinds[g];
        const std::size_t size = list.at[g].size();
        if (kind != 0) {
            f[static_cast<std::size_t>(pos++)] = static_cast<std::uint8_t>(kind);
            if (kind == 4)
                f[static_cast<std::size_t>(pos++)] = static_cast<std::uint8_t>(size / 2);
        }
        // Group sizes come from the encoded list and card values from `cards`, taken in order
        // across the groups. Writing stops when `cards` runs out.
        for (std::size_t i = 0; i < size && k < cards.size(); ++i) putFaceSuit(f, pos, cards[k++]);
        if (kind != 0)
            f[static_cast<std::size_t>(pos++)] = 0;
    }
}

// The cards of a command 6 list from `at`: (face, suit) pairs, or groups.
std::vector<CardValue> trickCards(const std::uint8_t* f, int at, int count, bool groups) {
    std::vector<CardValue> out;
    auto card = [&](int pos) { return rules::makeCard(f[pos], f[pos + 1], 0); };
    if (!groups) {
        // Bare lists take `count` pairs from `at`, stopping before byte 260, where the echo
        // starts.
        for (int i = 0; i < count && at + 2 * i + 1 < 260; ++i) out.push_back(card(at + 2 * i));
        return out;
    }
    int pos = at;
    while (static_cast<int>(out.size()) < count && pos + 3 < 260) {
        const int kind = f[pos];
        // Group sizes mirror putPlayCards: kind 1 is one card, kind 2 two, kind 4 twice its count
        // byte. Any other kind ends the read.
        const int size = kind == 1 ? 1 : kind == 2 ? 2 : kind == 4 ? 2 * f[pos + 1] : 0;
        const int first = kind == 4 ? pos + 2 : pos + 1;
        // A group that would reach byte 260 ends the list early. Otherwise the next group starts
        // after this one's spare byte.
        if (size == 0 || first + 2 * size >= 260)
            break;
        for (int i = 0; i < size; ++i) out.push_back(card(first + 2 * i));
        pos = first + 2 * size + 1;
    }
    return out;
}

std::string faceText(int face) {
    static const char* const kFaces[] = {"J", "Q", "K", "A"};
    // Faces 11..14 print as J, Q, K and A; any other number prints as its digits.
    return face >= 11 && face <= 14 ? kFaces[face - 11] : std::to_string(face);
}

}  // namespace

std::string printableBytes(const std::string& bytes) {
    std::string out;
    for (unsigned char ch : bytes) {
        // Printable ASCII other than space passes through. Space, control bytes and high bytes
        // become \xNN, so GBK text shows as escapes.
        if (ch > 0x20 && ch < 0x7F) {
            out += static_cast<char>(ch);
        } else {
            char esc[5];
            std::snprintf(esc, sizeof esc, "\\x%02x", ch);
            out += esc;
        }
    }
    return out;
}

TableFrame seatedFrame(const Player& p, int clientSeat, const Room& room, Echo echo) {
    TableFrame f = blank(cmd::SitDown, echo);
    // Only the low four bits of the client's seat flag are kept; byte 226 does the same for the
    // seated player.
    f[6] = static_cast<std::uint8_t>(clientSeat & 15);
    // Without a name, the raw account bytes fill the name field, unconverted.
    if (p.name.empty())
        putBytes(f, 16, 32, p.account);
    else
        putText(f, 16, 32, p.name);
    putBytes(f, 48, 16, p.figure);
    f[64] = static_cast<std::uint8_t>(p.sex);
    putText(f, 72, 8, p.area);
    putLe(f, 80, 8, p.score);
    putLe(f, 88, 8, p.member);
    putLe(f, 96, 8, p.coins);
    putText(f, 112, 16, p.level);
    // The record's room place carries the room number in its third byte.
    putLe(f, 144, 8, static_cast<std::uint64_t>(room.number) << 16);
    putLe(f, 152, 4, p.logins);
    putLe(f, 156, 4, p.drops);
    putLe(f, 160, 4, p.wins);
    putLe(f, 164, 4, p.losses);
    putBytes(f, 168, 16, p.account);
    putText(f, 184, 24, p.tag);
    f[208] = p.ready ? 1 : 0;
    f[209] = static_cast<std::uint8_t>(p.vip);
    // The last record field's lowest byte is the seated player's seat flag.
    f[226] = static_cast<std::uint8_t>(p.seat & 15);
    // Wealth is written as its low 32 bits.
    putLe(f, 234, 4, static_cast<std::uint32_t>(room.wealth));
    f[238] = room.dice ? 1 : 0;
    f[240] = room.cap ? 1 : 0;
    // Byte 255 is set when the room has no props, unlike the other flags, which are set when the
    // feature is on.
    f[255] = room.props ? 0 : 1;
    return f;
}

TableFrame readyFrame(const std::string& account, Echo echo) {
    TableFrame f = blank(cmd::PlayerReady, echo);
    f[15] = 1;
    putBytes(f, 16, 16, account);
    return f;
}

TableFrame dealFrame(const DealSetup& deal, const std::vector<CardValue>& hand, Echo echo) {
    TableFrame f = blank(cmd::Deal, echo);
    // At most 33 cards fit: 4 bytes each from byte 16 ends at byte 148. Byte 8 gives the count
    // written.
    const std::size_t n = hand.size() < 33 ? hand.size() : 33;
    f[8] = static_cast<std::uint8_t>(n);
    f[9] = static_cast<std::uint8_t>(deal.seconds);
    f[10] = static_cast<std::uint8_t>(deal.levels[0]);
    f[11] = static_cast<std::uint8_t>(deal.levels[1]);
    f[12] = static_cast<std::uint8_t>(deal.trump);
    f[13] = static_cast<std::uint8_t>(deal.banker);
    f[14] = static_cast<std::uint8_t>(deal.state);
    f[15] = static_cast<std::uint8_t>(deal.target);
    for (std::size_t i = 0; i < n; ++i) putLe(f, 16 + 4 * i, 4, hand[i]);
    putText(f, 235, 21, deal.text);
    // The key goes after the echo, in bytes 268..271.
    putLe(f, 268, 4, deal.key);
    return f;
}

TableFrame declarationFrame(int cards, int face, int kind, int suit, int banker, int declarer,
                            bool offer, Echo echo) {
    TableFrame f = blank(cmd::DeclareTrump, echo);
    f[8] = static_cast<std::uint8_t>(cards);
    f[9] = static_cast<std::uint8_t>(face);
    f[10] = static_cast<std::uint8_t>(kind);
    f[12] = static_cast<std::uint8_t>(suit);
    f[13] = static_cast<std::uint8_t>(banker);
    f[14] = static_cast<std::uint8_t>(declarer);
    // Byte 15 is 0 for an offer and 9 otherwise; describeSent logs 9 as offer=no.
    f[15] = offer ? 0 : 9;
    return f;
}

TableFrame turnFrame(int seat, int suit, int banker, Echo echo) {
    TableFrame f = blank(cmd::DeclareTrump, echo);
    // Byte 8 set to 4 marks a turn rather than a declaration, and describeSent tells the two apart
    // by it.
    f[8] = 4;
    f[9] = static_cast<std::uint8_t>(seat);
    f[12] = static_cast<std::uint8_t>(suit);
    f[13] = static_cast<std::uint8_t>(banker);
    return f;
}

TableFrame noDeclarationFrame(int trumpRank, int banker, Echo echo) {
    TableFrame f = blank(cmd::DeclareTrump, echo);
    // Byte 12 set to kBigJokers together with byte 14 set to 10 is what describeSent logs as
    // nobody declared.
    f[8] = 2;
    f[9] = static_cast<std::uint8_t>(trumpRank);
    f[10] = 2;
    f[12] = kBigJokers;
    f[13] = static_cast<std::uint8_t>(banker);
    f[14] = 10;
    return f;
}

TableFrame kittyFrame(int banker, int seconds, const std::vector<CardValue>& kitty, Echo echo) {
    TableFrame f = blank(cmd::TakeKitty, echo);
    f[6] = static_cast<std::uint8_t>(banker);
    f[12] = static_cast<std::uint8_t>(seconds);
    // At most kKittyCards cards, 4 bytes each from byte 16, with the count in byte 8. An empty
    // kitty leaves the count 0.
    const std::size_t n = std::min<std::size_t>(kitty.size(), kKittyCards);
    f[8] = static_cast<std::uint8_t>(n);
    for (std::size_t i = 0; i < n; ++i) putLe(f, 16 + 4 * i, 4, kitty[i]);
    return f;
}

TableFrame buryFrame(int banker, const std::vector<CardValue>& cards, Echo echo) {
    TableFrame f = blank(cmd::BuryKitty, echo);
    f[6] = static_cast<std::uint8_t>(banker);
    for (std::size_t k = 0; k < cards.size() && k < kKittyCards; ++k)
        f[16 + k] = rules::serverIndex(cards[k]);
    return f;
}

TableFrame firstTurnFrame(int leader, int optcheck, int seconds, Echo echo) {
    TableFrame f = blank(cmd::TrickPlay, echo);
    f[6] = static_cast<std::uint8_t>(leader);
    f[7] = static_cast<std::uint8_t>(optcheck);
    f[11] = static_cast<std::uint8_t>(leader);
    // No cards are written, so byte 17 stays 0, which describeSent logs as a lead turn naming byte
    // 11.
    f[15] = 1;
    f[215] = static_cast<std::uint8_t>(seconds);
    return f;
}

TableFrame trickFrame(const TablePlay& play, int optcheck, int seconds, Echo echo) {
    TableFrame f = blank(cmd::TrickPlay, echo);
    f[6] = static_cast<std::uint8_t>(play.seat);
    f[7] = static_cast<std::uint8_t>(optcheck);
    f[8] = static_cast<std::uint8_t>(play.capture);
    f[10] = play.pointsTaken ? 1 : 0;
    f[11] = static_cast<std::uint8_t>(play.next);
    // A failed throw takes precedence: 2 for failed, else 10 for hand over, else 1 for new trick,
    // else 0.
    f[15] = play.failed ? 2 : play.handOver ? 10 : play.newTrick ? 1 : 0;
    putPlayCards(f, play.encoded, play.cards);
    if (play.failed) {
        const std::size_t kept = play.forced.size();
        // On a failed throw, byte 144 holds the forced count and bytes 145..147 copy bytes 18..20
        // of the forced play's encoding. The forced cards follow as (face, suit) pairs from byte
        // 148.
        f[144] = static_cast<std::uint8_t>(kept);
        f[145] = play.forcedEncoded[18];
        f[146] = play.forcedEncoded[19];
        f[147] = play.forcedEncoded[20];
        int pos = 148;
        for (CardValue c : play.forced) putFaceSuit(f, pos, c);
        // The cards that go back: index, a spare byte, face, suit, most significant first.
        std::size_t at = 149 + 2 * kept;
        for (CardValue c : play.back) {
            // Cards that would reach byte 215, the seconds byte, are left out.
            if (at + 4 > 215)
                break;
            putBe(f, at, 4, c);
            at += 4;
        }
    } else {
        // The index of each card, in the order of the list: the own seat's client takes
        // exactly these out of its hand.
        for (std::size_t i = 0; i < play.cards.size() && i < 25; ++i)
            f[226 + i] = rules::serverIndex(play.cards[i]);
    }
    // Seconds go in byte 215 on both paths; the index list of a normal play sits after it, at
    // 226..250.
    f[215] = static_cast<std::uint8_t>(seconds);
    return f;
}

TableFrame resultFrame(const HandResult& r, Echo echo) {
    TableFrame f = blank(cmd::HandResult, echo);
    // The base is written big-endian, and describeSent reads it back the same way.
    putBe(f, 8, 4, r.setup.base);
    f[13] = static_cast<std::uint8_t>(r.setup.mode);
    f[14] = static_cast<std::uint8_t>(r.setup.state);
    f[15] = static_cast<std::uint8_t>(r.setup.currency);
    const std::size_t n = std::min<std::size_t>(r.kitty.size(), kKittyCards);
    f[16] = static_cast<std::uint8_t>(n);
    int pos = 20;
    for (std::size_t j = 0; j < n; ++j) putFaceSuit(f, pos, r.kitty[j]);
    for (std::size_t i = 0; i < r.seats.size(); ++i) {
        const SeatRecord& s = r.seats[i];
        // Four 30-byte seat records from byte 36, seat i at 36+30i. The last record ends at 155,
        // before the cap flag at 157.
        const std::size_t at = 36 + 30 * i;
        // Byte fields are capped at 255 and the total at 32767, so large values saturate instead
        // of wrapping.
        f[at] = static_cast<std::uint8_t>(std::min(s.tablePoints, 255));
        f[at + 1] = static_cast<std::uint8_t>(std::min(s.kittyPoints, 255));
        f[at + 2] = static_cast<std::uint8_t>(std::min(s.multiplier, 255));
        putBe(f, at + 3, 2, static_cast<std::uint64_t>(std::min(s.total, 32767)));
        f[at + 6] = static_cast<std::uint8_t>(s.role);
        f[at + 7] = static_cast<std::uint8_t>(s.failedThrows);
        // The amount is written at both +8 and +18 of the record.
        putLe(f, at + 8, 8, s.amount);
        f[at + 16] = s.won ? 1 : 0;
        f[at + 17] = static_cast<std::uint8_t>(s.level);
        putLe(f, at + 18, 8, s.amount);
        f[at + 27] = static_cast<std::uint8_t>(s.seat);
    }
    f[157] = r.setup.cap ? 1 : 0;
    return f;
}

TableFrame continueFrame(bool shuffle, bool offer, std::int32_t wealth, Echo echo) {
    TableFrame f = blank(cmd::ContinueOrLeave, echo);
    f[11] = shuffle ? 1 : 0;
    f[13] = offer ? 1 : 0;
    putLe(f, 16, 4, static_cast<std::uint32_t>(wealth));
    return f;
}

TableFrame chatFrame(const Player& from, const Step& step, Echo echo) {
    TableFrame f = blank(cmd::ChatMsg, echo);
    // Kind 1 is a phrase and 3 an emoticon; anything else is 0, a line. Emoticons carry no text,
    // and lines carry no account at byte 217.
    const int kind = step.kind == StepKind::Phrase ? 1 : step.kind == StepKind::Emoticon ? 3 : 0;
    f[6] = static_cast<std::uint8_t>(from.seat);
    f[9] = static_cast<std::uint8_t>(kind);
    f[11] = static_cast<std::uint8_t>(step.to);
    f[15] = static_cast<std::uint8_t>(step.number);
    if (kind != 3)
        putBytes(f, 16, kChatTextBytes, chatText(from, step));
    if (kind != 0)
        putBytes(f, 217, 16, from.account);
    return f;
}

TableFrame relayedChat(const std::uint8_t* frame, int seat, Echo echo) {
    TableFrame f;
    // `frame` must hold a full frame. Only the seat and the echo change, so the client gets its
    // own chat back as coming from its seat.
    std::copy_n(frame, f.size(), f.begin());
    f[6] = static_cast<std::uint8_t>(seat);
    f[260] = echo[0];
    f[261] = echo[1];
    return f;
}

std::string clientChatNote(const std::uint8_t* f, const std::vector<Player>& others) {
    const int to = f[11];
    std::string heard;
    for (const Player& p : others)
        if (to == 0 || to == p.seat)
            heard += (heard.empty() ? "" : ",") + std::to_string(p.seat);
    // Kinds 1 and 2 both log as phrase, and kinds above 3 log as other.
    static const char* const kKinds[] = {"line", "phrase", "phrase", "emoticon"};
    return std::string("client chat ") + (f[9] <= 3 ? kKinds[f[9]] : "other") +
           (to == 0 ? " to all" : " to seat=" + std::to_string(to)) +
           " number=" + std::to_string(f[15]) + " heard by " +
           (heard.empty() ? "nobody" : "seat=" + heard) + " text=\"" +
           platform::fromGbkField(f + 16, kChatTextBytes) + "\"";
}

int levelNumber(const std::string& caption) {
    static const std::string kDigits[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};
    const std::string first = "第", last = "级", ten = "十";
    // The caption needs the 第 prefix, the 级 suffix and something between them; anything else is
    // level 0.
    if (caption.size() <= first.size() + last.size() || caption.rfind(first, 0) != 0 ||
        caption.compare(caption.size() - last.size(), last.size(), last) != 0)
        return 0;
    std::string_view n(caption);
    n = n.substr(first.size(), n.size() - first.size() - last.size());
    auto digit = [&](std::string_view& text) {
        for (int d = 0; d < 9; ++d)
            if (text.substr(0, kDigits[d].size()) == kDigits[d]) {
                text.remove_prefix(kDigits[d].size());
                return d + 1;
            }
        return 0;
    };
    // 一..九, 十, 十一..十九, 二十..四十 and the units after them.
    int tens = 0;
    std::string_view rest = n;
    int lead = digit(rest);
    if (rest.substr(0, ten.size()) == ten) {
        // A 十 with no digit before it counts as one ten: 十 gives 10, 十二 gives 12, 三十五 gives 35.
        tens = lead == 0 ? 1 : lead;
        rest.remove_prefix(ten.size());
        lead = digit(rest);
    } else if (lead == 0) {
        // A caption that starts with neither a digit nor 十 is not a level.
        return 0;
    }
    const int level = 10 * tens + lead;
    // Leftover text, or a value outside 1..40, gives 0. For example, 第五十级 reads as 50 and is
    // refused.
    return rest.empty() && level >= 1 && level <= 40 ? level : 0;
}

std::string describeSent(const std::uint8_t* f) {
    // The command number is bytes 2..3, big-endian. Commands not listed below log only cmd=.
    const int command = f[2] << 8 | f[3];
    std::string line = "cmd=" + std::to_string(command);
    auto field = [&line](const char* name, const std::string& value) {
        line += ' ';
        line += name;
        line += '=';
        line += value;
    };
    auto num = [&field](const char* name, std::uint64_t v) { field(name, std::to_string(v)); };
    switch (command) {
        case cmd::Login:
        case cmd::ReconnectAck:
            num("result", f[15]);
            break;
        case cmd::SitDown:
            num("seat", f[226] & 15);
            field("account", printableBytes(bytesField(f, 168, 16)));
            field("name", platform::fromGbkField(f + 16, 32));
            num("coins", le(f, 96, 8));
            field("level", platform::fromGbkField(f + 112, 16));
            num("vip", f[209]);
            field("figure", printableBytes(bytesField(f, 48, 16)));
            num("ready", f[208]);
            break;
        case cmd::PlayerReady:
            field("account", printableBytes(bytesField(f, 16, 16)));
            num("ready", f[15]);
            break;
        case cmd::Deal: {
            std::vector<CardValue> hand;
            // Byte 8 is trusted only up to 33, the most a deal frame can hold.
            for (int i = 0; i < f[8] && i < 33; ++i)
                hand.push_back(static_cast<CardValue>(le(f, 16 + 4 * i, 4)));
            num("cards", f[8]);
            field("trump", faceText(f[12]));
            field("levels", faceText(f[10]) + "," + faceText(f[11]));
            num("banker", f[13]);
            num("seconds", f[9]);
            num("key", le(f, 268, 4));
            field("hand", cardsText(hand));
            break;
        }
        case cmd::DeclareTrump:
            if (f[8] == 4) {
                num("turn", f[9]);
                num("suit", f[12]);
                num("banker", f[13]);
            } else if (f[12] == kBigJokers && f[14] == 10) {
                field("nobody", "declared");
                num("banker", f[13]);
            } else {
                num("cards", f[8]);
                field("face", faceText(f[9]));
                num("kind", f[10]);
                num("suit", f[12]);
                num("banker", f[13]);
                num("declarer", f[14]);
                field("offer", f[15] == 9 ? "no" : "yes");
            }
            break;
        case cmd::TakeKitty: {
            num("banker", f[6]);
            num("seconds", f[12]);
            std::vector<CardValue> kitty;
            for (int i = 0; i < f[8] && i < kKittyCards; ++i)
                kitty.push_back(
                    static_cast<CardValue>(le(f, 16 + 4 * static_cast<std::size_t>(i), 4)));
            if (!kitty.empty())
                field("kitty", cardsText(kitty));
            break;
        }
        case cmd::BuryKitty: {
            num("banker", f[6]);
            std::vector<CardValue> cards;
            // Always decodes kKittyCards index bytes, whatever count the frame carries.
            for (int k = 0; k < kKittyCards; ++k) cards.push_back(cardOfIndex(f[16 + k]));
            field("cards", cardsText(cards));
            break;
        }
        case cmd::TrickPlay:
            if (f[17] == 0) {
                num("lead", f[11]);
            } else {
                num("seat", f[6]);
                // The list is read as groups only when type byte 18 is 3 and suit byte 19 is not
                // 9; otherwise it is read as bare pairs.
                field("cards", cardsText(trickCards(f, 22, f[17], f[18] == 3 && f[19] != 9)));
                num("type", f[18]);
                num("suit", f[19]);
                num("next", f[11]);
                if (f[15] == 1)
                    field("trick", "over");
                if (f[15] == 10)
                    field("hand", "over");
                if (f[15] == 2) {
                    field("failed", "yes");
                    field("forced", cardsText(trickCards(f, 148, f[144], false)));
                    std::vector<CardValue> back;
                    // The cards that go back number f[17] minus the forced count. Each takes 4
                    // bytes, read as index, spare, face and suit, the order trickFrame writes with
                    // putBe.
                    for (int k = 0; k < f[17] - f[144] && 149 + 2 * f[144] + 4 * k + 3 < 260; ++k) {
                        const int at = 149 + 2 * f[144] + 4 * k;
                        back.push_back(rules::makeCard(f[at + 2], f[at + 3], f[at]));
                    }
                    field("back", cardsText(back));
                }
                if (f[10] != 0)
                    field("points", "taken");
                if (f[8] != 0)
                    num("capture", f[8]);
            }
            num("optcheck", f[7]);
            num("seconds", f[215]);
            break;
        case cmd::HandResult: {
            std::uint64_t base = 0;
            // The base is read big-endian, matching putBe in resultFrame.
            for (std::size_t i = 8; i < 12; ++i) base = base << 8 | f[i];
            num("base", base);
            num("mode", f[13]);
            std::vector<CardValue> kitty;
            for (int j = 0; j < f[16] && j < kKittyCards; ++j)
                kitty.push_back(rules::makeCard(f[20 + 2 * j], f[21 + 2 * j], 0));
            field("kitty", cardsText(kitty));
            // Always four records, each labelled with the seat byte at +27. The total is read
            // big-endian from +3 and +4, and the amount from +8.
            for (std::size_t r = 0; r < 4; ++r) {
                const std::uint8_t* s = f + 36 + 30 * r;
                field(("seat" + std::to_string(s[27])).c_str(),
                      std::string(s[16] == 1 ? "won" : "lost") + ",role=" + std::to_string(s[6]) +
                          ",points=" + std::to_string(s[0]) + ",kitty=" + std::to_string(s[1]) +
                          "x" + std::to_string(s[2]) + ",total=" +
                          std::to_string(s[3] << 8 | s[4]) + ",throws=" + std::to_string(s[7]) +
                          ",amount=" + std::to_string(le(s, 8, 8)) +
                          ",level=" + std::to_string(s[17]));
            }
            break;
        }
        case cmd::ChatMsg:
            num("seat", f[6]);
            num("kind", f[9]);
            num("to", f[11]);
            num("number", f[15]);
            field("name", printableBytes(bytesField(f, 217, 16)));
            field("text", "\"" + platform::fromGbkField(f + 16, kChatTextBytes) + "\"");
            break;
        case cmd::ContinueOrLeave:
            num("kind", f[15]);
            num("shuffle", f[11]);
            num("offer", f[13]);
            num("wealth", le(f, 16, 4));
            break;
        default:
            break;
    }
    return line;
}

}  // namespace peer
