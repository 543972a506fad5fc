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

}  // namespace ui
