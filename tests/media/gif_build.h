// A GIF writer for the tests, written from the format alone: any version text, global and
// local colour tables, graphic control, looping, comment, plain-text and other application
// extensions, images at every minimum code size, sequential or interlaced, with the code table
// cleared when full or kept full (deferred clear). It notes where each block starts, so a test
// can cut the stream at every block boundary.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace gifbuild {

using Bytes = std::vector<std::uint8_t>;

// 0xRRGGBB colours.
inline std::vector<std::uint32_t> palette(int n, int salt = 0) {
    std::vector<std::uint32_t> p;
    for (int i = 0; i < n; ++i)
        p.push_back(static_cast<std::uint32_t>(((i * 37 + salt * 11) % 256) << 16 |
                                               ((i * 91 + salt * 5) % 256) << 8 |
                                               ((255 - i + salt) & 255)));
    return p;
}

// Pixels of w x h below `colours`, in a pattern that repeats little (fills the code table).
inline Bytes noise(int w, int h, int colours, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes px(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < px.size(); ++i)
        px[i] = static_cast<std::uint8_t>(rng() % static_cast<unsigned>(colours));
    return px;
}

// Pixels of w x h below `colours` with long runs (codes grow long).
inline Bytes stripes(int w, int h, int colours) {
    Bytes px(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[static_cast<std::size_t>(y * w + x)] =
                static_cast<std::uint8_t>(((x / 7) + (y / 3)) % colours);
    return px;
}

enum class Full { Clear, Keep };

struct LzwOptions {
    Full whenFull = Full::Clear;
    // With Full::Keep: a clear code this many codes after the table filled (-1: never).
    int clearAfterFull = -1;
    bool endCode = true;
};

// LZW codes of `px` at minimum code size k, packed least significant bit first.
inline Bytes lzw(const Bytes& px, int k, LzwOptions o = {}, bool* reachedFull = nullptr) {
    Bytes out;
    std::uint32_t acc = 0;
    int bits = 0;
    int width = k + 1;
    auto putCode = [&](int code) {
        acc |= static_cast<std::uint32_t>(code) << bits;
        bits += width;
        while (bits >= 8) {
            out.push_back(static_cast<std::uint8_t>(acc & 255));
            acc >>= 8;
            bits -= 8;
        }
    };
    const int clear = 1 << k, end = clear + 1;
    std::unordered_map<std::uint32_t, int> dict;
    int next = clear + 2;
    int sinceFull = -1;
    auto reset = [&] {
        dict.clear();
        next = clear + 2;
        width = k + 1;
        sinceFull = -1;
    };
    putCode(clear);
    if (!px.empty()) {
        int prefix = px[0];
        for (std::size_t i = 1; i < px.size(); ++i) {
            const int c = px[i];
            const std::uint32_t key = static_cast<std::uint32_t>(prefix) << 8 | c;
            auto it = dict.find(key);
            if (it != dict.end()) {
                prefix = it->second;
                continue;
            }
            putCode(prefix);
            prefix = c;
            if (next < 4096) {
                dict[key] = next++;
                if (next > (1 << width) && width < 12)
                    ++width;
                if (next == 4096) {
                    if (reachedFull)
                        *reachedFull = true;
                    if (o.whenFull == Full::Clear) {
                        putCode(clear);
                        reset();
                    } else {
                        sinceFull = 0;
                    }
                }
            } else if (sinceFull >= 0 && o.clearAfterFull >= 0 && ++sinceFull >= o.clearAfterFull) {
                putCode(clear);
                reset();
            }
        }
        putCode(prefix);
    }
    if (o.endCode)
        putCode(end);
    if (bits > 0)
        out.push_back(static_cast<std::uint8_t>(acc & 255));
    return out;
}

// Rows of w x h pixels in the order an interlaced image stores them.
inline Bytes interlace(const Bytes& px, int w, int h) {
    Bytes out;
    const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    for (int p = 0; p < 4; ++p)
        for (int y = start[p]; y < h; y += step[p])
            out.insert(out.end(), px.begin() + static_cast<long>(y) * w,
                       px.begin() + static_cast<long>(y + 1) * w);
    return out;
}

struct Image {
    int left = 0, top = 0, width = 0, height = 0;
    Bytes pixels;  // top-down
    int minCodeSize = 8;
    bool interlaced = false;
    std::optional<std::vector<std::uint32_t>> local;  // size a power of two, 2..256
    LzwOptions lzw;
    int subBlock = 255;
    std::optional<Bytes> data;  // raw LZW bytes in place of the encoded pixels
};

class Writer {
  public:
    Bytes bytes;
    std::vector<std::size_t> blockStarts;   // where every block begins, header first
    std::vector<std::size_t> descriptorAt;  // each image's descriptor introducer (0-based)
    std::vector<std::size_t> codeSizeAt;    // each image's minimum code size byte

    // The header and logical screen; a global table when `global` holds colours.
    explicit Writer(int width, int height, std::vector<std::uint32_t> global = {},
                    std::string version = "GIF89a") {
        mark();
        for (char ch : version) bytes.push_back(static_cast<std::uint8_t>(ch));
        le16(width);
        le16(height);
        const int bits = tableBits(global.size());
        bytes.push_back(static_cast<std::uint8_t>(global.empty() ? 0 : 0x80 | (bits - 1)));
        bytes.push_back(0);
        bytes.push_back(0);
        if (!global.empty()) {
            mark();
            table(global, bits);
        }
    }

    Writer& control(int disposal, int delayCs, std::optional<int> transparent = {},
                    int extraPacked = 0) {
        mark();
        bytes.insert(bytes.end(), {0x21, 0xF9, 4});
        bytes.push_back(
            static_cast<std::uint8_t>(((disposal & 7) << 2) | (transparent ? 1 : 0) | extraPacked));
        le16(delayCs);
        bytes.push_back(static_cast<std::uint8_t>(transparent.value_or(0)));
        bytes.push_back(0);
        return *this;
    }
    Writer& looping(int loops, int subBlockLength = 3) {
        mark();
        bytes.insert(bytes.end(), {0x21, 0xFF, 11});
        for (char ch : std::string("NETSCAPE2.0")) bytes.push_back(static_cast<std::uint8_t>(ch));
        bytes.push_back(static_cast<std::uint8_t>(subBlockLength));
        bytes.push_back(1);
        le16(loops);
        for (int i = 3; i < subBlockLength; ++i) bytes.push_back(0);
        bytes.push_back(0);
        return *this;
    }
    Writer& application(const std::string& id, const Bytes& data) {
        mark();
        bytes.insert(bytes.end(), {0x21, 0xFF, static_cast<std::uint8_t>(id.size())});
        for (char ch : id) bytes.push_back(static_cast<std::uint8_t>(ch));
        subBlocks(data, 255);
        return *this;
    }
    Writer& comment(const std::string& text) {
        mark();
        bytes.insert(bytes.end(), {0x21, 0xFE});
        subBlocks(Bytes(text.begin(), text.end()), 255);
        return *this;
    }
    Writer& plainText() {
        mark();
        bytes.insert(bytes.end(), {0x21, 0x01, 12});
        for (int i = 0; i < 12; ++i) bytes.push_back(static_cast<std::uint8_t>(i));
        subBlocks(Bytes{'h', 'i'}, 255);
        return *this;
    }
    Writer& unknownExtension(std::uint8_t label) {
        mark();
        bytes.insert(bytes.end(), {0x21, label});
        subBlocks(Bytes{1, 2, 3, 4, 5}, 2);
        return *this;
    }
    Writer& image(const Image& im) {
        mark();
        descriptorAt.push_back(bytes.size());
        bytes.push_back(0x2C);
        le16(im.left);
        le16(im.top);
        le16(im.width);
        le16(im.height);
        std::uint8_t packed = im.interlaced ? 0x40 : 0;
        int bits = 0;
        if (im.local) {
            bits = tableBits(im.local->size());
            packed |= static_cast<std::uint8_t>(0x80 | (bits - 1));
        }
        bytes.push_back(packed);
        if (im.local)
            table(*im.local, bits);
        mark();
        codeSizeAt.push_back(bytes.size());
        bytes.push_back(static_cast<std::uint8_t>(im.minCodeSize));
        const Bytes data =
            im.data ? *im.data
                    : lzw(im.interlaced ? interlace(im.pixels, im.width, im.height) : im.pixels,
                          im.minCodeSize, im.lzw);
        subBlocks(data, im.subBlock);
        return *this;
    }
    Writer& raw(const Bytes& b) {
        mark();
        bytes.insert(bytes.end(), b.begin(), b.end());
        return *this;
    }
    Bytes end() {
        mark();
        bytes.push_back(0x3B);
        return bytes;
    }

  private:
    void mark() { blockStarts.push_back(bytes.size()); }
    void le16(int v) {
        bytes.push_back(static_cast<std::uint8_t>(v & 255));
        bytes.push_back(static_cast<std::uint8_t>((v >> 8) & 255));
    }
    static int tableBits(std::size_t n) {
        int bits = 1;
        while ((std::size_t{1} << bits) < n) ++bits;
        return bits;
    }
    void table(const std::vector<std::uint32_t>& colors, int bits) {
        for (std::size_t i = 0; i < (std::size_t{1} << bits); ++i) {
            const std::uint32_t c = i < colors.size() ? colors[i] : 0;
            bytes.push_back(static_cast<std::uint8_t>(c >> 16));
            bytes.push_back(static_cast<std::uint8_t>(c >> 8));
            bytes.push_back(static_cast<std::uint8_t>(c));
        }
    }
    void subBlocks(const Bytes& data, int size) {
        for (std::size_t i = 0; i < data.size(); i += static_cast<std::size_t>(size)) {
            const std::size_t n = std::min(data.size() - i, static_cast<std::size_t>(size));
            bytes.push_back(static_cast<std::uint8_t>(n));
            bytes.insert(bytes.end(), data.begin() + static_cast<long>(i),
                         data.begin() + static_cast<long>(i + n));
        }
        bytes.push_back(0);
    }
};

// A one-frame image of the given size, colours and pixels.
inline Image frame(int left, int top, int w, int h, Bytes px, int minCodeSize = 8) {
    Image im;
    im.left = left;
    im.top = top;
    im.width = w;
    im.height = h;
    im.pixels = std::move(px);
    im.minCodeSize = minCodeSize;
    return im;
}

// A w x h image of one index.
inline Bytes solid(int w, int h, std::uint8_t index) {
    return Bytes(static_cast<std::size_t>(w) * h, index);
}

}  // namespace gifbuild
