#include "resources/embedded.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// The packs the generator wrote, included whole by the assembler: "RVPK", a 32-bit count, then
// per picture its number, its offset from the pack's start and its length, then the pictures'
// bytes (little-endian). Only the index is read here; a picture's pages are touched when it is
// first drawn.
__asm__(
    ".section .rodata\n"
    ".balign 16\n"
    ".global ravolt_picture_pack_begin\n"
    "ravolt_picture_pack_begin:\n"
    ".incbin \"" RAVOLT_PICTURE_PACK
    "\"\n"
    ".global ravolt_picture_pack_end\n"
    "ravolt_picture_pack_end:\n"
    ".byte 0\n"
    ".balign 16\n"
    ".global ravolt_design_pack_begin\n"
    "ravolt_design_pack_begin:\n"
    ".incbin \"" RAVOLT_DESIGN_PACK
    "\"\n"
    ".global ravolt_design_pack_end\n"
    "ravolt_design_pack_end:\n"
    ".byte 0\n"
    ".previous\n");

extern "C" const std::uint8_t ravolt_picture_pack_begin[];
extern "C" const std::uint8_t ravolt_picture_pack_end[];
extern "C" const std::uint8_t ravolt_design_pack_begin[];
extern "C" const std::uint8_t ravolt_design_pack_end[];

namespace resources {

namespace {

std::uint32_t le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void registerPack(ui::ResourceStore& store, std::string_view type, const std::uint8_t* p,
                  const std::uint8_t* end) {
    const std::size_t size = static_cast<std::size_t>(end - p);
    if (size < 8 || p[0] != 'R' || p[1] != 'V' || p[2] != 'P' || p[3] != 'K')
        return;
    const std::size_t count = le32(p + 4);
    if (count > (size - 8) / 12)
        return;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = p + 8 + 12 * i;
        const std::size_t offset = le32(entry + 4), length = le32(entry + 8);
        if (offset > size || length > size - offset)
            return;
        store.addView(type, static_cast<int>(le32(entry)),
                      std::span<const std::uint8_t>(p + offset, length));
    }
}

}  // namespace

void registerAll(ui::ResourceStore& store) {
    registerPack(store, "GIF", ravolt_picture_pack_begin, ravolt_picture_pack_end);
    registerPack(store, kDesignType, ravolt_design_pack_begin, ravolt_design_pack_end);
}

}  // namespace resources
