#pragma once

#include "KvImageEngine/Core/KvAbstractImage.h"

namespace kvn::image {

// The layer compositor's interface: like the processor's, with the background it paints into in
// place of a source image.
class KvAbstractImageCompositor
{
public:
    virtual ~KvAbstractImageCompositor() = default;
    virtual KvAbstractImage* BackgroundLayer() const = 0;
    virtual unsigned short RenderQueueCount() const = 0;
    virtual int ClearRenderQueue() = 0;
    virtual int Render() = 0;
};

} // namespace kvn::image
