#pragma once

#include "KvImageEngine/Core/CPUExtensions.h"
#include "KvImageEngine/Filters/ColorFilterRenderer.h"

namespace kvn::image {

// Adds brightness x 255 to the selected bytes of every pixel, through a table built per step.
class BrightnessRenderer : public ColorFilterRenderer
{
public:
    // brightness -1..1; channels 3, 4 or 5 (any other value writes nothing).
    BrightnessRenderer(double brightness, KvChannelsToProcess channels, const kvtl::CPUExtensions& extensions);

    void Setup(KvAbstractImage* source) override;
    void Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                unsigned char threadCount) override;

    void Render8_CPP(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                     unsigned char threadCount) const;
    // Reserved for a vector path; gives exactly the bytes of Render8_CPP.
    void Render8_SSE2(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                      unsigned char threadCount) const;

private:
    kvtl::CPUExtensions m_extensions;
    double m_brightness;
    KvChannelsToProcess m_channels;
    unsigned char m_table[256] = {};
};

} // namespace kvn::image
