/*
 * Fills the picture-id tables in client.foundations with resource numbers as decimal text, by one
 * numbering when g_ScaleX is exactly 1.0 and another otherwise. It also loads a numbered resource
 * as a picture, refusing anything but GIF, JPEG or BMP. LoadPicIdGif reads a table entry back as a
 * number before loading it.
 */
#include "foundations/pictures.h"

#include <climits>
#include <cmath>

#include "app/client.h"
#include "foundations/numbers.h"

namespace foundations {

void InitPicIds(app::Client& client) {
    State& s = client.foundations;
    // An exact comparison: a scale of 0.999 already selects the reduced numbering.
    const bool full = client.foundations.g_ScaleX == 1.0;
    auto id = [](int n) { return std::to_string(n); };

    // Only indices suit*16 + 3..15 and 16..18 are written. The rest, such as 0..2 and 32..34, stay
    // empty.
    s.CardPicId.fill({});
    for (int suit = 0; suit < 4; ++suit) {
        for (int r = 3; r <= 15; ++r) {
            int pic;
            if (full) {
                // On full scale the number equals the index: suit 2, rank 5 gives 37.
                pic = suit * 16 + r;
            } else if (r <= 13) {
                pic = 300 + 13 * suit + r;  // three to king
            } else {
                // Reduced numbering for suit 1: rank 14 gives 314, rank 15 gives 315, rank 3 gives
                // 316, rank 13 gives 326.
                pic = (r == 14 ? 301 : 302) + 13 * suit;  // the small set runs ace, two, three...
            }
            s.CardPicId[static_cast<std::size_t>(suit * 16 + r)] = id(pic);
        }
    }
    s.CardPicId[16] = id(full ? 16 : 353);  // small joker
    s.CardPicId[17] = id(full ? 17 : 354);  // big joker
    s.CardPicId[18] = id(18);               // the card back has one size

    for (int i = 0; i < 20; ++i)
        s.ButtonPicId[static_cast<std::size_t>(i)] = id(full || i < 2 ? 150 + i : 281 + i);
    for (int i = 0; i < 8; ++i) s.DialogPicId[static_cast<std::size_t>(i)] = id(170 + i);
    static const int operation[10] = {178, 179, 181, 182, 187, 188, 189, 190, 191, 192};
    for (int i = 0; i < 10; ++i) s.OperationPicId[static_cast<std::size_t>(i)] = id(operation[i]);
    for (int i = 0; i < 20; ++i) s.AvatarPicId[static_cast<std::size_t>(i)] = id(240 + i);
    static const int ready[4] = {280, 281, 282, 280};
    for (int i = 0; i < 4; ++i) s.ReadyPicId[static_cast<std::size_t>(i)] = id(ready[i]);
}

ui::Picture LoadResGifPicture(app::Client& client, int number, std::string_view typeName) {
    // A null pointer means there is no resource of that type and number; the picture comes back
    // null.
    const std::span<const std::uint8_t>* bytes = client.svc.resources.find(typeName, number);
    if (!bytes)
        return {};
    ui::Picture p = ui::pictureFromBytes(*bytes, number);
    switch (p.format) {
        case ui::PictureFormat::Gif:
        case ui::PictureFormat::Jpeg:
        case ui::PictureFormat::Bmp:
            return p;
        default:
            return {};  // the picture loader takes no PNG
    }
}

void LoadGifImage(app::Client& client, int number, ui::Image& image) {
    LoadResGif(client, number, "GIF", image);
}

std::int16_t LoadPicIdGif(app::Client& client, const std::string& id, ui::Image& image) {
    const auto v = WholeNumber(id, NumberRules::kTyped);
    // An empty or non-numeric entry becomes -1, so the range check below refuses it. A fraction is
    // rounded to a whole number first.
    const double number = v ? std::nearbyint(*v) : -1;
    if (number < 0 || number > INT_MAX)
        return 0;
    return LoadResGif(client, static_cast<int>(number), "GIF", image);
}

}  // namespace foundations
