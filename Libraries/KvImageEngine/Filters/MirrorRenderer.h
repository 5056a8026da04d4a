#pragma once

#include "KvImageEngine/Filters/ColorFilterRenderer.h"

namespace kvn::image {

// Mirrors the picture left to right (horizontal) and/or top to bottom (vertical); with neither
// flag it is copied unchanged. Any channel order; may run in place.
class MirrorRenderer : public ColorFilterRenderer
{
public:
    MirrorRenderer(bool horizontal, bool vertical);

    // A source that is not 8-bit is left alone.
    void Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                unsigned char threadCount) override;

    // Writes the worker's pixel range of the destination from wherever the mirror image of that
    // range lies in the source. In place, a mirror is a set of pixel swaps: the worker that owns
    // the first pixel of a pair swaps both, so no worker reads a pixel that another one writes.
    void Render8(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                 unsigned char threadCount) const;

private:
    bool m_horizontal;
    bool m_vertical;
};

} // namespace kvn::image
