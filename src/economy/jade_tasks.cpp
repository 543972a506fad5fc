// The jade levels and tasks, the hidden jade task panel and the jade reward's controls.
#include <cmath>
#include <limits>
#include <pugixml.hpp>
#include <string>

#include "app/client.h"
#include "economy/goods_form.h"
#include "economy/prizes.h"
#include "foundations/helpers.h"
#include "foundations/numbers.h"
#include "foundations/pictures.h"
#include "platform/files.h"
#include "platform/xml.h"

namespace economy {

namespace {

// A rounded number (halves to even) that fits T; nullopt otherwise.
template <class T>
std::optional<T> rounded(double v) {
    // Both NaN and values outside T give nullopt: 70000 fails for int16, while -0.4 rounds to zero
    // and passes for uint8.
    const double r = std::nearbyint(v);
    if (!std::isfinite(r) || r < static_cast<double>(std::numeric_limits<T>::min()) ||
        r > static_cast<double>(std::numeric_limits<T>::max()))
        return std::nullopt;
    return static_cast<T>(r);
}

std::optional<std::string> attr(const pugi::xml_node& node, const char* name) {
    pugi::xml_attribute a = node.attribute(name);
    // A missing attribute gives nullopt, but a present, empty one gives an empty string.
    if (!a)
        return std::nullopt;
    return std::string(a.value());
}

// A table's count "n": a 16-bit number of at least 0.
std::optional<int> tableCount(const pugi::xml_node& node) {
    auto n = attr(node, "n");
    if (!n)
        return std::nullopt;
    auto v = rounded<std::int16_t>(JadeLeadingNumber(*n));
    // A negative count such as "-1" rejects the table.
    if (!v || *v < 0)
        return std::nullopt;
    return *v;
}

std::optional<JadeRankRec> readLevel(const pugi::xml_node& e, int i) {
    auto color = attr(e, "color");
    auto mutiple = attr(e, "mutiple");
    // Level numbers above 255 are refused because they are stored in a byte.
    if (!color || !mutiple || i > 255)
        return std::nullopt;
    // The colour must parse as a whole number, while mutiple only needs a leading number that
    // rounds into 0..255.
    auto c = JadeWholeNumber(*color);
    auto cv = c ? rounded<std::int32_t>(*c) : std::nullopt;
    auto mv = rounded<std::uint8_t>(JadeLeadingNumber(*mutiple));
    if (!cv || !mv)
        return std::nullopt;
    JadeRankRec r;
    r.level = static_cast<std::uint8_t>(i);
    r.color = *cv;
    r.mutiple = *mv;
    return r;
}

std::optional<JadeTaskRec> readTask(const pugi::xml_node& e) {
    auto id = attr(e, "id");
    auto des = attr(e, "des");
    auto des2 = attr(e, "des2");
    auto prize = attr(e, "prize");
    if (!id || !des || !des2 || !prize || prize->empty())
        return std::nullopt;
    auto idNumber = JadeWholeNumber(*id);
    auto idv = idNumber ? rounded<std::int32_t>(*idNumber) : std::nullopt;
    if (!idv)
        return std::nullopt;
    JadeTaskRec t;
    t.id = *idv;
    t.des = *des;
    t.des2 = *des2;
    // The prize text is "a:b" pairs separated by ';'. b is the text between the first colon and a
    // second one, or the end, so "5:100:x;7:20" gives prize1 {5, 7} and prize2 {100, 20}. Any bad
    // pair rejects the whole task.
    for (const std::string& pair : foundations::splitOn(*prize, ';')) {
        const std::size_t colon = pair.find(':');
        if (colon == std::string::npos)
            return std::nullopt;
        const std::size_t colon2 = pair.find(':', colon + 1);
        auto a = rounded<std::int32_t>(JadeLeadingNumber(pair.substr(0, colon)));
        auto b = rounded<std::int32_t>(JadeLeadingNumber(
            pair.substr(colon + 1, colon2 == std::string::npos ? colon2 : colon2 - colon - 1)));
        // The cap keeps the count within the int16 it is stored in.
        if (!a || !b || t.prize1.size() >= 32767)
            return std::nullopt;
        t.prize1.push_back(*a);
        t.prize2.push_back(*b);
    }
    t.count = static_cast<std::int16_t>(t.prize1.size());
    return t;
}

std::unique_ptr<media::SpriteSheet> makeSheet(app::Client& c, const std::string& name) {
    return std::make_unique<media::SpriteSheet>(c.MainForm().Pic1, c.runtime(), c.svc.resources,
                                                name);
}

}  // namespace

double JadeLeadingNumber(std::string_view text) {
    return foundations::LeadingNumber(text, foundations::NumberRules::kLenient);
}

std::optional<double> JadeWholeNumber(std::string_view text) {
    return foundations::WholeNumber(text, foundations::NumberRules::kLenient);
}

JadeTables ReadJadeTasks(const pugi::xml_node& root) {
    JadeTables out;
    if (pugi::xml_node rank = root.child("rank")) {
        if (auto n = tableCount(rank)) {
            // The table holds n + 1 default records with slot 0 unused. A missing or malformed
            // "lvlN" or "task_N" element leaves its slot at the default.
            out.ranks.assign(static_cast<std::size_t>(*n) + 1, JadeRankRec{});
            for (int i = 1; i <= *n; ++i) {
                pugi::xml_node e = rank.child(("lvl" + std::to_string(i)).c_str());
                if (!e)
                    continue;
                if (auto r = readLevel(e, i))
                    out.ranks[static_cast<std::size_t>(i)] = *r;
            }
        }
    }
    if (pugi::xml_node task = root.child("task")) {
        if (auto n = tableCount(task)) {
            out.tasks.assign(static_cast<std::size_t>(*n) + 1, JadeTaskRec{});
            for (int i = 1; i <= *n; ++i) {
                pugi::xml_node e = task.child(("task_" + std::to_string(i)).c_str());
                if (!e)
                    continue;
                if (auto t = readTask(e))
                    out.tasks[static_cast<std::size_t>(i)] = std::move(*t);
            }
        }
    }
    // When a table's element or count is missing, that table comes back with no entries at all,
    // not even slot 0.
    return out;
}

bool GetJadeTask(app::Client& c) {
    auto& e = c.economy;
    // Both tables are reset to a single default slot first, so a missing or unreadable file leaves
    // them in that state.
    e.JadeRank.assign(1, JadeRankRec{});
    e.JadeTask.assign(1, JadeTaskRec{});
    const std::string path = platform::joinPath(platform::programFolder(), "jadetask.xml");
    if (!platform::fileExists(path, platform::FileOrigin::Own))
        return false;
    pugi::xml_document doc;  // a document of its own
    if (!platform::loadXmlFile(path, platform::FileOrigin::Own, doc) || !doc.document_element())
        return false;
    // The tables replace the defaults whole, so they take ReadJadeTasks' sizes.
    JadeTables t = ReadJadeTasks(doc.document_element());
    e.JadeRank = std::move(t.ranks);
    e.JadeTask = std::move(t.tasks);
    return true;
}

void HideJadeTask(app::Client& c) {
    c.MainForm().Pic_Jadetask.Visible = false;
}

void initJadeTask(app::Client& c) {
    auto& e = c.economy;
    auto& f = c.MainForm();
    const double sx = c.foundations.g_ScaleX;
    const double sy = c.foundations.g_ScaleY;
    e.JadeRank.assign(1, JadeRankRec{});
    e.JadeTask.assign(1, JadeTaskRec{});
    e.g_JadeAniTime = 0;
    e.g_bJadeAni = false;
    GetJadeTask(c);

    // The task panel sits at (680, 88) in scaled coordinates and is 200 x 70.
    f.Pic_Jadetask.Move(680 * sx, 88 * sy, 200, 70);
    f.Pic_Jadetask.Cls();
    if (ui::Picture p = foundations::LoadResGifPicture(c, kDesignJadeTask, kEconomyDesignType);
        !p.isNull())
        f.Pic_Jadetask.setPicture(p);

    // The sheets are created only once; later calls reload and reposition the same ones.
    if (!f.APNG_Jadefinish)
        f.APNG_Jadefinish = makeSheet(c, "APNG_Jadefinish");
    media::SpriteSheet& medal = *f.APNG_Jadefinish;
    medal.LoadAnimation(817, 0, 0, 4, 4);
    medal.Pause();
    medal.surface().Visible = false;
    // The medal is 350 * sy on both sides.
    medal.Move(340 * sx, 171 * sy, 350 * sy, 350 * sy);
    f.Pic1.bringToFront(medal.surface());
    medal.Start(-1, 100);

    if (!f.APNG_JadeKuang)
        f.APNG_JadeKuang = makeSheet(c, "APNG_JadeKuang");
    media::SpriteSheet& banner = *f.APNG_JadeKuang;
    banner.LoadAnimation(819, 0, 0, 1, 1);
    banner.Pause();
    banner.surface().Visible = false;
    const auto& m = medal.surface();
    // The banner is placed against the medal: 30 * sx to its left, with its top 50 * sx above the
    // medal's bottom edge.
    banner.Move(m.Left - 30 * sx, m.Top + m.Height - 50 * sx, 418, 86);
    f.Pic1.sendToBack(banner.surface());
    banner.Start(-1, 100);

    if (f.APNG_JadeNum.empty())
        f.APNG_JadeNum.push_back(makeSheet(c, "APNG_JadeNum"));
    media::SpriteSheet& digit = *f.APNG_JadeNum[0];
    digit.LoadAnimation(818, 0, 0, 1, 10);
    digit.Pause();
    digit.surface().Visible = false;
    const auto& b = banner.surface();
    // This offset of 134 is the first digit's initial place; ShowJadePrize moves it by
    // digitOffsets before each showing.
    digit.Move(b.Left + 134 * sx, b.Top + 27 * sx, 22, 29);
    f.Pic1.bringToFront(digit.surface());

    // Ends with the panel hidden and every flag of the reward sequence cleared, so the next hand
    // starts from the first step.
    HideJadeTask(c);
    e.g_bJadeTimer = false;
    e.g_bJadePrize = false;
    e.g_bJadeShowing = false;
}

}  // namespace economy
