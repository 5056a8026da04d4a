#pragma once

#include "KvImageEngine/Core/CPUExtensions.h"
#include "KvImageEngine/Filters/ChannelTableRenderer.h"

namespace kvn::image {

// Stretches or flattens the selected bytes around the level 127, through a table built per step.
class ContrastRenderer : public ChannelTableRenderer
{
public:
    // contrast 0..2, 1 leaves the image unchanged; channels 3, 4 or 5 (any other value writes nothing).
    ContrastRenderer(double contrast, KvChannelsToProcess channels, const kvtl::CPUExtensions& extensions);

    void Setup(KvAbstractImage* source) override;

private:
    double m_contrast;
};

} // namespace kvn::image
