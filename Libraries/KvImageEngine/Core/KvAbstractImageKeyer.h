/*
 * Pure interface for a keyer: report the source image and queue length, empty the queue, or run
 * it.
 */
#pragma once

#include "KvImageEngine/Core/KvAbstractImage.h"

namespace kvn::image {

class KvAbstractImageKeyer
{
public:
    virtual ~KvAbstractImageKeyer() = default;
    virtual KvAbstractImage* SourceImage() const = 0;
    virtual unsigned short RenderQueueCount() const = 0;
    virtual int ClearRenderQueue() = 0;
    virtual int Render() = 0;
};

} // namespace kvn::image
