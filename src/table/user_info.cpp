/*
 * Decodes a seat's player record from fixed byte positions of one frame. Texts go through the
 * frame reader or the GBK helpers of wire_text. Amounts are eight little-endian bytes folded into
 * a double, and counters are little-endian 32-bit words reinterpreted as signed.
 */
#include "table/user_info.h"

#include "table/wire_text.h"

namespace table {

namespace {

// Eight bytes, least significant first, built up from the most significant byte as the
// server's amounts are: value * 256 + byte.
double amount(const foundations::Frame& m, std::size_t at) {
    double v = 0;
    // i runs from 7 down to 0, so the byte at at+7 weighs most: bytes 01 02 followed by six zeros
    // give 2*256+1 = 513. Past 2^53 the double rounds.
    for (std::size_t i = 8; i-- > 0;) v = v * 256 + m[at + i];
    return v;
}

std::int32_t counter(const foundations::Frame& m, std::size_t at) {
    foundations::FrameReader r(m);
    return static_cast<std::int32_t>(r.le32(at));
}

}  // namespace

void ParseUserInfo(DetailRec& Dinfo, const foundations::Frame& msg) {
    foundations::FrameReader r(msg);
    Dinfo.uid = r.byteText(168, 16);
    Dinfo.username = DbcsText(msg, 16, 48, false);
    Dinfo.figure = r.byteText(48, 16);
    if (Dinfo.figure.empty())
        Dinfo.figure = "m1";
    Dinfo.sex = r.byte(64);
    Dinfo.area = PairText(msg, 72, 80);
    Dinfo.gameScore = amount(msg, 80);
    Dinfo.memberLevel = amount(msg, 88);
    Dinfo.coin = amount(msg, 96);
    Dinfo.extra1 = amount(msg, 104);
    Dinfo.levelTitle = PairText(msg, 112, 128);
    Dinfo.extra2 = amount(msg, 128);
    Dinfo.extra3 = amount(msg, 136);
    Dinfo.roomPlace = amount(msg, 144);
    Dinfo.logins = counter(msg, 152);
    Dinfo.drops = counter(msg, 156);
    Dinfo.wins = counter(msg, 160);
    Dinfo.losses = counter(msg, 164);
    Dinfo.nameTag = PairText(msg, 184, 208);
    Dinfo.voiceSet = r.byteText(210, 8);
    Dinfo.voice = r.byteText(218, 8);
    Dinfo.extra4 = amount(msg, 226);
    Dinfo.vip = r.byte(209);
}

}  // namespace table
