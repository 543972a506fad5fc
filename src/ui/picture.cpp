/*
 * Reads the pixel size of GIF, PNG, JPEG and BMP data from header bytes alone, and wraps the bytes
 * in a Picture. Data that is unrecognised, truncated or has a non-positive size gives an empty
 * Picture. bitmapPicture checks raw RGBA data against its stated size instead.
 */
#include "ui/picture.h"

namespace ui {

namespace {

int le16(const std::uint8_t* p) {
    return p[0] | (p[1] << 8);
}
int be16(const std::uint8_t* p) {
    return (p[0] << 8) | p[1];
}
long be32(const std::uint8_t* p) {
    return (static_cast<long>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}
// Reads four bytes little-endian and reinterprets them as a signed 32-bit value, so BMP heights
// can come out negative.
long le32s(const std::uint8_t* p) {
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
        (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
}

std::optional<PictureInfo> sniffJpeg(const std::uint8_t* d, std::size_t n) {
    // Starts after the two-byte start marker that the caller has already checked.
    std::size_t i = 2;
    while (i + 4 <= n) {
        if (d[i] != 0xFF)
            return std::nullopt;
        std::uint8_t marker = d[i + 1];
        if (marker == 0xFF) {
            // Skips one fill byte and reads the marker again.
            ++i;
            continue;
        }
        // Treated as markers with no length field, so only the two marker bytes are skipped.
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            i += 2;
            continue;
        }
        int len = be16(d + i + 2);
        if (len < 2)
            return std::nullopt;
        bool sof =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        // After the two length bytes and one more byte come the height and then the width. For
        // example, a segment at i=20 reads height from bytes 25–26 and width from 27–28.
        if (sof) {
            if (i + 9 > n)
                return std::nullopt;
            int h = be16(d + i + 5);
            int w = be16(d + i + 7);
            if (w <= 0 || h <= 0)
                return std::nullopt;
            return PictureInfo{PictureFormat::Jpeg, w, h};
        }
        // The length counts its own two bytes, so this lands on the next marker.
        i += 2 + static_cast<std::size_t>(len);
    }
    return std::nullopt;
}

}  // namespace

std::optional<PictureInfo> sniffPicture(const std::uint8_t* d, std::size_t n) {
    if (!d)
        return std::nullopt;
    if (n >= 10 && d[0] == 'G' && d[1] == 'I' && d[2] == 'F' && d[3] == '8' &&
        (d[4] == '7' || d[4] == '9') && d[5] == 'a') {
        int w = le16(d + 6), h = le16(d + 8);
        if (w <= 0 || h <= 0)
            return std::nullopt;
        return PictureInfo{PictureFormat::Gif, w, h};
    }
    static const std::uint8_t png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // Width and height are read big-endian from offsets 16 and 20.
    if (n >= 24 && std::equal(png, png + 8, d)) {
        long w = be32(d + 16), h = be32(d + 20);
        if (w <= 0 || h <= 0 || w > 65535 || h > 65535)
            return std::nullopt;
        return PictureInfo{PictureFormat::Png, static_cast<int>(w), static_cast<int>(h)};
    }
    if (n >= 4 && d[0] == 0xFF && d[1] == 0xD8)
        return sniffJpeg(d, n);
    if (n >= 26 && d[0] == 'B' && d[1] == 'M') {
        long w = le32s(d + 18), h = le32s(d + 22);
        // A negative height is taken as its magnitude.
        if (h < 0)
            h = -h;
        if (w <= 0 || h <= 0 || w > 65535 || h > 65535)
            return std::nullopt;
        return PictureInfo{PictureFormat::Bmp, static_cast<int>(w), static_cast<int>(h)};
    }
    return std::nullopt;
}

Picture pictureFromBytes(std::vector<std::uint8_t> bytes, int resource) {
    auto info = sniffPicture(bytes.data(), bytes.size());
    if (!info)
        return {};
    Picture p;
    p.format = info->format;
    p.width = info->width;
    p.height = info->height;
    p.resource = resource;
    p.bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    return p;
}

Picture pictureFromBytes(std::span<const std::uint8_t> bytes, int resource) {
    return pictureFromBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), resource);
}

Picture bitmapPicture(int width, int height,
                      std::shared_ptr<const std::vector<std::uint8_t>> rgba) {
    // The byte count must equal width × height × 4; for example, 2×3 needs 24 bytes. The product
    // is formed in size_t so it cannot overflow int.
    if (width < 1 || height < 1 || !rgba ||
        rgba->size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return {};
    Picture p;
    p.format = PictureFormat::Bitmap;
    p.width = width;
    p.height = height;
    p.bytes = std::move(rgba);
    return p;
}

}  // namespace ui
