#pragma once

#include "KvImageEngine/Filters/ColorFilterRenderer.h"

namespace kvn::image {

// Shows the matte: every pixel becomes an opaque grey whose level is its alpha. Honours both
// channel orders and may run in place.
class MatteViewRenderer : public ColorFilterRenderer
{
public:
    MatteViewRenderer() = default;

    // A source that is not 8-bit is left alone.
    void Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                unsigned char threadCount) override;

    void Render8(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                 unsigned char threadCount) const;
};

} // namespace kvn::image
