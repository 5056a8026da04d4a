#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Pixel loops of the keying operations. A pixel is read as one 32-bit word (blue in the low byte,
// alpha in the high byte) and the image is walked in blocks of a fixed number of pixels: GCC's -O2
// vectoriser only takes loops whose trip count is known, so the per-pixel work sits in a
// fixed-length inner loop and the remainder of a range reuses the same code on a partial block.
namespace kvn::image::pixelblock {

static_assert(std::endian::native == std::endian::little, "pixel words assume a little-endian host");

constexpr std::size_t kPixels = 64;

inline std::uint32_t Blue(std::uint32_t pixel) { return pixel & 0xFFu; }
inline std::uint32_t Green(std::uint32_t pixel) { return (pixel >> 8) & 0xFFu; }
inline std::uint32_t Red(std::uint32_t pixel) { return (pixel >> 16) & 0xFFu; }
inline std::uint32_t Alpha(std::uint32_t pixel) { return pixel >> 24; }

inline std::uint32_t WithAlpha(std::uint32_t pixel, std::uint32_t alpha) { return (pixel & 0x00FFFFFFu) | (alpha << 24); }

// Calls pixelFunction(pixel) -> pixel on count pixels from source to destination. Source and
// destination may be the same buffer: each block is read completely before it is written.
template <class PixelFunction>
inline void TransformPixels(const unsigned char* source, unsigned char* destination, std::size_t count,
                            PixelFunction pixelFunction)
{
    std::uint32_t block[kPixels];
    std::size_t done = 0;
    for (; done + kPixels <= count; done += kPixels) {
        std::memcpy(block, source + 4 * done, sizeof block);
        for (std::size_t k = 0; k < kPixels; ++k)
            block[k] = pixelFunction(block[k]);
        std::memcpy(destination + 4 * done, block, sizeof block);
    }
    const std::size_t rest = count - done;
    if (rest == 0)
        return;
    std::memcpy(block, source + 4 * done, 4 * rest);
    for (std::size_t k = 0; k < rest; ++k)
        block[k] = pixelFunction(block[k]);
    std::memcpy(destination + 4 * done, block, 4 * rest);
}

} // namespace kvn::image::pixelblock
