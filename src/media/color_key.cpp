/*
 * The first frame of a GIF is decoded to per-pixel colours, and a picture is keyed on one colour.
 * Opaque pixels set a hit mask and are re-indexed into a new palette; keyed and uncovered pixels
 * receive one extra clear index before the GIF is re-encoded. When keying cannot be done, the
 * original picture comes back with an empty mask, which hits the whole rectangle. PNG data counts
 * as whole when its signature matches, every chunk's length and CRC-32 check out, the first chunk
 * is a valid IHDR, and an IEND follows some IDAT.
 */
#include "media/color_key.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "media/gif_encoder.h"

namespace media {

namespace {

// A larger logical screen is refused rather than decoded.
constexpr long kMaxPixels = 4096L * 4096L;

class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> b) : b_(b) {}
    bool has(std::size_t n) const { return pos_ + n <= b_.size(); }
    // A failed read sets ok_ for good and yields 0, so callers may read on and test ok() once at
    // the end.
    int u8() { return has(1) ? b_[pos_++] : (ok_ = false, 0); }
    int le16() {
        int lo = u8();
        return lo | (u8() << 8);
    }
    // Skipping past the end leaves the position unchanged and marks the reader as failed.
    void skip(std::size_t n) {
        if (has(n))
            pos_ += n;
        else
            ok_ = false;
    }
    std::size_t pos() const { return pos_; }
    bool ok() const { return ok_; }
    const std::uint8_t* at() const { return b_.data() + pos_; }

  private:
    std::span<const std::uint8_t> b_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

using Palette = std::vector<KeyColor>;

Palette readPalette(Reader& r, int entries) {
    Palette p;
    // Colours are packed with red in the low byte. A short input stops early, leaving fewer
    // entries than asked for.
    for (int i = 0; i < entries && r.ok(); ++i) {
        int red = r.u8(), green = r.u8(), blue = r.u8();
        p.push_back(static_cast<KeyColor>(red | (green << 8) | (blue << 16)));
    }
    return p;
}

// The data sub-blocks joined.
std::vector<std::uint8_t> readSubBlocks(Reader& r) {
    std::vector<std::uint8_t> out;
    for (;;) {
        // Each sub-block is a length byte followed by that many bytes, and a zero length ends the
        // run. A truncated block fails the reader and returns what was joined so far.
        int n = r.u8();
        if (!r.ok() || n == 0)
            return out;
        if (!r.has(static_cast<std::size_t>(n))) {
            r.skip(static_cast<std::size_t>(n));
            return out;
        }
        out.insert(out.end(), r.at(), r.at() + n);
        r.skip(static_cast<std::size_t>(n));
    }
}

// Variable-length LZW as GIF writes it; stops at the end code, at the end of the data or when
// `count` indices are out. False for a code that names no string yet.
bool lzwDecode(const std::vector<std::uint8_t>& data, int minCodeSize, std::size_t count,
               std::vector<std::uint8_t>& out) {
    if (minCodeSize < 2 || minCodeSize > 8)
        return false;
    // For example, with minCodeSize 2 the clear code is 4, the end code 5 and the first free code
    // 6, and width starts at 3.
    const int clear = 1 << minCodeSize, end = clear + 1;
    std::vector<std::uint16_t> prefix(4096);
    std::vector<std::uint8_t> suffix(4096), first(4096);
    std::vector<std::uint8_t> stack;
    for (int i = 0; i < clear; ++i) {
        suffix[static_cast<std::size_t>(i)] = first[static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(i);
    }
    int width = minCodeSize + 1, next = end + 1, previous = -1;
    std::uint32_t acc = 0;
    int bits = 0;
    std::size_t pos = 0;
    out.clear();
    out.reserve(count);
    while (out.size() < count) {
        // Codes are read least significant bit first across byte boundaries, and leftover bits
        // stay in acc for the next code.
        while (bits < width && pos < data.size()) {
            acc |= static_cast<std::uint32_t>(data[pos++]) << bits;
            bits += 8;
        }
        if (bits < width)
            break;
        const int code = static_cast<int>(acc & ((1u << width) - 1));
        acc >>= width;
        bits -= width;
        if (code == clear) {
            width = minCodeSize + 1;
            next = end + 1;
            previous = -1;
            continue;
        }
        if (code == end)
            break;
        int c = code;
        if (previous < 0) {
            // After a clear, the first code must be a literal, since the table holds no strings
            // yet.
            if (code >= clear)
                return false;
            out.push_back(static_cast<std::uint8_t>(code));
            previous = code;
            continue;
        }
        // A code may name at most the entry about to be added. Once the table is full, that entry
        // cannot exist.
        if (code > next || (code == next && next >= 4096))
            return false;
        stack.clear();
        // When the code is the entry still being built, its string is the previous string plus
        // that string's first byte.
        if (code == next) {
            stack.push_back(first[static_cast<std::size_t>(previous)]);
            c = previous;
        }
        while (c >= clear) {
            stack.push_back(suffix[static_cast<std::size_t>(c)]);
            c = prefix[static_cast<std::size_t>(c)];
        }
        // After unwinding, c is the string's first byte; it becomes the suffix of the new entry.
        stack.push_back(static_cast<std::uint8_t>(c));
        for (auto it = stack.rbegin(); it != stack.rend() && out.size() < count; ++it)
            out.push_back(*it);
        if (next < 4096) {
            prefix[static_cast<std::size_t>(next)] = static_cast<std::uint16_t>(previous);
            suffix[static_cast<std::size_t>(next)] = static_cast<std::uint8_t>(c);
            first[static_cast<std::size_t>(next)] = first[static_cast<std::size_t>(previous)];
            ++next;
            // Width grows when next reaches the current limit, up to 12 bits. With minCodeSize 2,
            // adding entry 7 makes next 8 = 1 << 3, so width becomes 4.
            if (next == (1 << width) && width < 12)
                ++width;
        }
        previous = code;
    }
    return true;
}

// The rows of an interlaced image in the order they were written.
std::vector<int> rowOrder(int height, bool interlaced) {
    std::vector<int> rows;
    if (!interlaced) {
        for (int y = 0; y < height; ++y) rows.push_back(y);
        return rows;
    }
    // Interlaced rows come in four passes. A height of 5 gives the order 0, 4, 2, 1, 3.
    const int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = starts[pass]; y < height; y += steps[pass]) rows.push_back(y);
    return rows;
}

std::uint32_t be32(std::span<const std::uint8_t> b, std::size_t at) {
    return (static_cast<std::uint32_t>(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) |
           b[at + 3];
}

std::uint32_t crc32(std::span<const std::uint8_t> data) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            // This builds the standard CRC-32 table that PNG chunks use. Its initial value and
            // final XOR are all ones.
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::uint8_t b : data) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

}  // namespace

std::optional<DecodedGif> decodeGifFirstFrame(std::span<const std::uint8_t> bytes) {
    Reader r(bytes);
    // Thirteen bytes cover the signature, the version and the logical screen descriptor. Only
    // "GIF" is compared, so any version passes.
    if (!r.has(13) || std::string_view(reinterpret_cast<const char*>(bytes.data()), 3) != "GIF")
        return std::nullopt;
    r.skip(6);
    DecodedGif g;
    g.width = r.le16();
    g.height = r.le16();
    const int flags = r.u8();
    // These bytes are the background index and the aspect byte, neither of which is used.
    r.skip(2);
    // A zero size or more pixels than kMaxPixels returns nothing before any allocation.
    if (g.width < 1 || g.height < 1 || static_cast<long>(g.width) * g.height > kMaxPixels)
        return std::nullopt;
    Palette global;
    if (flags & 0x80)
        global = readPalette(r, 2 << (flags & 7));
    int transparent = -1;
    while (r.ok()) {
        const int block = r.u8();
        if (block == 0x21) {
            const int label = r.u8();
            std::vector<std::uint8_t> ext = readSubBlocks(r);
            // A graphic control extension sets the transparent index when its flag bit is on. A
            // later one overrides an earlier one, and other extensions are skipped.
            if (label == 0xF9 && ext.size() >= 4)
                transparent = (ext[0] & 1) ? ext[3] : -1;
            continue;
        }
        if (block != 0x2C)
            return std::nullopt;  // the trailer or anything else before an image
        const int left = r.le16(), top = r.le16(), w = r.le16(), h = r.le16();
        const int imageFlags = r.u8();
        Palette local;
        if (imageFlags & 0x80)
            local = readPalette(r, 2 << (imageFlags & 7));
        const Palette& palette = (imageFlags & 0x80) ? local : global;
        const int minCodeSize = r.u8();
        std::vector<std::uint8_t> data = readSubBlocks(r);
        // A frame with no global or local palette cannot map its indices and is refused.
        if (!r.ok() || palette.empty())
            return std::nullopt;
        std::vector<std::uint8_t> indices;
        const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
        if (!lzwDecode(data, minCodeSize, count, indices))
            return std::nullopt;
        // Every pixel starts uncovered, so pixels outside the frame's rectangle stay empty.
        g.pixels.assign(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height),
                        std::nullopt);
        // Missing data at the end of a frame leaves those pixels uncovered.
        const std::vector<int> rows = rowOrder(h, imageFlags & 0x40);
        std::size_t i = 0;
        for (int row : rows) {
            for (int x = 0; x < w; ++x, ++i) {
                if (i >= indices.size())
                    return g;
                const int px = left + x, py = top + row;
                const int index = indices[i];
                // Pixels past the logical screen, at the transparent index or beyond the palette
                // are left uncovered rather than failing the frame.
                if (px >= g.width || py >= g.height || index == transparent ||
                    index >= static_cast<int>(palette.size()))
                    continue;
                g.pixels[static_cast<std::size_t>(py) * static_cast<std::size_t>(g.width) +
                         static_cast<std::size_t>(px)] = palette[static_cast<std::size_t>(index)];
            }
        }
        // Only the first image is decoded; anything after it is never read.
        return g;
    }
    return std::nullopt;
}

bool Mask::hits(double x, double y, double w, double h) const {
    if (!(x >= 0 && y >= 0 && x < w && y < h))
        return false;
    if (bits.empty())
        return true;
    // The point is scaled from display size to mask size. For example, x 99.9 on a width of 100
    // with a 50-pixel mask falls in column 49; min guards the right edge against rounding.
    const int px = std::min(width - 1, static_cast<int>(std::floor(x * width / w)));
    const int py = std::min(height - 1, static_cast<int>(std::floor(y * height / h)));
    return bits[static_cast<std::size_t>(py) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(px)];
}

KeyedPicture keyPicture(const ui::Picture& picture, KeyColor key) {
    KeyedPicture out{picture, {}};
    if (picture.format != ui::PictureFormat::Gif || !picture.bytes)
        return out;
    // A picture that is not a GIF or fails to decode keeps its own image, with a mask that hits
    // the whole rectangle.
    std::optional<DecodedGif> g = decodeGifFirstFrame(*picture.bytes);
    if (!g)
        return out;
    Mask mask{g->width, g->height, std::vector<bool>(g->pixels.size())};
    std::map<KeyColor, std::uint8_t> colours;
    std::vector<GifColor> palette;
    GifIndexedImage image{g->width, g->height, std::vector<std::uint8_t>(g->pixels.size())};
    bool anySeeThrough = false;
    for (std::size_t i = 0; i < g->pixels.size(); ++i) {
        const auto& p = g->pixels[i];
        if (!p || *p == key) {
            anySeeThrough = true;
            continue;
        }
        mask.bits[i] = true;
        // Indices follow first-seen order, because the index is taken from the map's size before
        // insertion. The first colour gets 0.
        auto [it, added] = colours.try_emplace(*p, static_cast<std::uint8_t>(colours.size()));
        if (added) {
            // The 256th distinct opaque colour fails the keying: index 255 must stay free for
            // see-through pixels. The result is still the untouched original.
            if (colours.size() > 255)
                return out;  // no index left for the see-through pixels
            palette.push_back(gifColor(*p & 0xFF, (*p >> 8) & 0xFF, (*p >> 16) & 0xFF));
        }
        image.pixels[i] = it->second;
    }
    out.mask = std::move(mask);
    // With nothing see-through, the original picture is kept and the mask emptied, since the whole
    // rectangle already hits.
    if (!anySeeThrough) {
        out.mask.bits.clear();
        return out;
    }
    // The clear index follows the last opaque colour, and every non-mask pixel is pointed at it
    // before encoding.
    const auto clear = static_cast<std::uint8_t>(palette.size());
    palette.push_back(gifColor(255, 0, 255));
    for (std::size_t i = 0; i < g->pixels.size(); ++i)
        if (!out.mask.bits[i])
            image.pixels[i] = clear;
    ui::Picture keyed = ui::pictureFromBytes(encodeGifImage(image, palette, clear));
    // If encoding fails, the original picture is returned with an empty mask, dropping the mask
    // built above.
    if (keyed.isNull())
        return {picture, {}};
    keyed.resource = picture.resource;
    out.picture = keyed;
    return out;
}

bool isWholePng(std::span<const std::uint8_t> b) {
    static const std::uint8_t signature[] = {137, 80, 78, 71, 13, 10, 26, 10};
    if (b.size() < 8 || !std::equal(std::begin(signature), std::end(signature), b.begin()))
        return false;
    std::size_t pos = 8;
    bool first = true, data = false;
    while (pos + 12 <= b.size()) {
        const std::uint32_t length = be32(b, pos);
        // The length test is written as a subtraction so a huge length cannot overflow the sum. A
        // chunk needs 12 bytes beyond its data: length, type and CRC.
        if (length > b.size() - pos - 12)
            return false;
        const std::string_view type(reinterpret_cast<const char*>(b.data() + pos + 4), 4);
        // The CRC covers the type and data but not the length field.
        const auto body = b.subspan(pos + 4, 4 + length);
        if (crc32(body) != be32(b, pos + 8 + length))
            return false;
        if (first) {
            // The first chunk must be a 13-byte IHDR with non-zero width and height.
            if (type != "IHDR" || length != 13 || be32(b, pos + 8) < 1 || be32(b, pos + 12) < 1)
                return false;
            first = false;
        }
        if (type == "IDAT")
            data = true;
        // True only when an IDAT came first; bytes after IEND are not examined. Running out of
        // data before IEND gives false.
        if (type == "IEND")
            return data;
        pos += 12 + length;
    }
    return false;
}

}  // namespace media
