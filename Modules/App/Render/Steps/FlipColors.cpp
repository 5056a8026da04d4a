/*
 * Both overloads share FlipPixels, which byte-swaps each four-byte pixel in place. It copies
 * through memcpy, so rows at any alignment are read without aliasing concerns.
 */
#include "Modules/App/Render/Steps/FlipColors.h"

#include "KvImageEngine/Core/KvImage8.h"

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tsr::app::helper {

namespace {

void FlipPixels(unsigned char* bytes, std::size_t pixels)
{
    for (std::size_t i = 0; i < pixels; ++i) {
        std::uint32_t word;
        std::memcpy(&word, bytes + i * 4u, sizeof word);
        // __builtin_bswap32 is a GCC and Clang builtin that reverses the four bytes of the word.
        word = __builtin_bswap32(word);
        std::memcpy(bytes + i * 4u, &word, sizeof word);
    }
}

} // namespace

void FlipColors(QImage& picture)
{
    if (picture.isNull() || picture.depth() != 32)
        return;
    // Row by row: a picture over a caller's buffer may have padding after each row.
    auto const width = static_cast<std::size_t>(picture.width());
    for (int y = 0; y < picture.height(); ++y)
        FlipPixels(picture.scanLine(y), width);
}

void FlipColors(RenderImagePtr& image)
{
    auto* image8 = dynamic_cast<kvn::image::KvImage8*>(image.get());
    if (image8 == nullptr)
        return;
    // A KvImage8 buffer is walked as one unbroken run of width times height four-byte pixels.
    FlipPixels(image8->Buffer(), static_cast<std::size_t>(image8->Width()) * image8->Height());
}

} // namespace tsr::app::helper
