/*
 * Parses a match script into a MatchScript: readScriptLines splits each line into words and calls
 * back with them. Lines naming the configuration file, roombase and match rounds are header lines,
 * accepted only until the first step. From then on every line is read as a step by readStep, which
 * checks keys and ranges against the limits MatchRun's frames impose. loadMatchScriptFile reads
 * the file and looks for the configuration file beside it.
 */
#include "match_script.h"

#include <charconv>
#include <map>
#include <set>

#include "platform/files.h"
#include "platform/gbk.h"
#include "script_words.h"

namespace peer {

namespace {

// A required key, read through scriptNumber as a number within low..high; when the key is absent,
// the line fails.
std::int32_t need(const std::map<std::string, std::string>& kv, const std::string& key,
                  std::int32_t low, std::int32_t high) {
    auto it = kv.find(key);
    if (it == kv.end())
        failLine(key + "= is missing");
    return scriptNumber<std::int32_t>(key, it->second, low, high);
}

// An absent key gives fallback as is, with no range check.
std::int32_t optional(const std::map<std::string, std::string>& kv, const std::string& key,
                      std::int32_t low, std::int32_t high, std::int32_t fallback) {
    auto it = kv.find(key);
    return it == kv.end() ? fallback : scriptNumber<std::int32_t>(key, it->second, low, high);
}

// Length is counted after conversion to GBK, the encoding the frames carry. These limits are no
// larger than the space MatchRun's gbk calls give each field.
std::string text(const std::map<std::string, std::string>& kv, const std::string& key,
                 std::size_t maxGbk, std::string fallback = {}) {
    auto it = kv.find(key);
    if (it == kv.end())
        return fallback;
    if (platform::toGbk(it->second).size() > maxGbk)
        failLine(key + " takes at most " + std::to_string(maxGbk) + " bytes in GBK");
    return it->second;
}

constexpr std::int32_t kMaxId = 2147483647;
// 365 days in seconds, the cap on start offsets.
constexpr std::int32_t kDay = 86400 * 365;

// "name:score,name:score,..."; a name of up to 31 bytes in GBK.
std::vector<std::pair<std::string, std::int32_t>> rowsOf(const std::string& list) {
    std::vector<std::pair<std::string, std::int32_t>> rows;
    std::size_t from = 0;
    // Uses <= so that a trailing comma or an empty list yields an empty item, which fails as not
    // name:score. The last colon splits, so "a:b:5" is name "a:b" with score 5; a leading colon
    // (empty name) fails.
    while (from <= list.size()) {
        std::size_t comma = list.find(',', from);
        if (comma == std::string::npos)
            comma = list.size();
        const std::string item = list.substr(from, comma - from);
        const std::size_t colon = item.rfind(':');
        if (colon == std::string::npos || colon == 0)
            failLine("row \"" + item + "\" is not name:score");
        const std::string name = item.substr(0, colon);
        if (platform::toGbk(name).size() > 31)
            failLine("row name \"" + name + "\" takes more than 31 bytes in GBK");
        rows.emplace_back(name,
                          scriptNumber<std::int32_t>("score", item.substr(colon + 1), 0, kMaxId));
        from = comma + 1;
    }
    // 600 rows make 100 ranking frames of six.
    if (rows.size() > 600)
        failLine("at most 600 rows");
    return rows;
}

// Maps a step's second word to its kind; these are the same names MatchRun logs through stepName.
const std::map<std::string, MatchStepKind> kSteps = {
    {"config", MatchStepKind::Config},     {"time", MatchStepKind::Time},
    {"param", MatchStepKind::Param},       {"list", MatchStepKind::List},
    {"own", MatchStepKind::Own},           {"await-signup", MatchStepKind::AwaitSignUp},
    {"start", MatchStepKind::Start},       {"score", MatchStepKind::Score},
    {"ranking", MatchStepKind::Ranking},   {"final", MatchStepKind::Final},
    {"end", MatchStepKind::End},           {"drop", MatchStepKind::Drop},
    {"champion", MatchStepKind::Champion}, {"next", MatchStepKind::Next},
    {"count", MatchStepKind::Count},       {"notice", MatchStepKind::Notice},
};

const std::set<std::string>& keysOf(MatchStepKind k) {
    // The keys each kind may carry, passed to scriptKeyValues. Config, Time, List and Own take
    // none.
    static const std::map<MatchStepKind, std::set<std::string>> kKeys = {
        {MatchStepKind::Config, {}},
        {MatchStepKind::Time, {}},
        {MatchStepKind::Param, {"seconds"}},
        {MatchStepKind::List, {}},
        {MatchStepKind::Own, {}},
        {MatchStepKind::AwaitSignUp, {"match", "timeout"}},
        {MatchStepKind::Start, {"match", "text"}},
        {MatchStepKind::Score, {"match", "place", "score"}},
        {MatchStepKind::Ranking, {"match", "rows"}},
        {MatchStepKind::Final, {"match", "place", "score"}},
        {MatchStepKind::End, {"match", "text"}},
        {MatchStepKind::Drop, {"match", "text"}},
        {MatchStepKind::Champion, {"match", "name", "prize"}},
        {MatchStepKind::Next, {"match", "start", "duration"}},
        {MatchStepKind::Count, {"match", "signed", "players"}},
        {MatchStepKind::Notice, {"text"}},
    };
    return kKeys.at(k);
}

void readStep(const std::vector<std::string>& ws, MatchScript& out, MatchStep& s) {
    // The wait is the first word with an ms suffix: "250ms" gives 250, while "ms" alone or "250"
    // fails. The limit is one hour.
    const std::string& wait = ws[0];
    if (wait.size() < 3 || wait.substr(wait.size() - 2) != "ms")
        failLine("a step starts with its wait, such as 0ms");
    s.waitMs =
        scriptNumber<int>("wait", std::string_view(wait).substr(0, wait.size() - 2), 0, 3'600'000);
    if (ws.size() < 2)
        failLine("the step is missing");
    auto kind = kSteps.find(ws[1]);
    if (kind == kSteps.end())
        failLine("unknown step \"" + ws[1] + "\"");
    s.kind = kind->second;
    const auto kv = scriptKeyValues(ws, 2, keysOf(s.kind));
    // match= must name a match line already read. Header lines stop at the first step, so every
    // usable match line precedes every step.
    const bool known = kv.count("match") != 0;
    if (known) {
        s.match = need(kv, "match", 1, kMaxId);
        bool listed = false;
        for (const auto& m : out.matches) listed = listed || m.id == s.match;
        if (!listed)
            failLine("match " + std::to_string(s.match) + " has no match line");
    }
    switch (s.kind) {
        case MatchStepKind::Config:
            // configBody is non-empty only after a config line has read a non-empty file, which
            // parseMatchScript insists on.
            if (out.configBody.empty())
                failLine("config needs a config line first");
            break;
        case MatchStepKind::Param:
            s.seconds = need(kv, "seconds", 0, kMaxId);
            break;
        case MatchStepKind::AwaitSignUp:
            // A timeout of 0, the default, makes the await wait without a timer.
            s.timeoutMs = optional(kv, "timeout", 0, 3'600'000, 0);
            break;
        case MatchStepKind::Start:
        case MatchStepKind::End:
        case MatchStepKind::Drop:
            if (!known)
                failLine("match= is missing");
            s.text = text(kv, "text", 200);
            break;
        case MatchStepKind::Score:
        case MatchStepKind::Final:
            if (!known)
                failLine("match= is missing");
            s.place = need(kv, "place", 0, kMaxId);
            s.score = need(kv, "score", 0, kMaxId);
            break;
        case MatchStepKind::Ranking:
            if (!known || kv.count("rows") == 0)
                failLine("ranking needs match= and rows=");
            s.rows = rowsOf(kv.at("rows"));
            break;
        case MatchStepKind::Champion:
            if (!known)
                failLine("match= is missing");
            s.name = text(kv, "name", 31);
            s.text = text(kv, "prize", 199);
            break;
        case MatchStepKind::Next:
            if (!known)
                failLine("match= is missing");
            // start counts in seconds after the login, capped at 365 days; duration defaults to
            // 1800, as on match lines.
            s.start = need(kv, "start", 0, kDay);
            s.duration = optional(kv, "duration", 0, kMaxId, 1800);
            break;
        case MatchStepKind::Count:
            if (!known)
                failLine("match= is missing");
            // signed must fit the 16-bit field the count frame carries.
            s.signedUp = need(kv, "signed", 0, 32767);
            s.players = optional(kv, "players", 0, kMaxId, 0);
            break;
        case MatchStepKind::Notice:
            // Unlike the other texts, a notice can't be empty.
            s.text = text(kv, "text", 239);
            if (s.text.empty())
                failLine("notice needs text=");
            break;
        default:
            break;
    }
}

}  // namespace

bool parseMatchScript(std::string_view source, const std::string& dir, MatchScript& out,
                      ScriptError& error) {
    // Reset first so that nothing from an earlier script carries over. inSteps flips at the first
    // step line and stays set.
    out = MatchScript{};
    bool inSteps = false;
    return readScriptLines(source, error, [&](int lineNo, const std::vector<std::string>& ws) {
        if (ws[0] == "config" && ws.size() == 2 && ws[1].find('=') == std::string::npos &&
            !inSteps) {
            const std::string& name = ws[1];
            // The name allows only letters, digits, '.', '_' and '-', can't start with '.', and
            // needs at least one character before ".xml": "m.xml" passes, "../m.xml" and ".xml"
            // fail. With no '/' allowed, the file stays inside dir.
            if (name.empty() || name[0] == '.' ||
                name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                       "0123456789._-") != std::string::npos ||
                name.size() < 5 || name.substr(name.size() - 4) != ".xml")
                failLine("the configuration file is a plain file name ending in .xml");
            // Read from the script's directory with a cap of 1 << 20 bytes passed to readFile. An
            // empty file fails like an unreadable one.
            auto bytes = platform::readFile(dir.empty() ? name : dir + "/" + name,
                                            platform::FileOrigin::Installed, 1 << 20);
            if (!bytes || bytes->empty())
                failLine("cannot read the configuration file " + name);
            out.configName = name;
            out.configBody.assign(bytes->begin(), bytes->end());
        } else if (ws[0] == "roombase" && !inSteps) {
            if (ws.size() != 2)
                failLine("roombase takes one number");
            // Takes any 32-bit unsigned value; MatchRun writes it after the config frame's url.
            out.roombase = scriptNumber<std::uint32_t>("roombase", ws[1], 0, 4294967295u);
        } else if (ws[0] == "match" && !inSteps) {
            const auto kv = scriptKeyValues(ws, 1, {"id", "start", "duration", "players"});
            MatchDef m;
            m.id = need(kv, "id", 1, kMaxId);
            auto start = kv.find("start");
            // start=none gives -1, a round without a start time, whose sign-ups MatchRun refuses.
            // No start= gives 600 seconds after the login.
            m.start = start != kv.end() && start->second == "none"
                          ? -1
                          : optional(kv, "start", 0, kDay, 600);
            m.duration = optional(kv, "duration", 0, kMaxId, 1800);
            m.players = optional(kv, "players", 0, 32767, 0);
            out.matches.push_back(m);
            // Checked after the push, so the 19th line fails; the 272-byte list frame holds 18
            // entries of 14 bytes.
            if (out.matches.size() > 18)
                failLine("at most 18 matches fit the match list");
        } else {
            // Any other line, and every line after the first step, is read as a step.
            inSteps = true;
            MatchStep s;
            s.line = lineNo;
            readStep(ws, out, s);
            out.steps.push_back(std::move(s));
        }
    });
}

bool loadMatchScriptFile(const std::string& path, MatchScript& out, ScriptError& error) {
    const std::optional<std::string> text = readScriptFile(path, "match script", error);
    if (!text)
        return false;
    // The directory is everything before the last '/': "s/m.txt" gives "s". A bare name gives an
    // empty dir, so the configuration name is used as given.
    const std::size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash);
    return parseMatchScript(*text, dir, out, error);
}

}  // namespace peer
