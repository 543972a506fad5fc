// The rules window: the text of rule.ini, read when the window loads.
#include "app/client.h"
#include "foundations/helpers.h"
#include "foundations/pictures.h"
#include "platform/files.h"
#include "table/around.h"
#include "table/main_window.h"

namespace table {

void rule_Form_Load(app::Client& c, RuleForm& f) {
    // The window stays opaque: its dark text reads on its light sheet.
    foundations::LoadResGif(c, kRuleBackground, kDesignType, f);
    f.setWindowState(ui::WindowState::Normal);
    foundations::CentreOverMainWindow(c, f);
    f.Label1.Caption = "规则";
    const std::string path = platform::joinPath(platform::programFolder(), "\\rule.ini");
    if (!platform::fileExists(path, platform::FileOrigin::Own))
        return;
    // The byte after the cap tells whether a double-byte character stands across it: the text
    // is cut before that character.
    if (auto bytes = platform::readFileHead(path, platform::FileOrigin::Own, kMaxRulesBytes + 1))
        f.Label2.Caption = RulesText(*bytes);
}

void rule_Form_MouseDown(app::Client& c, int button) {
    if (button != ui::kLeftButton)
        return;
    if (RuleForm* f = c.rule.ifLoaded())
        f->requestDrag();
}

}  // namespace table
