#pragma once

#include "KvImageEngine/Blurs/KvStackBlur.h"
#include "KvImageEngine/Core/AbstractRenderer.h"
#include "KvImageEngine/Core/KvImage8.h"
#include "KvImageEngine/Core/KvImageTypes.h"

#include <memory>

namespace kvn::image {

// The engine's general blur: a stack blur along rows, then along columns, of all four bytes of
// every pixel (alpha too), or of alpha alone with the colour bytes copied (channels 3). The row
// pass runs in Setup on threads of its own; the column pass on the engine's workers.
class StackBlurRenderer : public AbstractRenderer
{
public:
    // The direction flags are kept for callers; both passes always run.
    StackBlurRenderer(unsigned int radius, bool horizontal, bool vertical, KvChannelsToProcess channels);
    ~StackBlurRenderer() override;

    int Type() const override;
    void Setup(KvAbstractImage* input) override;
    void Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                unsigned char threadCount) override;

    // Writes this worker's columns of destination from the row pass of the last Setup.
    void Render8(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                 unsigned char threadCount) const;

    unsigned int Radius() const { return m_radius; }
    bool Horizontal() const { return m_horizontal; }
    bool Vertical() const { return m_vertical; }
    KvChannelsToProcess Channels() const { return m_channels; }

private:
    unsigned int m_radius;
    bool m_horizontal;
    bool m_vertical;
    KvChannelsToProcess m_channels;
    std::unique_ptr<KvStackBlur> m_blur;
};

} // namespace kvn::image
