#include "table_frames.h"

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
    for (std::size_t i = 0; i < bytes.size() && i < size; ++i)
        f[at + i] = static_cast<std::uint8_t>(bytes[i]);
}

void putText(TableFrame& f, std::size_t at, std::size_t size, const std::string& utf8) {
    putBytes(f, at, size, platform::toGbk(utf8));
}

void putLe(TableFrame& f, std::size_t at, std::size_t width, std::uint64_t v) {
    for (std::size_t i = 0; i < width; ++i) f[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint64_t le(const std::uint8_t* f, std::size_t at, std::size_t width) {
    std::uint64_t v = 0;
    for (std::size_t i = width; i-- > 0;) v = v << 8 | f[at + i];
    return v;
}

std::string bytesField(const std::uint8_t* f, std::size_t at, std::size_t size) {
    std::string out;
    for (std::size_t i = at; i < at + size && f[i] != 0; ++i) out += static_cast<char>(f[i]);
    return out;
}

std::string faceText(int face) {
    static const char* const kFaces[] = {"J", "Q", "K", "A"};
    return face >= 11 && face <= 14 ? kFaces[face - 11] : std::to_string(face);
}

}  // namespace

std::string printableBytes(const std::string& bytes) {
    std::string out;
    for (unsigned char ch : bytes) {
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
    f[6] = static_cast<std::uint8_t>(clientSeat & 15);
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
    putLe(f, 234, 4, static_cast<std::uint32_t>(room.wealth));
    f[238] = room.dice ? 1 : 0;
    f[240] = room.cap ? 1 : 0;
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
    f[15] = offer ? 0 : 9;
    return f;
}

TableFrame turnFrame(int seat, int suit, int banker, Echo echo) {
    TableFrame f = blank(cmd::DeclareTrump, echo);
    f[8] = 4;
    f[9] = static_cast<std::uint8_t>(seat);
    f[12] = static_cast<std::uint8_t>(suit);
    f[13] = static_cast<std::uint8_t>(banker);
    return f;
}

TableFrame noDeclarationFrame(int trumpRank, int banker, Echo echo) {
    TableFrame f = blank(cmd::DeclareTrump, echo);
    f[8] = 2;
    f[9] = static_cast<std::uint8_t>(trumpRank);
    f[10] = 2;
    f[12] = kBigJokers;
    f[13] = static_cast<std::uint8_t>(banker);
    f[14] = 10;
    return f;
}

std::string describeSent(const std::uint8_t* f) {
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
        default:
            break;
    }
    return line;
}

}  // namespace peer
