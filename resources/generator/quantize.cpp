/*
 * Reduces one or more frames to one shared palette of at most 256 colours plus one index image per
 * frame. buildMapping counts every opaque pixel after laying it on the matte, keeps those colours
 * as they are when they fit or runs median cut when they do not, and then maps each counted colour
 * to its nearest palette entry. quantize walks the frames a second time: it looks up opaque pixels
 * in that map and sends see-through ones to an extra matte-coloured entry. toIndexed8 turns the
 * one-frame result into a Qt palette image. The sorted std::map and the stable_sort fix every
 * order, so the same input always gives the same output.
 */
#include "generator/quantize.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace artgen {

namespace {

// A counted colour (alpha byte cleared) and how many opaque pixels had it; the count weights both
// the split point and the averaged colour.
struct Entry {
    QRgb rgb;
    std::int64_t count;
};

// 0 is red, 1 is green and any other value is blue.
int channel(QRgb c, int ch) {
    return ch == 0 ? qRed(c) : ch == 1 ? qGreen(c) : qBlue(c);
}

// Median cut over the colour histogram, splitting the box with the widest channel range.
std::vector<QRgb> medianCut(std::vector<Entry> colours, int maxColours) {
    std::vector<std::vector<Entry>> boxes;
    boxes.push_back(std::move(colours));
    auto range = [](const std::vector<Entry>& box, int& widest) {
        int best = -1;
        for (int ch = 0; ch < 3; ++ch) {
            int lo = 255, hi = 0;
            for (const auto& e : box) {
                lo = std::min(lo, channel(e.rgb, ch));
                hi = std::max(hi, channel(e.rgb, ch));
            }
            if (hi - lo > best) {
                best = hi - lo;
                widest = ch;
            }
        }
        return best;
    };
    while (static_cast<int>(boxes.size()) < maxColours) {
        int pick = -1, pickCh = 0;
        // Only a score above 0 wins. Any box holding two distinct colours has a range of at least
        // 1 and so scores at least 64, so pick stays -1 only when every box holds a single colour.
        std::int64_t pickScore = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].size() < 2)
                continue;
            int ch = 0;
            std::int64_t r = range(boxes[i], ch);
            std::int64_t n = 0;
            for (const auto& e : boxes[i]) n += e.count;
            // Wide boxes of many pixels first; the square root keeps rare colours in play.
            std::int64_t score = r * r * 64 + static_cast<std::int64_t>(std::sqrt(double(n)));
            if (score > pickScore) {
                pickScore = score;
                pick = static_cast<int>(i);
                pickCh = ch;
            }
        }
        if (pick < 0)
            break;
        auto& box = boxes[static_cast<std::size_t>(pick)];
        std::stable_sort(box.begin(), box.end(), [pickCh](const Entry& a, const Entry& b) {
            return channel(a.rgb, pickCh) < channel(b.rgb, pickCh);
        });
        std::int64_t total = 0, acc = 0;
        for (const auto& e : box) total += e.count;
        // The cut falls after the entry where the running count first reaches half, but never
        // after the last entry, so both halves stay non-empty. Counts 10,1,1 cut at 1; counts
        // 1,1,10 run to the last allowed k and cut at 2.
        std::size_t cut = 1;
        for (std::size_t k = 0; k + 1 < box.size(); ++k) {
            acc += box[k].count;
            cut = k + 1;
            if (acc * 2 >= total)
                break;
        }
        std::vector<Entry> upper(box.begin() + static_cast<std::ptrdiff_t>(cut), box.end());
        box.resize(cut);
        boxes.push_back(std::move(upper));
    }
    // Each box becomes its count-weighted mean colour, rounded; n is never 0 since every box keeps
    // at least one entry. Sorting and unique drop equal means, so the palette can come out shorter
    // than the box count.
    std::vector<QRgb> out;
    for (const auto& box : boxes) {
        double r = 0, g = 0, b = 0, n = 0;
        for (const auto& e : box) {
            r += qRed(e.rgb) * double(e.count);
            g += qGreen(e.rgb) * double(e.count);
            b += qBlue(e.rgb) * double(e.count);
            n += double(e.count);
        }
        out.push_back(qRgb(int(r / n + 0.5), int(g / n + 0.5), int(b / n + 0.5)));
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// With alpha 128 over a black matte, a red of 255 gives (32640+0+127)/255 = 128. The alpha byte is
// cleared so equal colours make equal map keys.
QRgb onMatte(QRgb px, QRgb matte) {
    int a = qAlpha(px);
    if (a == 255)
        return px & 0xFFFFFF;
    auto mix = [a](int c, int m) { return (c * a + m * (255 - a) + 127) / 255; };
    return qRgb(mix(qRed(px), qRed(matte)), mix(qGreen(px), qGreen(matte)),
                mix(qBlue(px), qBlue(matte))) &
           0xFFFFFF;
}

struct Mapping {
    std::vector<QRgb> palette;
    std::map<QRgb, int> index;
    bool anyTransparent = false;
};

Mapping buildMapping(const QList<QImage>& frames, QRgb matte) {
    Mapping m;
    std::map<QRgb, std::int64_t> histogram;
    for (const QImage& f : frames) {
        QImage im = f.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < im.height(); ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(im.constScanLine(y));
            for (int x = 0; x < im.width(); ++x) {
                if (qAlpha(row[x]) < 128)
                    m.anyTransparent = true;
                else
                    ++histogram[onMatte(row[x], matte)];
            }
        }
    }
    // One slot is held back for the transparent index, which quantize appends at position
    // palette.size(), at most 255.
    const int room = m.anyTransparent ? 255 : 256;
    // When the colours fit, the palette is the counted colours in ascending order and each one
    // maps to itself.
    if (static_cast<int>(histogram.size()) <= room) {
        for (const auto& [rgb, n] : histogram) m.palette.push_back(rgb);
    } else {
        std::vector<Entry> colours;
        for (const auto& [rgb, n] : histogram) colours.push_back({rgb, n});
        m.palette = medianCut(std::move(colours), room);
    }
    // A frame set with no opaque pixel still gets a one-colour palette, the matte; the index map
    // then stays empty.
    if (m.palette.empty())
        m.palette.push_back(matte & 0xFFFFFF);
    for (const auto& [rgb, n] : histogram) {
        // The squared distance weights green 4, red 3 and blue 2, and a tie keeps the lower index.
        // The largest possible value, 9*255*255, stays below the 1<<30 start.
        int best = 0, bestD = 1 << 30;
        for (std::size_t i = 0; i < m.palette.size(); ++i) {
            QRgb p = m.palette[i];
            int dr = qRed(p) - qRed(rgb), dg = qGreen(p) - qGreen(rgb), db = qBlue(p) - qBlue(rgb);
            int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
            if (d < bestD) {
                bestD = d;
                best = static_cast<int>(i);
            }
        }
        m.index[rgb] = best;
    }
    return m;
}

}  // namespace

Indexed quantize(const QList<QImage>& frames, QRgb matte) {
    Mapping m = buildMapping(frames, matte);
    Indexed out;
    for (QRgb c : m.palette) out.palette.push_back(c & 0xFFFFFF);
    if (m.anyTransparent) {
        out.transparent = static_cast<std::uint8_t>(out.palette.size());
        out.palette.push_back(matte & 0xFFFFFF);
    }
    for (const QImage& f : frames) {
        QImage im = f.convertToFormat(QImage::Format_ARGB32);
        media::GifIndexedImage g{im.width(), im.height(), {}};
        g.pixels.reserve(static_cast<std::size_t>(im.width()) * im.height());
        for (int y = 0; y < im.height(); ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(im.constScanLine(y));
            for (int x = 0; x < im.width(); ++x) {
                // Opaque pixels are converted and blended the same way as in buildMapping, so
                // every such colour is in the map and at() finds it.
                if (qAlpha(row[x]) < 128)
                    g.pixels.push_back(*out.transparent);
                else
                    g.pixels.push_back(
                        static_cast<std::uint8_t>(m.index.at(onMatte(row[x], matte))));
            }
        }
        out.frames.push_back(std::move(g));
    }
    return out;
}

QImage toIndexed8(const QImage& image, QRgb matte) {
    Indexed q = quantize({image}, matte);
    QImage out(image.width(), image.height(), QImage::Format_Indexed8);
    QList<QRgb> table;
    for (std::size_t i = 0; i < q.palette.size(); ++i) {
        // Palette entries carry no alpha, so each is made opaque here, except the transparent
        // slot, which becomes fully clear.
        QRgb c = q.palette[i] | 0xFF000000u;
        if (q.transparent && i == *q.transparent)
            c = qRgba(0, 0, 0, 0);
        table.push_back(c);
    }
    out.setColorTable(table);
    const auto& px = q.frames.front().pixels;
    // The pixels are copied one row at a time because a Qt scan line may be padded beyond the
    // image width.
    for (int y = 0; y < out.height(); ++y)
        std::copy_n(px.begin() + static_cast<std::ptrdiff_t>(y) * out.width(), out.width(),
                    out.scanLine(y));
    return out;
}

}  // namespace artgen
