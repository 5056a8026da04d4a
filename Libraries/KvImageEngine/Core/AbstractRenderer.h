#pragma once

#include "KvImageEngine/Core/KvAbstractImage.h"

namespace kvn::image {

// One queued operation of a processor or keyer. Setup runs once per step on the calling thread
// (and reports failure by throwing); Render runs once on each worker with its index and count and
// writes only that worker's share of the output.
class AbstractRenderer
{
public:
    virtual ~AbstractRenderer() = default;
    virtual int Type() const = 0;
    virtual void Setup(KvAbstractImage* input) = 0;
    virtual void Render(KvAbstractImage* input, KvAbstractImage* output,
                        unsigned char threadIndex, unsigned char threadCount) = 0;
};

} // namespace kvn::image
