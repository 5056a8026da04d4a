#pragma once

#include "KvImageEngine/Core/KvImageTypes.h"

namespace kvn::image {

// The image interface the engines are handed. KvImage8 is its only implementation: engine code
// that needs pixels treats every KvAbstractImage as a KvImage8.
class KvAbstractImage
{
public:
    virtual ~KvAbstractImage() = default;
    virtual KvPixelChannelOrder PixelChannelOrder() const = 0;
    virtual unsigned int BitsPerChannel() const = 0;
    virtual unsigned int Width() const = 0;
    virtual unsigned int Height() const = 0;
    virtual unsigned int BufferSize() const = 0;
    virtual unsigned int BufferByteSize() const = 0;
};

} // namespace kvn::image
