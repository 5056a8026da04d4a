#include "KvImageEngine/Effects/KvBlurredCopy.h"

#include "KvImageEngine/Core/KvImageProcessor.h"
#include "KvImageEngine/Core/KvStatusToException.h"

#include <memory>

namespace kvn::image {

std::shared_ptr<KvImage8> KvBlurredCopy::Make(const KvAbstractImage& input, unsigned int radius,
                                              const kvn::maths::KvRect& bounds, double renderScale,
                                              KvDownsampleFactor factor, KvLookupTables& tables)
{
    // Zero-filled: the blur leaves pixels outside its bounds as they are. (A large image's memory
    // comes fresh from the system, already zero, see PixelBuffer.)
    auto copy = std::make_shared<KvImage8>(input.Width(), input.Height(), input.PixelChannelOrder(), true);
    // The nested processor only reads its source.
    KvImageProcessor nested(const_cast<KvAbstractImage*>(&input), copy.get(), tables, factor);
    ThrowOnFailureStatus(nested.SetBoundedStackBlur(radius, true, true, KvChannelsColour, bounds, renderScale),
                         "Cannot queue the blur of a lens effect");
    ThrowOnFailureStatus(nested.Render(), "Cannot blur the image of a lens effect");
    return copy;
}

kvn::maths::KvRect KvBlurredCopy::WholeImage(unsigned int width, unsigned int height, KvDownsampleFactor factor)
{
    kvn::maths::KvRect whole(kvn::maths::KvPoint2(0, 0), static_cast<int>(width), static_cast<int>(height));
    whole.Scale(1.0 / DownsampleValue(factor));
    return whole;
}

} // namespace kvn::image
