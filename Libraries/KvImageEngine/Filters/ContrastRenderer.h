#pragma once

#include "KvImageEngine/Core/CPUExtensions.h"
#include "KvImageEngine/Filters/ColorFilterRenderer.h"

namespace kvn::image {

// Stretches or flattens the selected bytes around the level 127, through a table built per step.
class ContrastRenderer : public ColorFilterRenderer
{
public:
    // contrast 0..2, 1 leaves the image unchanged; channels 3, 4 or 5 (any other value writes nothing).
    ContrastRenderer(double contrast, KvChannelsToProcess channels, const kvtl::CPUExtensions& extensions);

    void Setup(KvAbstractImage* source) override;
    void Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                unsigned char threadCount) override;

    void Render8_CPP(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                     unsigned char threadCount) const;
    // Reserved for a vector path; gives exactly the bytes of Render8_CPP.
    void Render8_SSE2(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                      unsigned char threadCount) const;

private:
    double m_contrast;
    KvChannelsToProcess m_channels;
    kvtl::CPUExtensions m_extensions;
    unsigned char m_table[256] = {};
};

} // namespace kvn::image
