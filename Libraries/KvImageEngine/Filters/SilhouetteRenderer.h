#pragma once

#include "KvImageEngine/Core/KvImageTypes.h"
#include "KvImageEngine/Filters/ColorFilterRenderer.h"

namespace kvn::image {

// Gives every pixel one colour and keeps its alpha, so a keyed subject becomes a flat cut-out.
class SilhouetteRenderer : public ColorFilterRenderer
{
public:
    explicit SilhouetteRenderer(KvPixel8_RGB colour);

    // The source must be 8-bit with channel order 1.
    void Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                unsigned char threadCount) override;

    void Render8_CPP(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                     unsigned char threadCount) const;

private:
    KvPixel8_RGB m_colour;
};

} // namespace kvn::image
