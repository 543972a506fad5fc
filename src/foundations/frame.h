// The 272-byte command frame: one bounds-checked reader for every decoder and one builder for
// every sender. The byte-level operations are inline so that code which only moves bytes needs
// nothing else; the text fields go through the GBK codec (frame.cpp).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace foundations {

inline constexpr std::size_t kFrameSize = 272;
using Frame = std::array<std::uint8_t, kFrameSize>;

// Reads a received frame. A read that would reach past byte 271 yields 0 (or "") and marks
// the reader failed, so a decoder reads everything first and acts only when ok().
class FrameReader {
  public:
    explicit FrameReader(const Frame& frame) : f_(frame) {}

    std::uint8_t command() { return byte(3); }
    std::uint8_t byte(std::size_t at) { return within(at, 1) ? f_[at] : 0; }
    std::uint16_t be16(std::size_t at) {
        if (!within(at, 2))
            return 0;
        return static_cast<std::uint16_t>(f_[at] << 8 | f_[at + 1]);
    }
    std::uint32_t be32(std::size_t at) {
        if (!within(at, 4))
            return 0;
        return std::uint32_t{f_[at]} << 24 | std::uint32_t{f_[at + 1]} << 16 |
               std::uint32_t{f_[at + 2]} << 8 | std::uint32_t{f_[at + 3]};
    }
    std::uint32_t le32(std::size_t at) {
        if (!within(at, 4))
            return 0;
        return std::uint32_t{f_[at + 3]} << 24 | std::uint32_t{f_[at + 2]} << 16 |
               std::uint32_t{f_[at + 1]} << 8 | std::uint32_t{f_[at]};
    }
    // A card value: four bytes, least significant first.
    std::int32_t card(std::size_t at) { return static_cast<std::int32_t>(le32(at)); }
    // GBK text of a field, up to its first zero byte or its end, as UTF-8.
    std::string text(std::size_t at, std::size_t size);
    // Single-byte text of a field: each byte is the character of that code.
    std::string byteText(std::size_t at, std::size_t size);

    bool ok() const { return ok_; }

  private:
    bool within(std::size_t at, std::size_t size) {
        if (at > kFrameSize || size > kFrameSize - at) {
            ok_ = false;
            return false;
        }
        return true;
    }
    const Frame& f_;
    bool ok_ = true;
};

// Builds a frame to send. Writes past byte 271 are dropped and mark the builder failed.
class FrameBuilder {
  public:
    FrameBuilder() { f_.fill(0); }
    explicit FrameBuilder(const Frame& base) : f_(base) {}

    FrameBuilder& byte(std::size_t at, std::uint8_t v) {
        if (at < kFrameSize) {
            f_[at] = v;
        } else {
            ok_ = false;
        }
        return *this;
    }
    FrameBuilder& be16(std::size_t at, std::uint16_t v) {
        byte(at, static_cast<std::uint8_t>(v >> 8));
        return byte(at + 1, static_cast<std::uint8_t>(v & 0xFF));
    }
    FrameBuilder& le32(std::size_t at, std::uint32_t v) {
        for (std::size_t i = 0; i < 4; ++i) byte(at + i, static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    FrameBuilder& command(std::uint16_t cmd) { return be16(2, cmd); }
    // Writes UTF-8 text as GBK from `at`, whole characters only, within [at, end). Characters
    // without a one- or two-byte code are left out. Returns the position after the last byte.
    std::size_t text(std::size_t at, std::size_t end, std::string_view utf8);
    // Sets bytes [from, kFrameSize) to zero.
    FrameBuilder& zeroFrom(std::size_t from) {
        for (std::size_t i = from; i < kFrameSize; ++i) f_[i] = 0;
        return *this;
    }

    const Frame& frame() const { return f_; }
    Frame& frame() { return f_; }
    bool ok() const { return ok_; }

  private:
    Frame f_;
    bool ok_ = true;
};

// Hex dump of a frame for diagnostics. The password field (bytes 16..259) of login and
// reconnect frames is masked, so a dump never shows it.
std::string DumpFrame(const Frame& frame);

}  // namespace foundations
