// ravolt-gallery: a window that shows any numbered picture, or all cards at full scale or at the
// reduced scale, drawn by the host from the control model as the program's windows are.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/renderer.h"
#include "media/gif_control.h"
#include "platform/files.h"
#include "platform/toolkit_runtime.h"
#include "resources/embedded.h"
#include "ui/form.h"
#include "ui/resources.h"

namespace {

// Printed for --help or -h. The --gif-frames part spells out dumpGifFrames' output lines and exit
// codes.
const char* const kUsage =
    "usage: ravolt-gallery [NUMBER | cards | small]\n"
    "       ravolt-gallery --gif-frames FILE.gif OUTDIR\n"
    "Shows the program's numbered pictures: picture NUMBER (default the first), or every card\n"
    "at full scale (92 x 122) or at the reduced scale (72 x 95), each suit from the ace to the\n"
    "king, then the jokers and the back. Type a number and Enter, or Up / Down for the next or\n"
    "previous picture; click a tab or a card; Esc or the window's close button quits.\n"
    "\n"
    "--gif-frames FILE.gif OUTDIR\n"
    "    Loads FILE.gif through the animated GIF control, composes every frame as the control\n"
    "    draws it at scale 1 without mirroring, and writes OUTDIR/frame-N.png (N from 0, the\n"
    "    folder made when missing): RGBA, the image's size, alpha 0 where the control shows\n"
    "    what lies behind it. Prints \"frame N delay_ms D\" for each frame (D: how long the\n"
    "    control shows it, its delay raised to the 50 ms minimum), then \"loops L\" (0: for\n"
    "    ever), and exits 0; a file that does not load prints one line \"error: ...\" and\n"
    "    exits 1. Needs no display.\n";

// Picture shows one numbered picture with the number box. Cards and Small show the card grid at
// the two scales.
enum class Page { Picture, Cards, Small };

// The cards of a page in the order A, 2..K for each suit (diamonds, clubs, hearts, spades),
// then the two jokers: full-scale pictures are numbered by suit and face (the ace 14, the
// two 15), reduced-scale ones from 301 in this order already.
std::vector<int> cardNumbers(Page page) {
    std::vector<int> out;
    // At full scale suit s adds 16 s to the face: ace 14, two 15, three 3, up to king 13, so the
    // clubs ace is 30. At the reduced scale each card is 301 + 13 s + i, so the spade king is 301
    // + 39 + 12 = 352.
    for (int s = 0; s < 4; ++s)
        for (int i = 0; i < 13; ++i)
            out.push_back(page == Page::Small ? 301 + 13 * s + i
                                              : 16 * s + (i == 0   ? 14
                                                          : i == 1 ? 15
                                                                   : i + 1));
    // The jokers follow the 52 suit cards: 353 and 354 at the reduced scale, 16 and 17 at full
    // scale.
    if (page == Page::Small) {
        out.insert(out.end(), {353, 354});
    } else {
        out.insert(out.end(), {16, 17});
    }
    return out;
}

// Picture number of the card back. It is added stretched to the faces' size on both card pages.
constexpr int kBack = 18;

// Builds one form holding three tab labels, a number box, an info label, a picture and every card
// image of both pages. All of them are made up front, and show only switches their visibility. The
// constructor lays out and shows the form, and start then picks the first page.
class Gallery {
  public:
    explicit Gallery(const ui::ResourceStore& store)
        : store_(store), numbers_(store.numbers("GIF")) {
        form_.Caption = "ravolt-gallery";
        form_.Move(40, 40, 1242, 692);
        form_.BackColor = ui::rgb(0, 96, 48);
        // KeyPreview sends keys to the form's KeyDown, where onKey takes Esc, Up and Down.
        form_.KeyPreview = true;
        form_.KeyDown = [this](int& key, int) { onKey(key); };
        // Closing the window ends the Qt event loop with status 0.
        form_.QueryUnload = [] { QApplication::exit(0); };
        // The tabs go at 10, 140 and 270. x then ends at 400, which places the number box at 410
        // and the info label at 490.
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
            // The Picture tab shows the last number again rather than only switching page, so the
            // picture and the info are refreshed.
            tab->Click = [this, page] {
                if (page == Page::Picture)
                    showPicture(shown_);
                else
                    show(page);
            };
            form_.add(*tab);
            // tabs_ keeps each label alive together with its page, so show can recolour it.
            tabs_.push_back({page, std::move(tab)});
            x += 130;
        }
        number_.Move(x + 10, 10, 70, 22);
        number_.KeyPress = [this](int& ascii) {
            // Enter (13) shows the typed number, and setting ascii to 0 swallows the key. atoi
            // gives 0 for text that is not a number.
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
        // Only the position is set. The size comes from whatever picture setPicture gives the
        // image.
        picture_.Move(10, 50);
        form_.add(picture_);
        // A row per suit, then the jokers and the back, which shows at the faces' size.
        for (Page page : {Page::Cards, Page::Small}) {
            const int w = page == Page::Small ? 72 : 92, h = page == Page::Small ? 95 : 122;
            const std::vector<int> numbers = cardNumbers(page);
            // Card i goes to column i % 13 and row i / 13, spaced by the card size plus 2 across
            // and 4 down. At full scale card 13 (the clubs ace) sits at 10, 50 + 126 = 176. The
            // jokers, i = 52 and 53, fill columns 0 and 1 of row 4, and the back takes column 2.
            for (std::size_t i = 0; i < numbers.size(); ++i)
                addCard(page, numbers[i], 10 + static_cast<int>(i % 13) * (w + 2),
                        50 + static_cast<int>(i / 13) * (h + 4));
            ui::Image& back = addCard(page, kBack, 10 + 2 * (w + 2), 50 + 4 * (h + 4));
            // With Stretch the back is drawn at the faces' w x h instead of its own picture size.
            back.Stretch = true;
            back.Width = w;
            back.Height = h;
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
            // An empty argument shows the store's first GIF number, or 3 when the store has none.
            // Any other text goes through atoi.
            showPicture(arg.empty() ? (numbers_.empty() ? 3 : numbers_.front())
                                    : std::atoi(arg.c_str()));
        }
    }

  private:
    struct Card {
        Page page;
        std::unique_ptr<ui::Image> image;
    };

    // A number the store lacks gives a null Picture, which describe reports as no such picture.
    ui::Picture load(int n) const {
        const auto* bytes = store_.find("GIF", n);
        return bytes ? ui::pictureFromBytes(*bytes, n) : ui::Picture{};
    }

    // Each card stays hidden until show selects its page. Clicking a card opens the Picture page
    // at its number. cards_ owns the image.
    ui::Image& addCard(Page page, int n, int x, int y) {
        auto img = std::make_unique<ui::Image>("card" + std::to_string(n));
        img->Move(x, y);
        img->setPicture(load(n));
        img->ToolTipText = std::to_string(n);
        img->MousePointer = 99;
        img->Click = [this, n] { showPicture(n); };
        img->Visible = false;
        form_.add(*img);
        cards_.push_back({page, std::move(img)});
        return *cards_.back().image;
    }

    // page_ records the page, and the tab colours, card visibility and picture controls follow it.
    // The info text is filled only on the Picture page, from the picture showPicture last set.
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

    // The picture must be set before show, because show's describe reads picture_.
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

    // 27 is Esc, and 38 and 40 are the Up and Down key codes. Handled keys are set to 0 so they go
    // no further. Other keys return unchanged.
    void onKey(int& key) {
        switch (key) {
            case 27:
                QApplication::exit(0);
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

    // A reference: the store must outlive the Gallery, as main's does.
    const ui::ResourceStore& store_;
    std::vector<int> numbers_;
    // Declared before form_, so the form is built on a desktop that already exists.
    ui::Desktop desktop_;
    ui::Form form_{desktop_, "Gallery"};
    std::vector<std::pair<Page, std::unique_ptr<ui::Label>>> tabs_;
    ui::TextBox number_{"number"};
    ui::Label info_{"info"};
    ui::Image picture_{"picture"};
    std::vector<Card> cards_;
    Page page_ = Page::Picture;
    // Starts at 3, the same fallback start uses.
    int shown_ = 3;
};

// Writes every frame of a GIF file as the animated GIF control composes it.
int dumpGifFrames(const std::string& file, const std::string& outDir) {
    // The read only checks that the file can be read within media::kMaxGifFileBytes. The control
    // then loads the file itself.
    if (!platform::readFile(file, platform::FileOrigin::Installed, media::kMaxGifFileBytes)) {
        std::printf("error: cannot read %s\n", file.c_str());
        return 1;
    }
    // Without a runtime the control builds every frame at the load and plays nothing; the
    // step action shows one frame after the other, composed in order.
    media::ucAniGIF gif("gif");
    gif.setStretch(4);
    gif.setDelayAnimation(2);
    if (!gif.LoadAnimatedGIF_File(file)) {
        std::printf("error: %s holds no GIF image the control can show\n", file.c_str());
        return 1;
    }
    if (!QDir().mkpath(QString::fromStdString(outDir))) {
        std::printf("error: cannot make the folder %s\n", outDir.c_str());
        return 1;
    }
    const int n = gif.FrameCount();
    // Frame 1 is what the load composed. Each later frame is reached with the step action, so
    // files are written in order and named from 0.
    for (int i = 1; i <= n; ++i) {
        if (i > 1)
            gif.setAction(3);
        const ui::Picture& p = gif.composedImage();
        // The QImage wraps the picture's bytes at 4 bytes per pixel with no row padding and makes
        // no copy, so it is saved within this iteration.
        const QImage image(p.bytes->data(), p.width, p.height, p.width * 4,
                           QImage::Format_RGBA8888);
        const QString path = QDir(QString::fromStdString(outDir))
                                 .filePath(QStringLiteral("frame-%1.png").arg(i - 1));
        if (!image.save(path, "PNG")) {
            std::printf("error: cannot write %s\n", path.toLocal8Bit().constData());
            return 1;
        }
        const media::GifFrame& f = gif.state().Frames[static_cast<std::size_t>(i - 1)];
        std::printf("frame %d delay_ms %d\n", i - 1, std::max(f.delay, gif.MinFrameDelay()));
    }
    std::printf("loops %d\n", gif.loops());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // --gif-frames is handled before any QApplication exists, so it needs no display. A wrong
    // argument count ends with status 2.
    if (argc >= 2 && std::strcmp(argv[1], "--gif-frames") == 0) {
        if (argc != 4) {
            std::fprintf(stderr,
                         "ravolt-gallery: --gif-frames needs FILE.gif and OUTDIR (try --help)\n");
            return 2;
        }
        return dumpGifFrames(argv[2], argv[3]);
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // Any other argument starting with '-' that is not a help flag ends with status 2.
        if (argv[i][0] == '-') {
            std::fprintf(stderr, "ravolt-gallery: unknown option %s (try --help)\n", argv[i]);
            return 2;
        }
    }
    // Where XDG_RUNTIME_DIR is not set, Qt starts with a throwaway runtime folder of ours.
    std::optional<platform::ToolkitRuntimeFolder> runtimeFolder(std::in_place);
    QApplication app(argc, argv);
    // The folder object lives only while QApplication is being constructed.
    runtimeFolder.reset();
    ui::ResourceStore store;
    resources::registerAll(store);
    Gallery gallery(store);
    // sync comes after start, so the page that start chose is what the renderer draws before the
    // event loop runs.
    host::Renderer renderer(gallery.desktop());
    gallery.start(argc > 1 ? argv[1] : "");
    renderer.sync();
    return app.exec();
}
