/*
 * Renders a stack blur of all four bytes limited to a rectangle, as an engine operation.
 * SetBoundedStackBlur scales the rectangle and radius to the preview and queues the renderer.
 * Setup turns the rectangle into a KvStackBlur region and runs the row pass over the input on the
 * worker threads. Each Render call then writes its worker's share of columns into the destination
 * from that row pass, never reading its source image. The blur object kept from Setup is the only
 * state Render uses: after a failed or skipped Setup, or when the destination's size differs from
 * the input's, Render writes nothing.
 */
#include "KvImageEngine/Blurs/BoundedStackBlurRenderer.h"

#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImageProcessor.h"
#include "KvImageEngine/Core/KvWorkerThreads.h"

#include <cmath>

namespace kvn::image {

namespace {

// Any margin this wide leaves no band on any image, so larger render scales change nothing.
constexpr double kWidestMargin = 1 << 24;

int MarginAbove(double renderScale, double threshold)
{
    // At or below the threshold, and for NaN, there is no margin. Above it, the margin is the
    // scale rounded half up plus one, e.g. 1.4 gives trunc(1.9) + 1 = 2.
    if (!(renderScale > threshold))
        return 0;
    const double margin = std::trunc(renderScale + 0.5) + 1.0;
    return margin < kWidestMargin ? int(margin) : int(kWidestMargin);
}

// The band lo + margin + 1 .. hi - margin - 1 of a line; a line too short for it samples its
// middle pixel, so that no sample ever leaves the rectangle.
void SampleBand(int lo, int hi, int margin, int& bandLo, int& bandHi)
{
    // e.g. lo 0, hi 100, margin 2 gives the band 3..97; lo 0, hi 4, margin 2 gives 3 > 1, so both
    // ends become 2.
    bandLo = lo + margin + 1;
    bandHi = hi - margin - 1;
    if (bandLo > bandHi)
        bandLo = bandHi = lo + (hi - lo) / 2;
}

} // namespace

BoundedStackBlurRenderer::BoundedStackBlurRenderer(unsigned int radius, bool horizontal, bool vertical,
                                                   KvChannelsToProcess channels, const kvn::maths::KvRect& bounds,
                                                   double renderScale)
    : m_radius(radius),
      m_horizontal(horizontal),
      m_vertical(vertical),
      m_channels(channels),
      m_bounds(bounds),
      m_renderScale(renderScale)
{
}

BoundedStackBlurRenderer::~BoundedStackBlurRenderer() = default;

int BoundedStackBlurRenderer::Type() const
{
    return 1;
}

int BoundedStackBlurRenderer::RowMargin(double renderScale)
{
    return MarginAbove(renderScale, 0.5);
}

int BoundedStackBlurRenderer::ColumnMargin(double renderScale)
{
    return MarginAbove(renderScale, 0.3);
}

bool BoundedStackBlurRenderer::BlurRegion(const kvn::maths::KvRect& bounds, double renderScale, unsigned int width,
                                          unsigned int height, KvStackBlur::Region& region)
{
    // Returning here keeps width - 1 and height - 1 from wrapping around as unsigned values.
    if (width == 0 || height == 0)
        return false;
    kvn::maths::KvRect clamped(bounds);
    clamped.FixBounds(int(width - 1), int(height - 1));
    const int x1 = clamped.TopLeft().X(), y1 = clamped.TopLeft().Y();
    const int x2 = clamped.BottomRight().X(), y2 = clamped.BottomRight().Y();
    // Corners are never reordered: an inverted rectangle covers nothing.
    if (x1 >= x2 || y1 >= y2)
        return false;
    region.x1 = x1;
    region.y1 = y1;
    region.x2 = x2;
    region.y2 = y2;
    SampleBand(x1, x2, RowMargin(renderScale), region.sampleX1, region.sampleX2);
    SampleBand(y1, y2, ColumnMargin(renderScale), region.sampleY1, region.sampleY2);
    return true;
}

void BoundedStackBlurRenderer::Setup(KvAbstractImage* input)
{
    // Cleared first, so that when this Setup returns early, a blur from an earlier Setup cannot
    // serve the next Render.
    m_blur.reset();
    if (input->BitsPerChannel() != KvBitsPerChannel8)
        return;
    const KvImage8& image = AsImage8(*input);
    KvStackBlur::Region region;
    if (!BlurRegion(m_bounds, m_renderScale, image.Width(), image.Height(), region))
        return;
    auto blur = std::make_unique<KvStackBlur>(m_radius, KvStackBlur::Channels{4, 0, 4});
    blur->BlurRows(image.Buffer(), image.Width(), image.Height(), region, WorkerThreadCount());
    // Stored only after BlurRows returns; if BlurRows throws, m_blur stays empty and Render writes
    // nothing.
    m_blur = std::move(blur);
}

void BoundedStackBlurRenderer::Render(KvAbstractImage* source, KvAbstractImage* destination,
                                      unsigned char threadIndex, unsigned char threadCount)
{
    if (source->BitsPerChannel() != KvBitsPerChannel8)
        return;
    Render8(AsImage8(*source), AsImage8(*destination), threadIndex, threadCount);
}

void BoundedStackBlurRenderer::Render8(const KvImage8&, KvImage8& destination, unsigned char threadIndex,
                                       unsigned char threadCount) const
{
    if (!m_blur || destination.Width() != m_blur->Width() || destination.Height() != m_blur->Height())
        return;
    // threadIndex and threadCount choose this worker's share of the rectangle's columns.
    m_blur->BlurColumns(destination.Buffer(), threadIndex, threadCount);
}

int KvImageProcessor::SetBoundedStackBlur(unsigned int radius, bool horizontal, bool vertical,
                                          KvChannelsToProcess channels, const kvn::maths::KvRect& bounds,
                                          double renderScale)
{
    // With neither direction set, no operation is queued.
    if (!horizontal && !vertical)
        return kvn::KvInvalidArgument;
    return AddOperation([&] {
        kvn::maths::KvRect scaled(bounds);
        // The rectangle and radius are scaled to the preview's downsample factor; the render scale
        // is passed through unchanged.
        scaled.Scale(DownsampleValue(DownsampleFactor()));
        return std::make_shared<BoundedStackBlurRenderer>(ScaleToPreview(radius, DownsampleFactor()), horizontal,
                                                          vertical, channels, scaled, renderScale);
    });
}

} // namespace kvn::image
