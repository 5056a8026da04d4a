#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace kvn::image {

// A pixel read and written as one 32-bit word, so a loop makes one load and one store a pixel
// instead of four of each; byte k of the pixel is bits 8k..8k+7 of the word.
static_assert(std::endian::native == std::endian::little, "pixel words assume little-endian byte order");

struct PixelWord
{
    static std::uint32_t Load(const unsigned char* pixel)
    {
        std::uint32_t word;
        std::memcpy(&word, pixel, 4);
        return word;
    }

    static void Store(unsigned char* pixel, std::uint32_t word) { std::memcpy(pixel, &word, 4); }

    // The byte at offset (0..3) of a pixel, and a byte placed there.
    static unsigned int Byte(std::uint32_t word, int offset) { return (word >> (8 * offset)) & 0xFFu; }
    static std::uint32_t Place(unsigned int value, int offset) { return std::uint32_t(value) << (8 * offset); }
};

} // namespace kvn::image
