// The 272-byte command frame: one bounds-checked reader for every decoder and one builder for
// every sender.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace protocol {

inline constexpr std::size_t kFrameSize = 272;
using Frame = std::array<std::uint8_t, kFrameSize>;

// Reads a received frame. A read that would reach past byte 271 yields 0 (or "") and marks
// the reader failed, so a decoder reads everything first and acts only when ok().
class FrameReader {
  public:
    explicit FrameReader(const Frame& frame) : f_(frame) {}

    std::uint8_t command() { return byte(3); }
    std::uint8_t byte(std::size_t at);
    std::uint16_t be16(std::size_t at);
    std::uint32_t be32(std::size_t at);
    std::uint32_t le32(std::size_t at);
    // A card value: four bytes, least significant first.
    std::int32_t card(std::size_t at);
    // GBK text of a field, up to its first zero byte or its end, as UTF-8.
    std::string text(std::size_t at, std::size_t size);
    // Single-byte text of a field: each byte is the character of that code.
    std::string byteText(std::size_t at, std::size_t size);

    bool ok() const { return ok_; }

  private:
    bool within(std::size_t at, std::size_t size);
    const Frame& f_;
    bool ok_ = true;
};

// Builds a frame to send. Writes past byte 271 are dropped and mark the builder failed.
class FrameBuilder {
  public:
    FrameBuilder() { f_.fill(0); }
    explicit FrameBuilder(const Frame& base) : f_(base) {}

    FrameBuilder& byte(std::size_t at, std::uint8_t v);
    FrameBuilder& be16(std::size_t at, std::uint16_t v);
    FrameBuilder& le32(std::size_t at, std::uint32_t v);
    FrameBuilder& command(std::uint16_t cmd) { return be16(2, cmd); }
    // Writes UTF-8 text as GBK from `at`, whole characters only, within [at, end). Characters
    // without a one- or two-byte code are left out. Returns the position after the last byte.
    std::size_t text(std::size_t at, std::size_t end, std::string_view utf8);
    // Sets bytes [from, kFrameSize) to zero.
    FrameBuilder& zeroFrom(std::size_t from);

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

}  // namespace protocol
