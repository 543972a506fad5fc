/*
 * Plays a MatchScript to one client as 272-byte frames. The constructor turns each match line into
 * a Round timed from the login clock, and start runs the steps through proceed. proceed pauses on
 * a step's wait or on an await-signup, and resumes from onTimer or clientSignsUp. Every outgoing
 * frame comes from frame and leaves through emit to the send callback. The scripted steps and the
 * client's sign-ups share each round's joined, running and signedCount.
 */
#include "match_run.h"

#include <algorithm>

#include "platform/gbk.h"
#include "platform/md5.h"

namespace peer {

namespace {

// Writes v least significant byte first at at..at+3, so 0x01020304 becomes 04 03 02 01. Callers
// keep at+4 within the frame's 272 bytes.
void le32(MatchFrame& f, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) f[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void le16(MatchFrame& f, std::size_t at, std::uint16_t v) {
    f[at] = static_cast<std::uint8_t>(v & 0xFF);
    f[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// GBK text from `at`, at most `max` bytes of whole characters; returns the position after it.
std::size_t gbk(MatchFrame& f, std::size_t at, std::size_t max, const std::string& utf8) {
    // Every byte at 0x80 or above is taken as the lead of a two-byte character, so a character is
    // written whole or not at all. With max 31, sixteen two-byte characters (32 bytes) stop after
    // fifteen, at 30 bytes. The frame starts zeroed, so the byte at the returned position ends the
    // text unless something else is written there.
    const std::string bytes = platform::toGbk(utf8);
    std::size_t n = 0;
    while (n < bytes.size()) {
        const std::size_t size = static_cast<unsigned char>(bytes[n]) >= 0x80 ? 2 : 1;
        if (n + size > max || at + n + size > f.size())
            break;
        for (std::size_t i = 0; i < size; ++i)
            f[at + n + i] = static_cast<std::uint8_t>(bytes[n + i]);
        n += size;
    }
    return at + n;
}

// The kind's numeric value indexes this table, so its order has to follow MatchStepKind's.
const char* stepName(MatchStepKind k) {
    static const char* const kNames[] = {
        "config",  "time",  "param", "list", "own",      "await-signup", "start", "score",
        "ranking", "final", "end",   "drop", "champion", "next",         "count", "notice"};
    return kNames[static_cast<int>(k)];
}

// The match id of a client frame: bytes 16..19, little-endian.
std::int32_t matchId(const std::uint8_t* in) {
    return static_cast<std::int32_t>(std::uint32_t{in[16]} | std::uint32_t{in[17]} << 8 |
                                     std::uint32_t{in[18]} << 16 | std::uint32_t{in[19]} << 24);
}

// A round without a start time (-1) goes out as 0xFFFFFFFF; other times are truncated to 32 bits.
std::uint32_t timeField(std::int64_t t) {
    return t < 0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(t);
}

}  // namespace

MatchRun::MatchRun(platform::Runtime& rt, std::shared_ptr<const MatchScript> script,
                   std::string account, std::string url, std::array<std::uint8_t, 2> echo,
                   std::int64_t now, Send send, Log log)
    : Driver(rt),
      script_(std::move(script)),
      account_(std::move(account)),
      url_(std::move(url)),
      echo_(echo),
      base_(now),
      send_(std::move(send)),
      log_(std::move(log)) {
    // The monotonic time at construction pairs with base_, so serverNow advances the login clock
    // without reading the wall clock again.
    baseMs_ = rt_.nowMs();
    for (const MatchDef& d : script_->matches) {
        Round r;
        r.def = d;
        // Script start offsets count in seconds after the login: with base_ 1000 and start=600 the
        // round starts at 1600. A match with start=none keeps -1.
        r.start = d.start < 0 ? -1 : base_ + d.start;
        rounds_.push_back(r);
    }
}

void MatchRun::start() {
    log_("match starts: " + std::to_string(script_->steps.size()) + " steps");
    proceed();
}

std::int64_t MatchRun::serverNow() const {
    // Adds whole seconds elapsed since construction, rounded down: 2500 ms after a login at base_
    // 1000 gives 1002.
    return base_ + (rt_.nowMs() - baseMs_) / 1000;
}

MatchRun::Round* MatchRun::find(std::int32_t id) {
    for (Round& r : rounds_)
        if (r.def.id == id)
            return &r;
    return nullptr;
}

MatchFrame MatchRun::frame(int command) const {
    // Value-initialised, so every byte a step doesn't write stays zero; bytes 260..261 return the
    // echo bytes given at construction.
    MatchFrame f{};
    f[3] = static_cast<std::uint8_t>(command);
    f[260] = echo_[0];
    f[261] = echo_[1];
    return f;
}

void MatchRun::emit(const MatchFrame& f, const std::string& what) {
    log_("match sends cmd=" + std::to_string(f[3]) + " " + what);
    send_(f);
}

void MatchRun::proceed() {
    // Runs steps back to back until one has a wait or an await-signup sets awaiting_. A wait
    // starts timer_ for at least 16 ms, so a 5ms wait lasts 16 ms, and returns. onTimer then sets
    // waited_ and calls back here, so the same step runs without waiting again.
    while (next_ < script_->steps.size() && !awaiting_) {
        const MatchStep& step = script_->steps[next_];
        if (!waited_ && step.waitMs > 0) {
            rt_.startTimer(timer_, std::max(16, step.waitMs));
            return;
        }
        // Cleared before running so that the following step honours its own wait. next_ advances
        // first, so a step that sets awaiting_ isn't repeated on resume.
        waited_ = false;
        ++next_;
        log_("line " + std::to_string(step.line) + " " + stepName(step.kind));
        run(step);
    }
    if (next_ >= script_->steps.size() && !awaiting_)
        log_("match script done");
}

void MatchRun::onTimer() {
    // timer_ serves both a step's wait and an await's timeout, and awaiting_ tells which one
    // fired; an await stops the loop, so no wait timer starts during it.
    rt_.stopTimer(timer_);
    if (awaiting_) {
        // An await that ran out: the script goes on without the client.
        awaiting_ = false;
        log_("await-signup timed out");
    } else {
        waited_ = true;
    }
    proceed();
}

void MatchRun::run(const MatchStep& s) {
    // Rounds are looked up only when the step names a match. For Start, End, Drop, Score, Final,
    // Ranking, Champion, Next and Count, readStep requires match= naming a match line, so r points
    // at a round there.
    Round* r = s.match ? find(s.match) : nullptr;
    switch (s.kind) {
        case MatchStepKind::Config: {
            MatchFrame f = frame(80);
            const std::string md5 =
                platform::md5Hex(script_->configBody.data(), script_->configBody.size());
            // The MD5 of the configuration body, as 32 hex characters, fills bytes 16..47. The url
            // follows from 48, and zero is where its text ends.
            gbk(f, 16, 32, md5);
            const std::size_t zero = gbk(f, 48, 200, url_);
            // The zero byte, then session, direction and VIP, then the base coins.
            le32(f, zero + 4, script_->roombase);
            emit(f,
                 "md5=" + md5 + " url=" + url_ + " roombase=" + std::to_string(script_->roombase));
            break;
        }
        case MatchStepKind::Time:
            sendTime();
            break;
        case MatchStepKind::Param: {
            MatchFrame f = frame(90);
            le32(f, 16, static_cast<std::uint32_t>(s.seconds));
            emit(f, "autosign=" + std::to_string(s.seconds));
            break;
        }
        case MatchStepKind::List: {
            MatchFrame f = frame(82);
            // Each round takes 14 bytes from byte 17. parseMatchScript allows at most 18 match
            // lines, so the list ends by byte 17 + 14 * 18 = 269.
            f[16] = static_cast<std::uint8_t>(rounds_.size());
            std::string what = "matches=" + std::to_string(rounds_.size());
            for (std::size_t i = 0; i < rounds_.size(); ++i) {
                const Round& e = rounds_[i];
                const std::size_t at = 17 + 14 * i;
                le32(f, at, static_cast<std::uint32_t>(e.def.id));
                le32(f, at + 4, timeField(e.start));
                le32(f, at + 8, static_cast<std::uint32_t>(e.def.duration));
                le16(f, at + 12, static_cast<std::uint16_t>(e.def.players));
                what += " " + std::to_string(e.def.id) + "@" + std::to_string(e.start);
            }
            emit(f, what);
            break;
        }
        case MatchStepKind::Own: {
            MatchFrame f = frame(74);
            std::size_t n = 0;
            std::string what;
            // Only joined rounds are listed: at most 28 entries of 9 bytes from byte 17, the last
            // ending at 269. Byte 16 gets the count after the loop.
            for (const Round& e : rounds_) {
                if (!e.joined || n == 28)
                    continue;
                const std::size_t at = 17 + 9 * n;
                le32(f, at, static_cast<std::uint32_t>(e.def.id));
                le32(f, at + 4, timeField(e.start));
                f[at + 8] = e.running ? 2 : 0;
                what += " " + std::to_string(e.def.id);
                ++n;
            }
            f[16] = static_cast<std::uint8_t>(n);
            emit(f, "own=" + std::to_string(n) + what);
            break;
        }
        case MatchStepKind::AwaitSignUp:
            // The step is already satisfied when the client has had at least one sign-up accepted
            // and the step names no match (0) or its round is still joined. Otherwise the script
            // stops here until clientSignsUp or the timeout. A timeout of 0 starts no timer, so
            // only a sign-up resumes.
            if (signUps_ > 0 && (s.match == 0 || (r && r->joined))) {
                log_("await-signup: the client has signed up");
                break;
            }
            awaiting_ = true;
            awaitMatch_ = s.match;
            log_("await-signup waits for the client's sign-up");
            if (s.timeoutMs > 0)
                rt_.startTimer(timer_, s.timeoutMs);
            break;
        case MatchStepKind::Start:
        case MatchStepKind::End:
        case MatchStepKind::Drop: {
            // Start marks the round running, which makes clientSignsUp refuse it. End and Drop
            // clear running, joined and signedCount, so the client can sign up again.
            const int state = s.kind == MatchStepKind::Start ? 1
                              : s.kind == MatchStepKind::End ? 2
                                                             : 3;
            MatchFrame f = frame(75);
            le32(f, 16, static_cast<std::uint32_t>(s.match));
            le32(f, 20, timeField(r->start));
            f[24] = static_cast<std::uint8_t>(state);
            gbk(f, 25, 230, s.text);
            r->running = state == 1;
            if (state != 1) {
                r->joined = false;
                r->signedCount = 0;
            }
            emit(f, "match=" + std::to_string(s.match) + " state=" + std::to_string(state));
            break;
        }
        case MatchStepKind::Score:
        case MatchStepKind::Final: {
            MatchFrame f = frame(s.kind == MatchStepKind::Score ? 77 : 78);
            le32(f, 16, static_cast<std::uint32_t>(s.match));
            le32(f, 20, timeField(r->start));
            le32(f, 24, static_cast<std::uint32_t>(s.place));
            le32(f, 28, static_cast<std::uint32_t>(s.score));
            emit(f, "match=" + std::to_string(s.match) + " place=" + std::to_string(s.place) +
                        " score=" + std::to_string(s.score));
            break;
        }
        case MatchStepKind::Ranking:
            r->rows = s.rows;
            sendRanking(*r);
            break;
        case MatchStepKind::Champion: {
            MatchFrame f = frame(89);
            le32(f, 16, static_cast<std::uint32_t>(s.match));
            le32(f, 20, timeField(r->start));
            gbk(f, 24, 31, s.name);
            gbk(f, 56, 199, s.text);
            emit(f, "match=" + std::to_string(s.match) + " champion=" + s.name);
            break;
        }
        case MatchStepKind::Next: {
            // The new start is again relative to the login clock, not to the current time.
            r->start = base_ + s.start;
            r->def.duration = s.duration;
            MatchFrame f = frame(83);
            le32(f, 16, static_cast<std::uint32_t>(s.match));
            le32(f, 20, timeField(r->start));
            le32(f, 24, static_cast<std::uint32_t>(s.duration));
            emit(f, "match=" + std::to_string(s.match) + " next=" + std::to_string(r->start));
            break;
        }
        case MatchStepKind::Count: {
            r->signedCount = s.signedUp;
            MatchFrame f = frame(87);
            le32(f, 16, static_cast<std::uint32_t>(s.match));
            le32(f, 20, timeField(r->start));
            le16(f, 24, static_cast<std::uint16_t>(s.signedUp));
            le32(f, 26, static_cast<std::uint32_t>(s.players));
            emit(f, "match=" + std::to_string(s.match) + " signed=" + std::to_string(s.signedUp));
            break;
        }
        case MatchStepKind::Notice: {
            MatchFrame f = frame(93);
            gbk(f, 16, 239, s.text);
            emit(f, "notice");
            break;
        }
    }
}

void MatchRun::sendRanking(Round& r) {
    // Six rows a frame: the blocks start at places 1, 7, 13, ...
    std::size_t from = 0;
    // A do-while, so an empty ranking still sends one frame with first place 1 and no rows. With
    // 14 rows, the frames carry 6 from place 1, 6 from 7 and 2 from 13. Each row is 36 bytes from
    // byte 28: a name of up to 31 GBK bytes, then the score at +32.
    do {
        const std::size_t n = std::min<std::size_t>(6, r.rows.size() - from);
        MatchFrame f = frame(79);
        le32(f, 16, static_cast<std::uint32_t>(r.def.id));
        le32(f, 20, timeField(r.start));
        le16(f, 24, static_cast<std::uint16_t>(from + 1));
        le16(f, 26, static_cast<std::uint16_t>(n));
        for (std::size_t j = 0; j < n; ++j) {
            const auto& row = r.rows[from + j];
            // The row name "me" stands for the client's own account.
            gbk(f, 28 + 36 * j, 31, row.first == "me" ? account_ : row.first);
            le32(f, 60 + 36 * j, static_cast<std::uint32_t>(row.second));
        }
        emit(f, "match=" + std::to_string(r.def.id) + " first=" + std::to_string(from + 1) +
                    " rows=" + std::to_string(n));
        from += n;
    } while (from < r.rows.size());
}

void MatchRun::clientSignsUp(const std::uint8_t* in) {
    log_("match client signs up");
    const std::int32_t id = matchId(in);
    Round* r = find(id);
    MatchFrame f = frame(72);
    le32(f, 16, static_cast<std::uint32_t>(id));
    // A sign-up is refused when the id names no round, the round has no start time or it is
    // running. Byte 24 is then 0, and the message text differs between a missing round and a found
    // one.
    if (!r || r->start < 0 || r->running) {
        le32(f, 20, r ? timeField(r->start) : 0);
        f[24] = 0;
        gbk(f, 31, 200, r ? "比赛已经开始" : "没有这个比赛");
        emit(f, "match=" + std::to_string(id) + " refused");
        return;
    }
    // A repeated sign-up for a joined round is answered and counted in signUps_, but doesn't raise
    // signedCount again.
    if (!r->joined) {
        r->joined = true;
        ++r->signedCount;
    }
    ++signUps_;
    le32(f, 20, timeField(r->start));
    f[24] = 1;
    // The count is capped to fit 16 bits, and the player total never falls below it: players=0
    // with 3 signed sends 3.
    le16(f, 25, static_cast<std::uint16_t>(std::min(r->signedCount, 32767)));
    le32(f, 27, static_cast<std::uint32_t>(std::max(r->def.players, r->signedCount)));
    gbk(f, 31, 200, "报名成功");
    emit(f, "match=" + std::to_string(id) + " signed=" + std::to_string(r->signedCount));
    // Resumes an await that wants any match (0) or this one. Sign-ups for other matches are
    // answered but leave the script waiting.
    if (awaiting_ && (awaitMatch_ == 0 || awaitMatch_ == id)) {
        awaiting_ = false;
        rt_.stopTimer(timer_);
        log_("await-signup: the client signed up for " + std::to_string(id));
        proceed();
    }
}

void MatchRun::clientAsksRanking(const std::uint8_t* in) {
    // An unknown match id gets no answer.
    if (Round* r = find(matchId(in)))
        sendRanking(*r);
}

void MatchRun::clientAsksTime(const std::uint8_t*) {
    sendTime();
}

void MatchRun::sendTime() {
    MatchFrame f = frame(81);
    le32(f, 16, static_cast<std::uint32_t>(serverNow()));
    emit(f, "time=" + std::to_string(serverNow()));
}

}  // namespace peer
