#pragma once

#include "KvImageEngine/Core/KvAbstractImage.h"

namespace kvn::image {

// One queued operation of a KvImageCompositor. Setup runs once per step on the calling thread and
// may fan out on threads of its own; Render then runs once on each worker and paints only that
// worker's share of the background. Failures travel as standard exceptions.
class AbstractCompositor
{
public:
    virtual ~AbstractCompositor() = default;
    virtual int Type() const = 0;
    virtual void Setup(KvAbstractImage* background) = 0;
    virtual void Render(KvAbstractImage* background, unsigned char threadIndex, unsigned char threadCount) = 0;
};

} // namespace kvn::image
