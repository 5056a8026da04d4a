#pragma once

#include "KvImageEngine/Core/CPUExtensions.h"
#include "KvImageEngine/Filters/ColorFilterRenderer.h"

namespace kvn::image {

// One gain per colour channel, through three tables built per step; alpha is copied.
class ColorBalanceRenderer : public ColorFilterRenderer
{
public:
    // Gains 0..2; 1 leaves a channel unchanged.
    ColorBalanceRenderer(double red, double green, double blue, const kvtl::CPUExtensions& extensions);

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
    double m_red;
    double m_green;
    double m_blue;
    unsigned char m_redTable[256] = {};
    unsigned char m_greenTable[256] = {};
    unsigned char m_blueTable[256] = {};
};

} // namespace kvn::image
