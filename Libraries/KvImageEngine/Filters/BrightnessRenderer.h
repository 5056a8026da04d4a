#pragma once

#include "KvImageEngine/Core/CPUExtensions.h"
#include "KvImageEngine/Filters/ChannelTableRenderer.h"

namespace kvn::image {

// Adds brightness x 255 to the selected bytes of every pixel, through a table built per step.
class BrightnessRenderer : public ChannelTableRenderer
{
public:
    // brightness -1..1; channels 3, 4 or 5 (any other value writes nothing).
    BrightnessRenderer(double brightness, KvChannelsToProcess channels, const kvtl::CPUExtensions& extensions);

    void Setup(KvAbstractImage* source) override;

private:
    double m_brightness;
};

} // namespace kvn::image
