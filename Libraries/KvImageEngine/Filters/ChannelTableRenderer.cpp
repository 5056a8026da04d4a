/*
 * Runs the table-mapping filters: Render stops the program unless the source is 8-bit BGRA, then
 * maps this worker's share of bytes through the m_table that the subclass filled. The plain and
 * vector entries give the same output, because the vector entry forwards to the plain one.
 */
#include "KvImageEngine/Filters/ChannelTableRenderer.h"

namespace kvn::image {

ChannelTableRenderer::ChannelTableRenderer(KvChannelsToProcess channels, const kvtl::CPUExtensions& extensions)
    : m_extensions(extensions), m_channels(channels)
{
}

void ChannelTableRenderer::Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                                  unsigned char threadCount)
{
    RequireStrictSource(*source);
    if (m_extensions.sse2 == 0)
        Render8_CPP(AsImage8(*source), AsImage8(*destination), threadIndex, threadCount);
    else
        Render8_SSE2(AsImage8(*source), AsImage8(*destination), threadIndex, threadCount);
}

void ChannelTableRenderer::Render8_CPP(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                                       unsigned char threadCount) const
{
    // ThreadRun hands this worker one contiguous run of whole pixels, and an empty run writes
    // nothing.
    ApplyChannelTable(ThreadRun(source, destination, threadIndex, threadCount), m_table, m_channels);
}

void ChannelTableRenderer::Render8_SSE2(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                                        unsigned char threadCount) const
{
    Render8_CPP(source, destination, threadIndex, threadCount);
}

} // namespace kvn::image
