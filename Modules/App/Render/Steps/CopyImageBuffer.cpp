/*
 * Copies one render image's 8-bit pixels into another of identical shape, as a step's
 * pass-through.
 */
#include "Modules/App/Render/Steps/CopyImageBuffer.h"

#include "KvImageEngine/Core/KvImage8.h"

#include <cstring>

namespace tsr::app::helper {

bool CopyImageBuffer(RenderImagePtr const& source, RenderImagePtr const& destination)
{
    if (!source || !destination)
        return false;
    // Size, channel order and depth must all match, and the depth must be eight bits, so one
    // memcpy of the whole buffer is valid.
    if (source->Width() != destination->Width() || source->Height() != destination->Height()
        || source->PixelChannelOrder() != destination->PixelChannelOrder()
        || source->BitsPerChannel() != destination->BitsPerChannel()
        || source->BitsPerChannel() != kvn::image::KvBitsPerChannel8)
        return false;
    // The same image needs no copy, and memcpy onto itself would overlap.
    if (source == destination)
        return true;
    std::memcpy(kvn::image::AsImage8(*destination).Buffer(), kvn::image::AsImage8(*source).Buffer(),
                source->BufferSize());
    return true;
}

} // namespace tsr::app::helper
