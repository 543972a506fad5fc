#include "media/gif_parser.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace media {

namespace {

// Reading past the end of the data ends the parse; the frames stored so far stay.
struct EndOfData {
    int number = 53;
    const char* source = "ReadGifFile";
    const char* description = "End of File";
};

// The data with a 1-based cursor, as the block walk addresses it.
class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> d) : d_(d) {}

    std::int64_t cursor = 1;

    bool inside() const { return cursor >= 1 && cursor <= static_cast<std::int64_t>(d_.size()); }
    std::uint8_t byte() {
        if (!inside())
            throw EndOfData{};
        return d_[static_cast<std::size_t>(cursor++ - 1)];
    }
    int word() {
        if (cursor < 1 || cursor + 1 > static_cast<std::int64_t>(d_.size()))
            throw EndOfData{};
        int v =
            d_[static_cast<std::size_t>(cursor - 1)] | (d_[static_cast<std::size_t>(cursor)] << 8);
        cursor += 2;
        return v;
    }
    // n bytes into the scratch buffer, zero-filled first; nothing is copied and the cursor
    // stays when fewer than n remain.
    void bytes(std::size_t n) {
        scratch.assign(n, 0);
        if (cursor < 1 ||
            cursor - 1 + static_cast<std::int64_t>(n) > static_cast<std::int64_t>(d_.size()))
            return;
        std::copy_n(d_.begin() + (cursor - 1), n, scratch.begin());
        cursor += static_cast<std::int64_t>(n);
    }
    // Passes over data sub-blocks and their terminator; never fails (a size pointing past the
    // end leaves the cursor beyond it).
    void skipSubBlocks() {
        while (inside() && d_[static_cast<std::size_t>(cursor - 1)] != 0)
            cursor += d_[static_cast<std::size_t>(cursor - 1)] + 1;
        ++cursor;
    }
    void colorTable(GifPalette& table, int bits) {
        const int n = 1 << bits;
        if (cursor < 1 || cursor - 1 + 3 * n > static_cast<std::int64_t>(d_.size()))
            throw EndOfData{};
        const std::uint8_t* p = d_.data() + (cursor - 1);
        for (int i = 0; i < n; ++i, p += 3) table.colors[i] = gifColor(p[0], p[1], p[2]);
        table.count = n;
        cursor += 3 * n;
    }
    std::string scratchText(bool upper) const {
        std::string s(scratch.begin(), scratch.end());
        for (char& ch : s)
            ch = static_cast<char>(upper ? std::toupper(static_cast<unsigned char>(ch))
                                         : std::tolower(static_cast<unsigned char>(ch)));
        return s;
    }

    std::vector<std::uint8_t> scratch;

  private:
    std::span<const std::uint8_t> d_;
};

}  // namespace

int ParseGif(std::span<const std::uint8_t> GifBytes, ParsedGif& out, int maxFrames) {
    out = ParsedGif{};
    // Positions are 32-bit.
    if (GifBytes.size() > std::size_t{1} << 30)
        return 0;
    Reader r(GifBytes);
    int frameCount = 0;
    try {
        r.bytes(6);
        const std::string header = r.scratchText(false);
        if (header != "gif89a" && header != "gif87a")
            return 0;
        // The logical screen size is not used: the frames give the image's size.
        r.cursor = 11;
        const std::uint8_t packed = r.byte();
        r.cursor = 14;
        out.Palettes.emplace_back();
        const bool hasGlobal = (packed & 0x80) != 0;
        if (hasGlobal)
            r.colorTable(out.Palettes[0], (packed & 7) + 1);

        GifFrame work;
        for (;;) {
            const std::uint8_t block = r.byte();
            if (block == 0)
                continue;
            if (block == 33) {
                const std::uint8_t label = r.byte();
                if (label == 255) {
                    const std::uint8_t size = r.byte();
                    r.bytes(size);
                    if (r.scratchText(true) == "NETSCAPE2.0") {
                        if (r.byte() == 3) {
                            ++r.cursor;  // the sub-block's identifier
                            out.loops = r.word();
                        } else {
                            --r.cursor;
                        }
                    }
                    r.skipSubBlocks();
                } else if (label == 249) {
                    work = GifFrame{};
                    work.position = static_cast<std::int32_t>(r.cursor - 2);
                    r.byte();  // block size, not trusted
                    const std::uint8_t p = r.byte();
                    work.disposal = static_cast<std::uint8_t>((p >> 2) & 3);
                    // Nothing precedes the first frame to restore to.
                    if (work.disposal == 3 && frameCount == 0)
                        work.disposal = 0;
                    work.delay = r.word() * 10;
                    work.transparent = p & 1;
                    if (work.transparent) {
                        work.transparentIndex = r.byte();
                    } else {
                        r.cursor = work.position + 7;
                    }
                    r.skipSubBlocks();
                } else {
                    r.skipSubBlocks();
                }
            } else if (block == 44) {
                if (frameCount >= maxFrames) {
                    out.tooManyFrames = true;
                    break;
                }
                FrameSpan span;
                span.offset = static_cast<std::int32_t>(r.cursor - 1);
                if (work.position == 0)
                    work.position = span.offset;
                work.left = r.word();
                work.top = r.word();
                work.width = r.word();
                work.height = r.word();
                const std::uint8_t q = r.byte();
                if (q & 0x80) {
                    GifPalette local;
                    r.colorTable(local, (q & 7) + 1);
                    out.Palettes.push_back(local);
                    work.palette = static_cast<std::int32_t>(out.Palettes.size() - 1);
                } else if (!hasGlobal) {
                    // A frame without any colour table: the data is not usable at all.
                    out = ParsedGif{};
                    return 0;
                } else {
                    work.palette = 0;
                }
                r.byte();  // the LZW minimum code size, read again by the decoder
                r.skipSubBlocks();
                ++frameCount;
                span.length = static_cast<std::int32_t>(r.cursor - span.offset);
                out.FrameSpans.push_back(span);
                out.Frames.push_back(work);
                out.ImageWidth = std::max(out.ImageWidth, work.left + work.width);
                out.ImageHeight = std::max(out.ImageHeight, work.top + work.height);
                work = GifFrame{};
            } else {
                break;  // the trailer, or anything unexpected
            }
        }
    } catch (const EndOfData&) {
        // The frames read before the cut are the result.
    }
    return frameCount;
}

}  // namespace media
