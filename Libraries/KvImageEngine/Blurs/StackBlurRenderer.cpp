/*
 * Runs a stack blur of 8-bit images as an engine renderer. Setup does the row pass over the whole
 * input into a KvStackBlur it keeps. Each worker's Render then writes its share of columns from
 * that blur into the destination. With KvChannelsAlpha only byte 3 is blurred and the colour bytes
 * are copied from the source. The processor and keyer setters add the renderer with a radius
 * passed through ScaleToPreview.
 */
#include "KvImageEngine/Blurs/StackBlurRenderer.h"

#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImageKeyer.h"
#include "KvImageEngine/Core/KvImageProcessor.h"
#include "KvImageEngine/Core/KvWorkerThreads.h"

namespace kvn::image {

namespace {
// Alpha alone maps to one channel at byte 3 of a 4-byte pixel; every other choice blurs all four
// bytes.
KvStackBlur::Channels BlurredBytes(KvChannelsToProcess channels)
{
    // Byte 3 is alpha whatever the channel order says.
    if (channels == KvChannelsAlpha)
        return KvStackBlur::Channels{4, 3, 1};
    return KvStackBlur::Channels{4, 0, 4};
}
} // namespace

StackBlurRenderer::StackBlurRenderer(unsigned int radius, bool horizontal, bool vertical,
                                     KvChannelsToProcess channels)
    : m_radius(radius), m_horizontal(horizontal), m_vertical(vertical), m_channels(channels)
{
}

StackBlurRenderer::~StackBlurRenderer() = default;

int StackBlurRenderer::Type() const
{
    return 1;
}

void StackBlurRenderer::Setup(KvAbstractImage* input)
{
    // Dropping the old blur first means a skipped or throwing Setup leaves Render8 with no blur,
    // so it writes nothing rather than reusing rows of an earlier image.
    m_blur.reset();
    if (input->BitsPerChannel() != KvBitsPerChannel8)
        return;
    const KvImage8& image = AsImage8(*input);
    // The blur is built in a local and stored only once BlurRows has returned, so m_blur never
    // holds a half-finished row pass.
    auto blur = std::make_unique<KvStackBlur>(m_radius, BlurredBytes(m_channels));
    blur->BlurRows(image.Buffer(), image.Width(), image.Height(),
                   KvStackBlur::Region::WholeImage(image.Width(), image.Height()), WorkerThreadCount());
    m_blur = std::move(blur);
}

void StackBlurRenderer::Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                               unsigned char threadCount)
{
    if (source->BitsPerChannel() != KvBitsPerChannel8)
        return;
    Render8(AsImage8(*source), AsImage8(*destination), threadIndex, threadCount);
}

void StackBlurRenderer::Render8(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                                unsigned char threadCount) const
{
    // Without a Setup for images of this size there is nothing safe to write.
    if (!m_blur || destination.Width() != m_blur->Width() || destination.Height() != m_blur->Height()
        || source.Width() != m_blur->Width() || source.Height() != m_blur->Height())
        return;
    // For alpha alone, each written pixel first gets its colour bytes from source, so the
    // destination keeps the source colour under the blurred alpha. For all four bytes nothing
    // needs copying.
    const unsigned char* colourSource = m_channels == KvChannelsAlpha ? source.Buffer() : nullptr;
    m_blur->BlurColumns(destination.Buffer(), threadIndex, threadCount, colourSource);
}

int KvImageProcessor::SetStackBlur(unsigned int radius, bool horizontal, bool vertical, KvChannelsToProcess channels)
{
    // A request for neither direction is refused before any renderer is created.
    if (!horizontal && !vertical)
        return kvn::KvInvalidArgument;
    return AddOperation([&] {
        return std::make_shared<StackBlurRenderer>(ScaleToPreview(radius, DownsampleFactor()), horizontal, vertical,
                                                   channels);
    });
}

int KvImageKeyer::SetAlphaStackBlur(unsigned int radius, bool horizontal, bool vertical)
{
    if (!horizontal && !vertical)
        return kvn::KvInvalidArgument;
    return AddOperation([&] {
        return std::make_shared<StackBlurRenderer>(ScaleToPreview(radius, DownsampleFactor()), horizontal, vertical,
                                                   KvChannelsAlpha);
    });
}

} // namespace kvn::image
