/*
 * Fills every pixel of an 8-bit BGRA image with one colour by splitting its buffer among worker
 * threads; any other image goes to helper::FillImage instead. Each worker gets a byte range and
 * writes either one repeated byte or one repeated four-byte pixel word into it.
 */
#include "Modules/App/Render/ParallelFill.h"

#include "Modules/App/Render/Steps/FillImage.h"

#include "KvImageEngine/Core/KvImage8.h"
#include "KvImageEngine/Core/KvThreadRanges.h"
#include "KvImageEngine/Core/KvWorkerThreads.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace tsr::app {

void ParallelFill(kvn::image::KvImage8& image, unsigned char red, unsigned char green, unsigned char blue,
                  unsigned char alpha)
{
    if (image.BitsPerChannel() != kvn::image::KvBitsPerChannel8
        || image.PixelChannelOrder() != kvn::image::KvChannelOrderBGRA) {
        helper::FillImage(&image, red, green, blue, alpha);
        return;
    }
    // Blue, green, red, alpha in memory: one little-endian word per pixel.
    std::uint32_t const word = std::uint32_t(blue) | std::uint32_t(green) << 8 | std::uint32_t(red) << 16
        | std::uint32_t(alpha) << 24;
    // When all four bytes match, as in a zero fill, the word repeats a single byte, so memset can
    // fill the range in one call.
    bool const oneByte = red == green && green == blue && blue == alpha;
    int const status = kvn::image::RunWorkerThreads(
        kvn::image::WorkerThreadCount(), [&](unsigned char index, unsigned char count) {
            unsigned long offset = 0;
            unsigned long bytes = 0;
            kvn::image::GetBufferSizePerThread(image.Width(), image.Height(), index, count, offset, bytes);
            unsigned char* start = image.Buffer() + offset;
            if (oneByte) {
                std::memset(start, red, bytes);
                return;
            }
            for (unsigned long i = 0; i + 4 <= bytes; i += 4)
                std::memcpy(start + i, &word, 4);
        });
    // Any nonzero status from the worker run becomes this exception.
    if (status != 0)
        throw std::runtime_error("Cannot fill image");
}

} // namespace tsr::app
