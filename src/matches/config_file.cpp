// The match configuration file: its name from the download address, its digest check, and its
// load into the match table and the room stake table. A file that does not parse as a whole
// loads nothing: the match table stays empty and the stake table keeps what it held.
#include <cmath>
#include <limits>
#include <optional>
#include <pugixml.hpp>
#include <stdexcept>

#include "app/client.h"
#include "foundations/helpers.h"
#include "foundations/md5.h"
#include "foundations/numbers.h"
#include "foundations/xml_fields.h"
#include "matches/config.h"
#include "matches/matches.h"
#include "matches/prizes.h"
#include "matches/text_util.h"
#include "platform/files.h"
#include "platform/xml.h"

namespace matches {

namespace {

using FormatError = foundations::XmlFormatError;
using foundations::NumberRules;
using foundations::xmlAttribute;
using foundations::xmlFit;

// A number read leniently: its leading number, 0 when there is none. A value beyond T's range,
// one beyond a double's included, is a format error.
template <class T>
T lenient(const pugi::xml_node& node, const char* name) {
    // The leading number is rounded to the nearest integer before its range is checked, so "2.6"
    // becomes 3 and "abc" becomes 0.
    return xmlFit<T>(std::nearbyint(ConfigNumber(xmlAttribute(node, name))), node, name);
}

// A number that must be the whole attribute, blanks around it allowed.
template <class T>
T strict(const pugi::xml_node& node, const char* name) {
    // Strict rules give no value unless the whole attribute is a number, so "12x" here is an error
    // where lenient would read 12.
    const auto v = foundations::WholeNumber(xmlAttribute(node, name), NumberRules::kStrict);
    if (!v)
        throw FormatError(std::string(node.name()) + " " + name + " is not a number");
    return xmlFit<T>(std::nearbyint(*v), node, name);
}

// Counts of both sections are read leniently, so a missing or wordy n reads as 0, while a negative
// one rejects the whole file.
std::int16_t count(const pugi::xml_node& node) {
    const auto n = lenient<std::int16_t>(node, "n");
    if (n < 0)
        throw FormatError(std::string(node.name()) + " has a negative n");
    return n;
}

// The name is trimmed before it is joined, so " a.xml " and "a.xml" name the same file in the
// program folder.
std::string matchFilePath(const State& m) {
    return platform::joinPath(platform::programFolder(), foundations::trimBlanks(m.MatchFileName));
}

}  // namespace

// The name must be longer than ".xml", so ".xml" alone fails, and the comparison is
// case-sensitive, so "a.XML" fails too.
bool IsMatchFileName(std::string_view name) {
    constexpr std::string_view ext = ".xml";
    return platform::isPlainFileName(name) && name.size() > ext.size() &&
           name.substr(name.size() - ext.size()) == ext;
}

// Both tables are indexed from 1 and slot 0 stays a default record, so n entries take n + 1 slots.
// Only format errors are caught and turned into `error`; any other exception reaches the caller.
std::optional<MatchConfig> ReadMatchConfig(const pugi::xml_node& root,
                                           const std::vector<GoodsName>& goods,
                                           std::string& error) {
    try {
        MatchConfig cfg;
        // The stake section is optional: without it `cfg.rooms` stays empty and the caller keeps
        // its old stake table.
        if (pugi::xml_node rooms = root.child("room_chip")) {
            const std::int16_t n = count(rooms);
            std::vector<RoomChipRec> table(static_cast<std::size_t>(n) + 1);
            for (int i = 1; i <= n; ++i) {
                pugi::xml_node e = rooms.child(("roomchipnum" + std::to_string(i)).c_str());
                if (!e)
                    continue;
                table[static_cast<std::size_t>(i)].id = xmlAttribute(e, "id");
                table[static_cast<std::size_t>(i)].num = lenient<std::int32_t>(e, "num");
            }
            cfg.rooms = std::move(table);
        }
        pugi::xml_node info = root.child("matchinfo");
        if (!info)
            throw FormatError("no matchinfo");
        const std::int16_t n = count(info);
        // A match section with n = 0 is an error, so a loaded file always has at least one match
        // in slot 1.
        if (n == 0)
            throw FormatError("no matches");
        cfg.matches.assign(static_cast<std::size_t>(n) + 1, AllMatchRec{});
        for (int i = 1; i <= n; ++i) {
            const std::string name = "m" + std::to_string(i);
            pugi::xml_node e = info.child(name.c_str());
            if (!e)
                throw FormatError("no " + name + " in matchinfo");
            AllMatchRec& r = cfg.matches[static_cast<std::size_t>(i)];
            r.id = lenient<std::int32_t>(e, "id");
            r.na = xmlAttribute(e, "na");
            r.rm = xmlAttribute(e, "rm");
            r.mtype = strict<std::int16_t>(e, "mtype");
            r.ex = xmlAttribute(e, "ex");
            // Fee and prize texts are built here from the goods names, so they reflect the
            // catalogue as it stood at load time.
            r.FeeText = FeeTextOf(r.ex, goods);
            r.ut = lenient<std::int32_t>(e, "ut");
            r.utl = lenient<std::int32_t>(e, "utl");
            r.des = xmlAttribute(e, "des");
            r.rl = xmlAttribute(e, "rl");
            r.pz = xmlAttribute(e, "pz");
            if (r.pz.empty())
                throw FormatError(name + " has an empty prize table");
            r.PrizeLines = PrizeLinesOf(r.pz, goods);
        }
        return cfg;
    } catch (const FormatError& e) {
        error = e.what();
        return std::nullopt;
    }
}

bool GetMatchFileName(app::Client& c) {
    State& m = c.matches;
    if (!m.Md5_Server.empty() && !m.MatchFileUrl.empty()) {
        const std::size_t slash = m.MatchFileUrl.rfind('/');
        const std::string last =
            slash == std::string::npos ? m.MatchFileUrl : m.MatchFileUrl.substr(slash + 1);
        m.MatchFileName = foundations::trimBlanks(last);
        // Only a plain name of an XML file is stored in the program folder.
        if (!m.MatchFileName.empty() && !IsMatchFileName(m.MatchFileName))
            m.MatchFileName.clear();
        if (!m.MatchFileName.empty())
            return true;
        // A rejected name leaves the name empty and the list not ready, but unlike the branch
        // below it leaves g_bMatchOn as it was.
        m.g_bMatchListReady = false;
        return false;
    }
    m.g_bMatchOn = false;
    m.MatchFileName.clear();
    m.g_bMatchListReady = false;
    return false;
}

// Returns true only when the stored file's digest equals the server's digest, ignoring letter
// case.
bool checkMd5(app::Client& c) {
    State& m = c.matches;
    if (m.Md5_Server.empty() || m.MatchFileName.empty() || !IsMatchFileName(m.MatchFileName)) {
        m.g_bMatchListReady = false;
        return false;
    }
    const std::string path = matchFilePath(m);
    if (!platform::fileExists(path, platform::FileOrigin::Own)) {
        m.g_bMatchListReady = false;
        return false;
    }
    const std::string digest = foundations::Md5HexOfFile(path);
    // An empty digest means the file could not be hashed; this and a mismatch return false without
    // touching g_bMatchListReady.
    if (digest.empty() || digest.size() != m.Md5_Server.size())
        return false;
    for (std::size_t i = 0; i < digest.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(digest[i])) !=
            std::tolower(static_cast<unsigned char>(m.Md5_Server[i])))
            return false;
    return true;
}

// The goods are reloaded first so that fee and prize texts use current names. The match table is
// emptied to its slot 0 before any check, so every failure leaves AllMatchNum at 0.
bool GetAllMatch(app::Client& c) {
    State& m = c.matches;
    if (m.hooks.GetAllGoods)
        m.hooks.GetAllGoods(c);
    m.AllMatchNum = 0;
    m.AllMatch.assign(1, AllMatchRec{});
    if (foundations::trimBlanks(m.MatchFileName).empty() ||
        !IsMatchFileName(foundations::trimBlanks(m.MatchFileName)))
        return false;
    const std::string path = matchFilePath(m);
    if (!platform::fileExists(path, platform::FileOrigin::Own))
        return false;
    pugi::xml_document doc;
    if (!platform::loadXmlFile(path, platform::FileOrigin::Own, doc))
        return false;
    pugi::xml_node root = doc.document_element();
    if (!root)
        return false;
    std::string error;
    std::optional<MatchConfig> cfg = ReadMatchConfig(root, CatalogueNames(c), error);
    if (!cfg)
        return false;
    // The stake table and its count are replaced only when the file has a stake section.
    if (cfg->rooms) {
        m.RoomChip = std::move(*cfg->rooms);
        m.RoomChipNum = static_cast<std::int16_t>(m.RoomChip.size() - 1);
    }
    m.AllMatch = std::move(cfg->matches);
    m.AllMatchNum = static_cast<std::int16_t>(m.AllMatch.size() - 1);
    return true;
}

// Scans slots 1 to the smaller of AllMatchNum and the table's last index, so a stale count cannot
// read past the vector. 0 means not found, which is why id 0 is refused at once.
std::int16_t FindMatchIndex(const State& m, std::int32_t id) {
    if (id == 0)
        return 0;
    const auto last = std::min<std::size_t>(
        static_cast<std::size_t>(std::max<std::int16_t>(m.AllMatchNum, 0)), m.AllMatch.size() - 1);
    for (std::size_t i = 1; i <= last; ++i)
        if (m.AllMatch[i].id == id)
            return static_cast<std::int16_t>(i);
    return 0;
}

// Works like FindMatchIndex, but matches CId over the current-match table.
std::int16_t FindCurMatchIndex(const State& m, std::int32_t id) {
    if (id == 0)
        return 0;
    const auto last = std::min<std::size_t>(
        static_cast<std::size_t>(std::max<std::int16_t>(m.CurMatchNum, 0)), m.CurMatch.size() - 1);
    for (std::size_t i = 1; i <= last; ++i)
        if (m.CurMatch[i].CId == id)
            return static_cast<std::int16_t>(i);
    return 0;
}

}  // namespace matches
