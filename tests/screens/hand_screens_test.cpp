// Full hands laid out on the table at both scales, drawn off-screen from the real pictures.
// Set RAVOLT_SCREENSHOT_DIR to keep the pictures for a look.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <string>

#include "cards/card_table.h"
#include "cards/hand_layout.h"
#include "host/qt_app.h"
#include "host/renderer.h"
#include "resources/embedded.h"

namespace {

// Two packs' worth of cards in a fixed order; the first n make the hand.
const char* kDeal =
    "SA S5 H3 BJ C9 D2 HK S5 D7 CQ H8 LJ DA C4 HT S9 D9 C2 HQ SK H2 DT C7 S3 BJ HA C5 DK S8 "
    "H6 CA D4 ST";

std::string firstCards(int n) {
    std::string out;
    std::size_t pos = 0;
    for (int i = 0; i < n; ++i) {
        std::size_t end = std::string(kDeal).find(' ', pos);
        cardtest::addWord(out, std::string(kDeal).substr(pos, end - pos));
        pos = end + 1;
    }
    return out;
}

}  // namespace

TEST(HandScreens, FullHandsLieInOneOrderedRowAtBothScales) {
    hosttest::app();
    struct Row {
        double scale;
        int cards;
    } rows[] = {{1.0, 25}, {1.0, 33}, {0.78125, 25}, {0.78125, 33}};
    for (const Row& r : rows) {
        cardtest::CardTable t(r.scale);
        resources::registerAll(t.resources);
        t.trump(2, 4);  // twos are the trump rank, hearts the trump suit
        t.deal(firstCards(r.cards));
        auto& form = t.client.MainForm();
        form.Show();
        // As the callers do: both sorts, the layout, then the cards shown at rest.
        cards::sortbyhs(t.client, 0, r.cards);
        cards::sortbyval(t.client, 0, r.cards);
        cards::ArrangeOwnCards(t.client, r.cards);
        for (int i = 0; i < r.cards; ++i) {
            t.slotImage(i).Visible = t.slotImage(i).Enabled = true;
            t.slotImage(i).Top = t.st().g_CardTop;
        }

        // Every card shows its picture, inside the table, left to right at one step.
        const auto& own = t.st().custom[0];
        double step = 0;
        for (int i = 0; i < r.cards; ++i) {
            const ui::Image& img = t.slotImage(i);
            SCOPED_TRACE(testing::Message() << r.scale << " x " << r.cards << " card " << i);
            EXPECT_GT(img.pictureNumber(), 0);
            EXPECT_GE(img.Left, 0);
            EXPECT_LE(img.Left + img.Width, 1024 * r.scale + 1);
            if (i > 0) {
                double d = img.Left - t.slotImage(i - 1).Left;
                EXPECT_GT(d, 0);
                if (i == 1)
                    step = d;
                EXPECT_NEAR(d, step, 1.0);
            }
        }
        EXPECT_EQ(own.sum, r.cards);

        host::Renderer renderer(t.client.desktop);
        QImage shot = renderer.grab(form);
        EXPECT_FALSE(shot.isNull());
        if (const char* dir = std::getenv("RAVOLT_SCREENSHOT_DIR")) {
            shot.save(QString::fromStdString(std::string(dir) + "/hand-" + std::to_string(r.cards) +
                                             (r.scale == 1.0 ? "-full" : "-small") + ".png"));
        }
    }
}
