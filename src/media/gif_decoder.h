// The LZW decoder of the animated-GIF control: turns one frame's compressed image data into its
// colour indices. Minimum code sizes 2 to 8, codes up to 12 bits with the table kept full until
// the encoder clears it, interlaced and sequential row orders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace media {

// Decodes the frame image whose bytes `image` holds from its image descriptor's introducer on
// (the descriptor, a local colour table when the descriptor has one, the minimum code size and
// the data sub-blocks; the bytes may stop anywhere). Writes width x height colour indices to
// `pixels`, rows from the top, each row `width` bytes. The image ends at its end code, at the
// end of its data, at a code the table does not hold or with its last pixel: pixels not reached
// keep what `pixels` held (the control's buffers start at index 0). A minimum code size outside
// 2..8 writes nothing. Returns the number of pixels written.
std::size_t DecodeGifImage(std::span<const std::uint8_t> image, int width, int height,
                           std::uint8_t* pixels);

}  // namespace media
