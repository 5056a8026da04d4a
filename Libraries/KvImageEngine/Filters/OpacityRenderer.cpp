#include "KvImageEngine/Filters/OpacityRenderer.h"

#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImageProcessor.h"

#include <memory>

namespace kvn::image {

OpacityRenderer::OpacityRenderer(double opacity, const kvtl::CPUExtensions& extensions)
    : ChannelTableRenderer(KvChannelsAlpha, extensions), m_opacity(opacity)
{
    // trunc(alpha x opacity) for every alpha, built here rather than in Setup because the
    // compositor renders without calling Setup.
    for (int alpha = 0; alpha < 256; ++alpha)
        m_table[alpha] = ClampToByte(alpha * m_opacity);
}

int KvImageProcessor::SetOpacity(double opacity)
{
    if (IsOutside(opacity, 0.0, 1.0))
        return kvn::KvOutOfRange;
    return AddOperation([&] { return std::make_shared<OpacityRenderer>(opacity, kvtl::CPUExtensions{}); });
}

} // namespace kvn::image
