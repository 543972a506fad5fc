// The portal's pages and the VIP popup.
#include "economy/portal.h"

#include "app/client.h"
#include "cards/seats.h"
#include "foundations/helpers.h"
#include "foundations/ini_file.h"
#include "foundations/md5.h"
#include "foundations/pictures.h"
#include "platform/files.h"
#include "platform/gbk.h"

namespace economy {

namespace {

// Loads the resource with this number, of resource type "GIF", into the image; every popup and
// recharge button picture in this file comes through here.
void loadGif(app::Client& c, int number, ui::Image& image) {
    foundations::LoadResGif(c, number, "GIF", image);
}

// These are the bytes PercentEncodeGbk passes through unchanged. The parameter is unsigned, so GBK
// bytes of 0x80 and above never match a range and are always escaped.
bool unreserved(unsigned char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
           ch == '-' || ch == '_' || ch == '.' || ch == '~';
}

// Reads portal.ini again on every call, so a changed file takes effect at the next click without a
// restart.
PortalSettings settings() {
    return ReadPortalSettings(PortalSettingsFile());
}

// An address carrying the password goes to the browser as a secret: never in any process's
// arguments.
bool openUrl(app::Client& c, const std::string& url, bool secret = false) {
    // An address that platform::isHttpUrl rejects is not opened, and the caller gets false.
    if (!platform::isHttpUrl(url))
        return false;
    if (secret)
        c.svc.urls.openSecret(url);
    else
        c.svc.urls.open(url);
    return true;
}

}  // namespace

PortalSettings ReadPortalSettings(const std::string& path) {
    foundations::classIniFile ini;
    ini.INIFileName(path);
    PortalSettings s;
    s.base = ini.GetIniKey("portal", "base");
    while (!s.base.empty() && s.base.back() == '/') s.base.pop_back();
    s.key = ini.GetIniKey("portal", "key");
    return s;
}

std::string PortalSettingsFile() {
    return platform::joinPath(platform::programFolder(), "portal.ini");
}

std::string PercentEncodeGbk(const std::string& text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (char ch : platform::toGbk(text)) {
        const auto u = static_cast<unsigned char>(ch);
        if (unreserved(u)) {
            out += ch;
        } else {
            // The high nibble comes from u >> 4 and the low one from u & 15: byte 0xB0 becomes
            // "%B0", and a space (0x20) becomes "%20".
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    return out;
}

std::optional<std::string> MembershipUrl(const PortalSettings& portal, const std::string& name,
                                         const std::string& password) {
    // A name of only blanks counts as empty, so no link is built and nothing is signed.
    if (foundations::trimBlanks(name).empty() || portal.base.empty() || portal.key.empty())
        return std::nullopt;
    // Name, password and key are joined with no separator before hashing. The key itself never
    // appears in the address, only in the digest.
    const std::string digest = foundations::Md5HexOfString(name + password + portal.key);
    return portal.base + "/chongzhi/member.php?l=" + PercentEncodeGbk(name) +
           "&z=" + PercentEncodeGbk(password) + "&m=" + digest;
}

void OpenPortalPage(app::Client& c, const std::string& path) {
    const PortalSettings portal = settings();
    if (portal.base.empty())
        return;
    openUrl(c, portal.base + path);
}

bool OpenMembershipPage(app::Client& c) {
    const std::optional<std::string> url =
        MembershipUrl(settings(), cards::SeatAccount(c, 0), c.table.g_Password);
    // Short-circuits: with no URL nothing is opened and the result is false. Otherwise the result
    // is whatever openUrl reports.
    return url && openUrl(c, *url, true);
}

void img_vip_Click(app::Client& c, int index) {
    // The index selects one of the four Detail entries, so anything outside 0..3 is ignored before
    // the lookup.
    if (index < 0 || index > 3)
        return;
    const int level = c.foundations.Detail[static_cast<std::size_t>(index)].vip;
    if (level < 1 || level > 6)
        return;
    auto& f = c.MainForm();
    // Levels 1..6 load GIFs 756..761.
    loadGif(c, 755 + level, f.img_vipshow);
    loadGif(c, 702, f.img_buyvip);
    loadGif(c, 708, f.img_vipclose);
    // Each image is raised above Pic1 in this order, so the close image ends up on top.
    for (ui::Image* i : {&f.img_vipshow, &f.img_buyvip, &f.img_vipclose}) {
        i->Visible = true;
        f.Pic1.bringToFront(*i);
    }
}

void img_vipclose_Click(app::Client& c) {
    auto& f = c.MainForm();
    f.img_vipshow.Visible = f.img_buyvip.Visible = f.img_vipclose.Visible = false;
}

// Puts back the plain button images 702 and 708, undoing the hover images 703 and 709 that the two
// handlers below load.
void img_vipshow_MouseMove(app::Client& c) {
    auto& f = c.MainForm();
    loadGif(c, 702, f.img_buyvip);
    loadGif(c, 708, f.img_vipclose);
    f.img_buyvip.Visible = f.img_vipclose.Visible = true;
}

void img_buyvip_MouseMove(app::Client& c) {
    auto& f = c.MainForm();
    if (f.img_buyvip.Visible)
        loadGif(c, 703, f.img_buyvip);
}

void img_vipclose_MouseMove(app::Client& c) {
    auto& f = c.MainForm();
    if (f.img_vipclose.Visible)
        loadGif(c, 709, f.img_vipclose);
}

void img_buyvip_Click(app::Client& c) {
    const std::optional<std::string> url =
        MembershipUrl(settings(), cards::SeatAccount(c, 0), c.table.g_Password);
    if (!url)
        return;
    loadGif(c, 703, c.MainForm().img_buyvip);
    openUrl(c, *url, true);
}

void img_chzhi_Click(app::Client& c, int index) {
    if (index != 1 && index != 2)
        return;
    ui::Image& b = c.MainForm().img_chzhi[index];
    // The Tag holds the button's state: "1" means the hover image is shown, "2" means clicked. A
    // repeat click while the Tag is "2" opens nothing until a mouse move sets it back to "1".
    if (b.Tag.get() == "2")
        return;
    b.Tag = "2";
    // Index 1 loads 810 and index 2 loads 813; the hover images are 809 and 812.
    loadGif(c, 807 + 3 * index, b);
    OpenPortalPage(c, index == 1 ? "/netpay/netpaylog.php" : "/alipay");
}

void img_chzhi_MouseMove(app::Client& c, int index) {
    if (index != 1 && index != 2)
        return;
    ui::Image& b = c.MainForm().img_chzhi[index];
    if (b.Tag.get() == "1")
        return;
    b.Tag = "1";
    loadGif(c, 806 + 3 * index, b);
}

}  // namespace economy
