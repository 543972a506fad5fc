// ravolt-gallery [number | cards | small]: a window that shows any numbered picture, or all
// cards at full scale (92 x 122) or at the reduced scale (72 x 95), drawn by the host from the
// control model as the program's windows are.
//
// Type a number and Enter, or Up / Down for the next or previous picture; click a tab or a card;
// Esc quits.
#include <QApplication>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "host/renderer.h"
#include "resources/embedded.h"
#include "ui/form.h"
#include "ui/resources.h"

namespace {

enum class Page { Picture, Cards, Small };

class Gallery {
  public:
    explicit Gallery(const ui::ResourceStore& store)
        : store_(store), numbers_(store.numbers("GIF")) {
        form_.Caption = "ravolt-gallery";
        form_.Move(40, 40, 1242, 692);
        form_.BackColor = ui::rgb(0, 96, 48);
        form_.KeyPreview = true;
        form_.KeyDown = [this](int& key, int) { onKey(key); };
        int x = 10;
        for (auto [page, caption] :
             {std::pair{Page::Picture, "Picture"}, std::pair{Page::Cards, "Cards 92 x 122"},
              std::pair{Page::Small, "Cards 72 x 95"}}) {
            auto tab = std::make_unique<ui::Label>(caption);
            tab->Caption = caption;
            tab->Move(x, 10, 120, 22);
            tab->Align = ui::Alignment::Center;
            tab->BackStyle = 1;
            tab->Font.Size = 10.5;
            tab->MousePointer = 99;
            tab->Click = [this, page] { show(page); };
            form_.add(*tab);
            tabs_.push_back({page, std::move(tab)});
            x += 130;
        }
        number_.Move(x + 10, 10, 70, 22);
        number_.KeyPress = [this](int& ascii) {
            if (ascii == 13) {
                ascii = 0;
                showPicture(std::atoi(number_.Text.c_str()));
            }
        };
        form_.add(number_);
        info_.Move(x + 90, 12, 500, 22);
        info_.ForeColor = ui::rgb(255, 255, 255);
        info_.Font.Size = 10.5;
        form_.add(info_);
        picture_.Move(10, 50);
        form_.add(picture_);
        // Full scale: a row per suit, three to two; then the jokers and the back.
        for (int s = 0; s < 4; ++s)
            for (int r = 3; r <= 15; ++r)
                addCard(Page::Cards, 16 * s + r, 10 + (r - 3) * 94, 50 + s * 126);
        for (int i = 0; i < 3; ++i) addCard(Page::Cards, 16 + i, 10 + i * 94, 50 + 4 * 126);
        // Reduced scale: a row per suit, ace to king; then the jokers and the (full-scale) back.
        for (int s = 0; s < 4; ++s)
            for (int i = 0; i < 13; ++i)
                addCard(Page::Small, 301 + 13 * s + i, 10 + i * 76, 50 + s * 99);
        int x2 = 10;
        for (int n : {353, 354, 18}) {
            addCard(Page::Small, n, x2, 50 + 4 * 99);
            x2 += n == 18 ? 0 : 76;
        }
        form_.Show();
    }

    ui::Desktop& desktop() { return desktop_; }

    void start(const std::string& arg) {
        if (arg == "cards") {
            show(Page::Cards);
        } else if (arg == "small") {
            show(Page::Small);
        } else {
            showPicture(arg.empty() ? (numbers_.empty() ? 3 : numbers_.front())
                                    : std::atoi(arg.c_str()));
        }
    }

  private:
    struct Card {
        Page page;
        std::unique_ptr<ui::Image> image;
    };

    ui::Picture load(int n) const {
        const auto* bytes = store_.find("GIF", n);
        return bytes ? ui::pictureFromBytes(*bytes, n) : ui::Picture{};
    }

    void addCard(Page page, int n, int x, int y) {
        auto img = std::make_unique<ui::Image>("card" + std::to_string(n));
        img->Move(x, y);
        img->setPicture(load(n));
        img->ToolTipText = std::to_string(n);
        img->MousePointer = 99;
        img->Click = [this, n] { showPicture(n); };
        img->Visible = false;
        form_.add(*img);
        cards_.push_back({page, std::move(img)});
    }

    void show(Page page) {
        page_ = page;
        for (auto& [p, tab] : tabs_) {
            tab->BackColor = p == page ? ui::rgb(255, 230, 150) : ui::rgb(200, 200, 200);
        }
        for (auto& c : cards_) c.image->Visible = c.page == page;
        picture_.Visible = page == Page::Picture;
        number_.Visible = page == Page::Picture;
        info_.Caption = page == Page::Picture ? describe(shown_) : "";
    }

    void showPicture(int n) {
        shown_ = n;
        picture_.setPicture(load(n));
        number_.Text = std::to_string(n);
        show(Page::Picture);
    }

    std::string describe(int n) const {
        const ui::Picture& p = picture_.picture();
        if (p.isNull())
            return std::to_string(n) + ": no such picture";
        const char* format = p.format == ui::PictureFormat::Gif    ? "GIF"
                             : p.format == ui::PictureFormat::Png  ? "PNG"
                             : p.format == ui::PictureFormat::Jpeg ? "JPEG"
                                                                   : "other";
        return std::to_string(n) + ": " + format + " " + std::to_string(p.width) + " x " +
               std::to_string(p.height);
    }

    // The next or previous number that has a picture.
    int step(int from, int dir) const {
        if (numbers_.empty())
            return from;
        if (dir > 0) {
            for (int n : numbers_)
                if (n > from)
                    return n;
            return numbers_.front();
        }
        for (auto it = numbers_.rbegin(); it != numbers_.rend(); ++it)
            if (*it < from)
                return *it;
        return numbers_.back();
    }

    void onKey(int& key) {
        switch (key) {
            case 27:
                QApplication::quit();
                break;
            case 38:
                showPicture(step(shown_, -1));
                break;  // Up
            case 40:
                showPicture(step(shown_, +1));
                break;  // Down
            default:
                return;
        }
        key = 0;
    }

    const ui::ResourceStore& store_;
    std::vector<int> numbers_;
    ui::Desktop desktop_;
    ui::Form form_{desktop_, "Gallery"};
    std::vector<std::pair<Page, std::unique_ptr<ui::Label>>> tabs_;
    ui::TextBox number_{"number"};
    ui::Label info_{"info"};
    ui::Image picture_{"picture"};
    std::vector<Card> cards_;
    Page page_ = Page::Picture;
    int shown_ = 3;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ui::ResourceStore store;
    resources::registerAll(store);
    Gallery gallery(store);
    host::Renderer renderer(gallery.desktop());
    gallery.start(argc > 1 ? argv[1] : "");
    renderer.sync();
    return app.exec();
}
