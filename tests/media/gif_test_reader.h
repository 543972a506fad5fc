// A plain GIF reader for the encoder tests, written from the format alone: walks the blocks,
// joins the sub-blocks and decodes the LZW codes, recording each code with its width.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gif_test {

// One LZW code as read, with the bit width it was read at, so tests can check when the width
// grows.
struct Code {
    int code;
    int width;
};

struct Frame {
    int left = 0, top = 0, width = 0, height = 0;
    int delayCs = 0;
    int disposal = 0;
    std::optional<int> transparent;
    std::size_t descriptorAt = 0;  // position of the image descriptor's introducer
    std::vector<int> subBlockSizes;
    std::vector<Code> codes;
    std::vector<std::uint8_t> pixels;  // decoded indices, top-down
};

struct File {
    int width = 0, height = 0;
    std::vector<std::uint32_t> palette;  // 0xRRGGBB
    std::optional<int> loops;
    std::vector<Frame> frames;
};

// Reads a little-endian 16-bit value from positions i and i + 1.
inline int le16(const std::vector<std::uint8_t>& d, std::size_t i) {
    return d[i] | (d[i + 1] << 8);
}

// Reads codes least significant bit first. Clear is 2^minSize and end is clear + 1; for example,
// minSize 2 gives clear 4, end 5, a starting width of 3 and six table slots.
inline std::vector<std::uint8_t> decodeLzw(const std::vector<std::uint8_t>& data, int minSize,
                                           std::size_t pixelCount, std::vector<Code>& codes) {
    std::vector<std::uint8_t> out;
    const int clear = 1 << minSize, end = clear + 1;
    int width = minSize + 1;
    std::vector<std::vector<std::uint8_t>> table;
    auto reset = [&] {
        table.assign(static_cast<std::size_t>(end + 1), {});
        for (int i = 0; i < clear; ++i)
            table[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i)};
        width = minSize + 1;
    };
    reset();
    std::size_t bit = 0;
    int prev = -1;
    // The loop stops once a whole code no longer fits in the remaining bits, so padding bits at
    // the end are dropped.
    while (bit + static_cast<std::size_t>(width) <= data.size() * 8) {
        int code = 0;
        for (int b = 0; b < width; ++b, ++bit)
            if (data[bit / 8] & (1 << (bit % 8)))
                code |= 1 << b;
        codes.push_back({code, width});
        if (code == clear) {
            reset();
            prev = -1;
            continue;
        }
        if (code == end)
            break;
        std::vector<std::uint8_t> entry;
        // For a known code, its entry is output, and prev's entry extended by this entry's first
        // byte is added to the table.
        if (code < static_cast<int>(table.size())) {
            entry = table[static_cast<std::size_t>(code)];
            if (prev >= 0) {
                auto add = table[static_cast<std::size_t>(prev)];
                add.push_back(entry[0]);
                table.push_back(add);
            }
        } else {
            // An unknown code is only valid as the next free slot right after another code; its
            // entry is prev's entry plus that entry's first byte.
            if (prev < 0 || code != static_cast<int>(table.size()))
                return {};  // corrupt
            entry = table[static_cast<std::size_t>(prev)];
            entry.push_back(entry[0]);
            table.push_back(entry);
        }
        out.insert(out.end(), entry.begin(), entry.end());
        prev = code;
        // The width grows when the table fills every code of the current width, and never beyond
        // 12 bits.
        if (static_cast<int>(table.size()) == (1 << width) && width < 12)
            ++width;
    }
    // Extra output is cut to the pixel count; missing pixels are not padded.
    if (out.size() > pixelCount)
        out.resize(pixelCount);
    return out;
}

// nullopt when the structure is broken.
inline std::optional<File> read(const std::vector<std::uint8_t>& d) {
    // Only the exact signature GIF89a is accepted.
    if (d.size() < 13 || std::string(d.begin(), d.begin() + 6) != "GIF89a")
        return std::nullopt;
    File f;
    f.width = le16(d, 6);
    f.height = le16(d, 8);
    std::size_t i = 13;
    if (d[10] & 0x80) {
        // The table holds 2^(size bits + 1) entries, so size bits of 7 give 256.
        std::size_t n = std::size_t{1} << ((d[10] & 7) + 1);
        if (i + 3 * n > d.size())
            return std::nullopt;
        for (std::size_t k = 0; k < n; ++k, i += 3)
            f.palette.push_back((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
    }
    Frame pending;
    // Walks size-prefixed sub-blocks to the zero terminator, collecting data and sizes when asked.
    // A size is recorded before its bounds are checked, so a cut sub-block still shows in sizes.
    // Returns false if the data runs out.
    auto subBlocks = [&](std::vector<std::uint8_t>* data, std::vector<int>* sizes) {
        while (i < d.size() && d[i] != 0) {
            std::size_t n = d[i];
            if (sizes)
                sizes->push_back(static_cast<int>(n));
            if (i + 1 + n > d.size())
                return false;
            if (data)
                data->insert(data->end(), d.begin() + static_cast<long>(i) + 1,
                             d.begin() + static_cast<long>(i + 1 + n));
            i += 1 + n;
        }
        if (i >= d.size())
            return false;
        ++i;
        return true;
    };
    while (i < d.size()) {
        std::uint8_t b = d[i++];
        if (b == 59)
            return f;
        if (b == 33) {
            if (i + 1 > d.size())
                return std::nullopt;
            std::uint8_t label = d[i++];
            // A graphic control block of size 4: disposal from bits 2 to 4, the delay, and a
            // transparent index when bit 0 is set. Skipping 5 bytes leaves the terminator for
            // subBlocks.
            if (label == 249 && i + 6 <= d.size() && d[i] == 4) {
                pending.disposal = (d[i + 1] >> 2) & 7;
                pending.delayCs = le16(d, i + 2);
                if (d[i + 1] & 1)
                    pending.transparent = d[i + 4];
                i += 5;
            } else if (label == 255 && i + 12 <= d.size() &&
                       std::string(d.begin() + static_cast<long>(i) + 1,
                                   d.begin() + static_cast<long>(i) + 12) == "NETSCAPE2.0") {
                // Skips the size byte and the 11-byte identifier; a following sub-block of 3, 1
                // carries the loop count.
                i += 12;
                if (i + 4 <= d.size() && d[i] == 3 && d[i + 1] == 1) {
                    f.loops = le16(d, i + 2);
                    i += 4;
                }
            }
            // Whatever remains of any extension, including unknown labels, is skipped here.
            if (!subBlocks(nullptr, nullptr))
                return std::nullopt;
        } else if (b == 44) {
            if (i + 10 > d.size())
                return std::nullopt;
            // Control values waiting from an extension go to this image only and are then reset.
            Frame fr = pending;
            pending = Frame{};
            fr.descriptorAt = i - 1;
            fr.left = le16(d, i);
            fr.top = le16(d, i + 2);
            fr.width = le16(d, i + 4);
            fr.height = le16(d, i + 6);
            if (d[i + 8] & 0x80)
                return std::nullopt;  // the encoder writes no local tables
            int minSize = d[i + 9];
            i += 10;
            std::vector<std::uint8_t> data;
            if (!subBlocks(&data, &fr.subBlockSizes))
                return std::nullopt;
            fr.pixels =
                decodeLzw(data, minSize, static_cast<std::size_t>(fr.width) * fr.height, fr.codes);
            f.frames.push_back(std::move(fr));
        } else {
            return std::nullopt;
        }
    }
    // Reaching the end of the data without a trailer counts as broken.
    return std::nullopt;  // no trailer
}

}  // namespace gif_test
