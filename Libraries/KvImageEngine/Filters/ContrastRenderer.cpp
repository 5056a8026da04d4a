/*
 * Builds the contrast table around the pivot 127 with integer arithmetic, then validates and
 * queues the filter; ChannelTableRenderer does the pixel work.
 */
#include "KvImageEngine/Filters/ContrastRenderer.h"

#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImageProcessor.h"

#include <memory>

namespace kvn::image {

ContrastRenderer::ContrastRenderer(double contrast, KvChannelsToProcess channels, const kvtl::CPUExtensions& extensions)
    : ChannelTableRenderer(channels, extensions), m_contrast(contrast)
{
}

void ContrastRenderer::Setup(KvAbstractImage*)
{
    // Integer slope out of 256; the pivot is 127, and the division truncates toward zero.
    const int slope = static_cast<int>(m_contrast * 256.0);
    // Contrast 1 gives slope 256 and an exact identity. Contrast 1.5 gives slope 384, so 200 maps
    // to 127 + 109 = 236 and 0 maps to 127 - 190, which is clamped to 0. Contrast 0 makes every
    // entry 127.
    for (int i = 0; i < 256; ++i)
        m_table[i] = ClampToByte(127 + ((i - 127) * slope) / 256);
}

int KvImageProcessor::SetContrast(double contrast, KvChannelsToProcess channels)
{
    if (IsOutside(contrast, 0.0, 2.0))
        return kvn::KvOutOfRange;
    if (channels == 0 || channels == 1 || channels == 2)
        return kvn::KvNotImplemented;
    return AddOperation([&] { return std::make_shared<ContrastRenderer>(contrast, channels, kvtl::CPUExtensions{}); });
}

} // namespace kvn::image
