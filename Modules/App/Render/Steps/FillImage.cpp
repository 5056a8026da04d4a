/*
 * Fills 8-bit render images with one colour, either with a byte fill or one pixel at a time.
 */
#include "Modules/App/Render/Steps/FillImage.h"

#include "KvImageEngine/Core/KvImage8.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tsr::app::helper {

void FillImage(kvn::image::KvImage8* image, unsigned int red, unsigned int green, unsigned int blue,
               unsigned int alpha)
{
    if (image == nullptr)
        return;
    auto const r = static_cast<std::uint8_t>(red);
    auto const g = static_cast<std::uint8_t>(green);
    auto const b = static_cast<std::uint8_t>(blue);
    auto const a = static_cast<std::uint8_t>(alpha);
    // Equal values fill every byte regardless of layout; for example, 0, 0, 0, 0 clears the image
    // to transparent black.
    if (r == g && g == b && b == a) {
        std::memset(image->Buffer(), r, image->BufferByteSize());
        return;
    }
    if (image->BitsPerChannel() != kvn::image::KvBitsPerChannel8
        || image->PixelChannelOrder() != kvn::image::KvChannelOrderBGRA)
        return;

    // The bytes are packed into a word in memory order, so each pixel is written as blue, green,
    // red, alpha whatever the machine's endianness.
    std::uint8_t const pixel[4] = {b, g, r, a};
    std::uint32_t word;
    std::memcpy(&word, pixel, sizeof word);
    unsigned char* bytes = image->Buffer();
    // The pixel count assumes four bytes a pixel, which the BGRA 8-bit check above guarantees.
    std::size_t const pixels = image->BufferSize() / 4u;
    for (std::size_t i = 0; i < pixels; ++i)
        std::memcpy(bytes + i * 4u, &word, sizeof word);
}

void FillImage(RenderImagePtr const& image, unsigned int red, unsigned int green, unsigned int blue,
               unsigned int alpha)
{
    // The cast gives null for any other image class, which makes the call do nothing.
    FillImage(dynamic_cast<kvn::image::KvImage8*>(image.get()), red, green, blue, alpha);
}

} // namespace tsr::app::helper
