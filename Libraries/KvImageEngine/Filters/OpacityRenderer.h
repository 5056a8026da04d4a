#pragma once

#include "KvImageEngine/Core/CPUExtensions.h"
#include "KvImageEngine/Filters/ChannelTableRenderer.h"

namespace kvn::image {

// Multiplies alpha by a factor; the colour bytes are copied. Also run directly, without Setup,
// by the compositor to fade its background in place.
class OpacityRenderer : public ChannelTableRenderer
{
public:
    // opacity 0..1.
    OpacityRenderer(double opacity, const kvtl::CPUExtensions& extensions);

private:
    double m_opacity;
};

} // namespace kvn::image
