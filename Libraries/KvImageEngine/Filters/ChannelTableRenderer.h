#pragma once

#include "KvImageEngine/Core/CPUExtensions.h"
#include "KvImageEngine/Filters/ColorFilterRenderer.h"

namespace kvn::image {

// The render side of every filter that maps the selected bytes of each pixel through one
// 256-entry table: a strict source, then ApplyChannelTable over the worker's run. A subclass only
// fills m_table (in Setup, or earlier when it is rendered without Setup).
class ChannelTableRenderer : public ColorFilterRenderer
{
public:
    void Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                unsigned char threadCount) override;

    void Render8_CPP(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                     unsigned char threadCount) const;
    // Reserved for a vector path; gives exactly the bytes of Render8_CPP.
    void Render8_SSE2(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                      unsigned char threadCount) const;

protected:
    // channels 3, 4 or 5 (any other value writes nothing).
    ChannelTableRenderer(KvChannelsToProcess channels, const kvtl::CPUExtensions& extensions);

    unsigned char m_table[256] = {};

private:
    kvtl::CPUExtensions m_extensions;
    KvChannelsToProcess m_channels;
};

} // namespace kvn::image
