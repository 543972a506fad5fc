// The portal's web pages, opened in the player's browser: the exchange, payment and membership
// pages, and the table's VIP popup whose button opens the membership page.
#pragma once

#include <optional>
#include <string>

#include "app/client_fwd.h"

namespace economy {

// Where the portal lives and the key its membership links are signed with: settings kept in
// portal.ini beside the program (section "portal", keys "base" and "key"), never in the
// program itself.
struct PortalSettings {
    std::string base;  // scheme and host, e.g. "https://portal.example"
    std::string key;
};
PortalSettings ReadPortalSettings(const std::string& path);
// portal.ini in the program folder.
std::string PortalSettingsFile();

// Text as a URL parameter: its GBK bytes, every byte but letters, digits and "-_.~"
// percent-encoded.
std::string PercentEncodeGbk(const std::string& text);
// The signed membership address for an account; nullopt when the name is empty or blanks, or
// there is no base or key. The digest is MD5 over the GBK bytes of name, password and key.
std::optional<std::string> MembershipUrl(const PortalSettings& portal, const std::string& name,
                                         const std::string& password);

// Opens the page at `path` ("/duihuan", ...) of the portal's web server in the browser.
void OpenPortalPage(app::Client& c, const std::string& path);
// Opens the own account's membership page; false when nothing opened.
bool OpenMembershipPage(app::Client& c);

// The VIP popup and the recharge buttons.
void img_vip_Click(app::Client& c, int index);
void img_vipclose_Click(app::Client& c);
void img_vipshow_MouseMove(app::Client& c);
void img_buyvip_MouseMove(app::Client& c);
void img_vipclose_MouseMove(app::Client& c);
void img_buyvip_Click(app::Client& c);
void img_chzhi_Click(app::Client& c, int index);
void img_chzhi_MouseMove(app::Client& c, int index);

}  // namespace economy
