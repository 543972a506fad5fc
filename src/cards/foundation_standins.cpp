/*
 * Small helpers for card pictures: integer base-2 logarithm and power of two, the mapping from a
 * card code to a resource number at full or reduced scale, and loading a GIF resource into an
 * image.
 */
#include "cards/foundation_standins.h"

#include "app/client.h"
#include "ui/picture.h"

namespace cards::detail {

// Halving truncates, so 10 → 5 → 2 → 1 gives 3.
int GetLog2(int value) {
    int n = 0;
    while (value > 1) {
        value /= 2;
        ++n;
    }
    return n;
}

int GetPow2(int n) {
    int v = 1;
    // At most 14 doublings, so the largest result is 16384.
    for (int i = 0; i < n && i < 14; ++i) v *= 2;
    return v;
}

std::string CardPicId(const app::Client& client, int code) {
    if (code < 0 || code > 63)
        return {};
    // Code 37 gives s = 2 and r = 5, which at reduced scale is resource 300 + 26 + 5 = 331. Ranks
    // 14 and 15 map to 301 + 13s and 302 + 13s. Codes 16 and 17 at reduced scale map to 353 and
    // 354, and 18 is unchanged at every scale. Other codes with r below 3 have no picture.
    int s = code / 16, r = code % 16;
    if (code == 16 || code == 17 || code == 18) {
        if (client.table.g_ScaleX == 1.0 || code == 18)
            return std::to_string(code);
        return std::to_string(code == 16 ? 353 : 354);
    }
    if (r < 3)
        return {};
    if (client.table.g_ScaleX == 1.0)
        return std::to_string(code);
    if (r <= 13)
        return std::to_string(300 + 13 * s + r);
    return std::to_string(r == 14 ? 301 + 13 * s : 302 + 13 * s);
}

int LoadResGif(app::Client& client, int number, std::string_view type, ui::Image& target) {
    const auto* bytes = client.svc.resources.find(type, number);
    if (!bytes)
        return 0;
    ui::Picture p = ui::pictureFromBytes(*bytes, number);
    // The image keeps its picture when the resource is missing, the picture is null, or its format
    // is PNG.
    if (p.isNull() || p.format == ui::PictureFormat::Png)
        return 0;
    target.setPicture(p);
    return 1;
}

int LoadGifImage(app::Client& client, int number, ui::Image& target) {
    return LoadResGif(client, number, "GIF", target);
}

}  // namespace cards::detail
