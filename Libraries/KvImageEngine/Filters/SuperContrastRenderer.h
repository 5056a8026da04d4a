#pragma once

#include "KvImageEngine/Core/CPUExtensions.h"
#include "KvImageEngine/Filters/ChannelTableRenderer.h"

namespace kvn::image {

// Levels: bytes at or below the black point become 0, bytes above the white point 255, and the
// range between is stretched over 0..255, through a table built per step.
class SuperContrastRenderer : public ChannelTableRenderer
{
public:
    // Levels 0..1; channels 3, 4 or 5 (any other value writes nothing).
    SuperContrastRenderer(double blackLevel, double whiteLevel, KvChannelsToProcess channels,
                          const kvtl::CPUExtensions& extensions);

    void Setup(KvAbstractImage* source) override;

private:
    double m_blackLevel;
    double m_whiteLevel;
};

} // namespace kvn::image
