/*
 * Implements the shared frame for effects that read a blurred copy of the whole image. Setup
 * clears the old copy, runs the subclass's SetupTables, and then builds the copy over the whole
 * image. WorkerShare gives each worker matching spans of source, copy and destination, or an empty
 * share when the copy is unusable.
 */
#include "KvImageEngine/Effects/WholeImageBlurRenderer.h"

#include "KvCommon/KvCheck.h"
#include "KvImageEngine/Core/KvThreadRanges.h"
#include "KvImageEngine/Effects/KvBlurredCopy.h"

namespace kvn::image {

WholeImageBlurRenderer::WholeImageBlurRenderer(unsigned int radius, double renderScale, KvDownsampleFactor factor,
                                               KvLookupTables& tables)
    : m_radius(radius), m_renderScale(renderScale), m_downsampleFactor(factor), m_tables(tables)
{
}

WholeImageBlurRenderer::~WholeImageBlurRenderer() = default;

int WholeImageBlurRenderer::Type() const
{
    return 1;
}

void WholeImageBlurRenderer::Setup(KvAbstractImage* input)
{
    // Cleared first, so a copy made from an earlier input is never paired with tables built for
    // this one.
    m_blurred.reset();
    SetupTables();
    // The rectangle spans the whole input, so the copy lines up byte for byte with the source.
    m_blurred = KvBlurredCopy::Make(*input, m_radius,
                                    KvBlurredCopy::WholeImage(input->Width(), input->Height(), m_downsampleFactor),
                                    m_renderScale, m_downsampleFactor, m_tables);
}

void WholeImageBlurRenderer::Render(KvAbstractImage* source, KvAbstractImage* destination,
                                    unsigned char threadIndex, unsigned char threadCount)
{
    KV_CHECK(source->BitsPerChannel() == KvBitsPerChannel8 && source->PixelChannelOrder() == KvChannelOrderBGRA,
             "Not implemented");
    Render8_CPP(AsImage8(*source), AsImage8(*destination), threadIndex, threadCount);
}

WholeImageBlurRenderer::WorkerBytes WholeImageBlurRenderer::WorkerShare(const KvImage8& source,
                                                                        KvImage8& destination,
                                                                        unsigned char threadIndex,
                                                                        unsigned char threadCount) const
{
    // The empty WorkerBytes has bytes 0 and null pointers, so the subclass loops do nothing.
    if (!m_blurred || m_blurred->Width() != source.Width() || m_blurred->Height() != source.Height())
        return {};
    unsigned long offset = 0, bytes = 0;
    // The range comes from the destination's size and is applied to all three buffers. The copy
    // has been checked against the source's size above.
    GetBufferSizePerThread(destination.Width(), destination.Height(), threadIndex, threadCount, offset, bytes);
    return {source.Buffer() + offset, m_blurred->Buffer() + offset, destination.Buffer() + offset, bytes};
}

} // namespace kvn::image
