/*
 * Builds, compares and copies images. The shared-pointer overloads unwrap and forward to the
 * raw-pointer versions. CopyImagePixels checks shape first, then depth, and only then touches
 * memory.
 */
#include "KvImageEngine/Core/KvImageFunctions.h"

#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImage8.h"

#include <cstring>

namespace kvn::image {

KvImagePtr CreateImage(unsigned char* buffer, unsigned int width, unsigned int height, KvPixelChannelOrder order)
{
    // Uses the wrapping constructor, which only fills sizes and records the pointer.
    return std::make_shared<KvImage8>(buffer, width, height, order);
}

bool DoKvAbstractImagesMatch(const KvAbstractImage* first, const KvAbstractImage* second)
{
    // Both pointers must be non-null; each is dereferenced directly.
    return first->Width() == second->Width() && first->Height() == second->Height()
        && first->PixelChannelOrder() == second->PixelChannelOrder()
        && first->BitsPerChannel() == second->BitsPerChannel();
}

bool DoKvAbstractImagesMatch(const KvImagePtr& first, const KvImagePtr& second)
{
    return DoKvAbstractImagesMatch(first.get(), second.get());
}

int CopyPixels(const KvImagePtr& source, const KvImagePtr& destination)
{
    return kvtl::image::CopyImagePixels(source.get(), destination.get());
}

} // namespace kvn::image

namespace kvtl::image {

int CopyImagePixels(const kvn::image::KvAbstractImage* source, kvn::image::KvAbstractImage* destination)
{
    using namespace kvn::image;
    // A shape mismatch is reported before the depth check, so mismatched images always give 1000.
    if (!DoKvAbstractImagesMatch(source, destination))
        return kvn::KvImagesDoNotMatch;
    if (source->BitsPerChannel() != KvBitsPerChannel8)
        return kvn::KvNotImplemented;
    // An empty image, or a copy onto the same buffer, skips the move. Matching images have equal
    // BufferSize, so the destination receives every byte, and memmove also allows overlapping
    // buffers.
    if (source->BufferSize() && AsImage8(*source).Buffer() != AsImage8(*destination).Buffer())
        std::memmove(AsImage8(*destination).Buffer(), AsImage8(*source).Buffer(), source->BufferSize());
    return kvn::KvSuccess;
}

} // namespace kvtl::image
