// A picture as the control model holds it: format, size and the encoded bytes. The host
// decodes for display; the model only reads sizes from the headers.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace ui {

// Bitmap: raw pixels the program made, width x height x 4 bytes (red, green, blue, alpha; alpha
// not premultiplied), rows from the top.
enum class PictureFormat { None, Gif, Png, Jpeg, Bmp, Bitmap };

struct Picture {
    PictureFormat format = PictureFormat::None;
    int width = 0;
    int height = 0;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    // The numbered resource it came from, or -1.
    int resource = -1;

    bool isNull() const { return format == PictureFormat::None; }
    bool operator==(const Picture& o) const {
        return format == o.format && width == o.width && height == o.height && bytes == o.bytes &&
               resource == o.resource;
    }
};

// Format and size from the header of GIF, PNG, JPEG or BMP data; nullopt when unknown or
// truncated.
struct PictureInfo {
    PictureFormat format;
    int width;
    int height;
};
std::optional<PictureInfo> sniffPicture(const std::uint8_t* data, std::size_t size);

// A picture over the given bytes when their header is readable; a null picture otherwise.
Picture pictureFromBytes(std::vector<std::uint8_t> bytes, int resource = -1);
Picture pictureFromBytes(std::span<const std::uint8_t> bytes, int resource = -1);

// A Bitmap picture over width x height RGBA pixels; a null picture when the size is not at
// least 1 x 1 or the bytes are not exactly width x height x 4.
Picture bitmapPicture(int width, int height, std::shared_ptr<const std::vector<std::uint8_t>> rgba);

}  // namespace ui
