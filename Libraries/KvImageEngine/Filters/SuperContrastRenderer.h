#pragma once

#include "KvImageEngine/Core/CPUExtensions.h"
#include "KvImageEngine/Filters/ColorFilterRenderer.h"

namespace kvn::image {

// Levels: bytes at or below the black point become 0, bytes above the white point 255, and the
// range between is stretched over 0..255, through a table built per step.
class SuperContrastRenderer : public ColorFilterRenderer
{
public:
    // Levels 0..1; channels 3, 4 or 5 (any other value writes nothing).
    SuperContrastRenderer(double blackLevel, double whiteLevel, KvChannelsToProcess channels,
                          const kvtl::CPUExtensions& extensions);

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
    double m_blackLevel;
    double m_whiteLevel;
    KvChannelsToProcess m_channels;
    unsigned char m_table[256] = {};
};

} // namespace kvn::image
