#pragma once

#include "KvImageEngine/Blurs/KvStackBlur.h"
#include "KvImageEngine/Core/AbstractRenderer.h"
#include "KvImageEngine/Core/KvImage8.h"
#include "KvImageEngine/Core/KvImageTypes.h"
#include "KvMaths/KvRect.h"

#include <memory>

namespace kvn::image {

// A stack blur of all four bytes confined to a rectangle (both corners included, clamped into the
// image): pixels outside it are never written, and samples come only from an inner band of it, so
// a margin along its edges, set by the render scale, contributes nothing. The lens effects make
// their blurred copies with it. Rows are blurred in Setup, columns on the engine's workers.
class BoundedStackBlurRenderer : public AbstractRenderer
{
public:
    // The direction flags and the channel selection are kept for callers; both passes always run
    // over all four bytes.
    BoundedStackBlurRenderer(unsigned int radius, bool horizontal, bool vertical, KvChannelsToProcess channels,
                             const kvn::maths::KvRect& bounds, double renderScale);
    ~BoundedStackBlurRenderer() override;

    int Type() const override;
    void Setup(KvAbstractImage* input) override;
    void Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                unsigned char threadCount) override;

    // Writes this worker's columns of the rectangle from the row pass of the last Setup.
    void Render8(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                 unsigned char threadCount) const;

    // Pixels left unsampled inside each end of a line, beyond the outermost one: the row pass
    // starts at a render scale above 0.5, the column pass above 0.3.
    static int RowMargin(double renderScale);
    static int ColumnMargin(double renderScale);

    // What the blur writes and samples on an image of this size; false when it writes nothing (a
    // rectangle of no width or height, or inverted, after clamping).
    static bool BlurRegion(const kvn::maths::KvRect& bounds, double renderScale, unsigned int width,
                           unsigned int height, KvStackBlur::Region& region);

    unsigned int Radius() const { return m_radius; }
    const kvn::maths::KvRect& Bounds() const { return m_bounds; }
    double RenderScale() const { return m_renderScale; }

private:
    unsigned int m_radius;
    bool m_horizontal;
    bool m_vertical;
    KvChannelsToProcess m_channels;
    kvn::maths::KvRect m_bounds;
    double m_renderScale;
    std::unique_ptr<KvStackBlur> m_blur;
};

} // namespace kvn::image
