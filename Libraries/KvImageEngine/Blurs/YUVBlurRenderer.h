#pragma once

#include "KvImageEngine/Core/AbstractRenderer.h"
#include "KvImageEngine/Core/KvImage8.h"
#include "KvImageEngine/Core/KvImageTypes.h"

#include <memory>

namespace kvn::image {

// How YUVBlurRenderer blurs the two colour-difference planes; any other value blurs nothing.
enum KvYUVBlurType : int {
    KvYUVBlurHorizontalBox = 0,
    KvYUVBlurVerticalBox = 1,
    KvYUVBlurBox = 2,
    KvYUVBlurStack = 3,
};

// Softens colour while keeping brightness detail: the image is converted to luma and two
// colour-difference bytes, only the colour differences are blurred (a box mean along rows, columns
// or both, or a stack blur), and the engine's workers convert back. Alpha is carried unchanged.
// The conversion and the blur run in Setup; Render reads only what Setup made, so the step may
// write into its own source.
class YUVBlurRenderer : public AbstractRenderer
{
public:
    YUVBlurRenderer(unsigned int radius, KvYUVBlurType type);
    ~YUVBlurRenderer() override;

    int Type() const override;
    void Setup(KvAbstractImage* input) override;
    void Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                unsigned char threadCount) override;

    // Converts this worker's share of the blurred buffer back into destination.
    void Render8(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                 unsigned char threadCount) const;

    unsigned int Radius() const { return m_radius; }
    KvYUVBlurType BlurType() const { return m_type; }

private:
    class Impl;
    unsigned int m_radius;
    KvYUVBlurType m_type;
    std::unique_ptr<Impl> d;
};

} // namespace kvn::image
