// The sound settings window drawn off-screen from the real pictures at both scales. Set
// RAVOLT_SCREENSHOT_DIR to keep the pictures for a look.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "foundations/pictures.h"
#include "host/qt_app.h"
#include "host/renderer.h"
#include "media/settings.h"
#include "resources/embedded.h"
#include "support/screen_checks.h"
#include "support/temp_dir.h"
#include "support/test_client.h"

namespace {

// Pixels of r that differ between two pictures.
int changedIn(const QImage& a, const QImage& b, QRect r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

}  // namespace

TEST(SettingsScreens, TheWindowAtBothScales) {
    hosttest::app();
    const support::TempDir folder("ravolt-settings-screen");
    const std::string& home = folder.path;
    ::setenv("RAVOLT_HOME", home.c_str(), 1);
    for (double scale : {1.0, 0.78125}) {
        SCOPED_TRACE(scale);
        TestClient t;
        resources::registerAll(t.resources);
        t.client.foundations.g_ScaleX = t.client.foundations.g_ScaleY = scale;
        foundations::InitPicIds(t.client);
        t.client.media.g_bMusic = t.client.media.g_bSoundEffect = t.client.media.g_bSound = true;
        auto& form = t.client.VosSet();
        form.Command2[2].Click();  // one option shows 开启
        form.Show();
        host::Renderer renderer(t.client.desktop);
        QImage shot = renderer.grab(form);
        ASSERT_EQ(shot.size(), QSize(221, 331));
        if (const char* dir = std::getenv("RAVOLT_SCREENSHOT_DIR"))
            shot.save(QString::fromStdString(std::string(dir) + "/vosset-" +
                                             (scale == 1.0 ? "full" : "reduced") + ".png"));
        // Every label and button shows its picture over the background.
        std::vector<ui::Image*> shown;
        for (int i = 0; i < 4; ++i) shown.push_back(&form.Image1[i]);
        for (int i = 0; i < 4; ++i) shown.push_back(&form.Command2[i]);
        for (int i = 0; i < 2; ++i) shown.push_back(&form.Command1[i]);
        for (ui::Image* img : shown) img->Visible = false;
        QImage bare = renderer.grab(form);
        for (ui::Image* img : shown) {
            SCOPED_TRACE(img->Name + " " + std::to_string(img->Index));
            QRect r = screens::rectOf(*img);
            EXPECT_GT(changedIn(shot, bare, r), r.width() * r.height() / 3);
        }
        // The options show their flags after the click: on, on, off.
        EXPECT_EQ(form.Command2[1].pictureNumber(), 174);
        EXPECT_EQ(form.Command2[2].pictureNumber(), 175);
    }
    ::unsetenv("RAVOLT_HOME");
}
