#pragma once

#include "KvImageEngine/Compositors/AbstractCompositor.h"
#include "KvImageEngine/Compositors/KvBlendKernel.h"
#include "KvImageEngine/Compositors/KvOverOperator.h"
#include "KvImageEngine/Core/CPUExtensions.h"
#include "KvImageEngine/Core/KvImage8.h"

#include <memory>

namespace kvn {
class KvLookupTables;
}

namespace kvn::image {

// Composites a keyed layer over the background while the background's light wraps round the
// layer's edges (KvImageCompositor::AddLightSpillLayer). Setup blurs the background as seen around
// the layer (its alpha cut away where the layer is opaque); each worker then blends its range of
// the layer with that blurred light and composites the result over the background.
class LightSpillLayerCompositor : public AbstractCompositor
{
public:
    // radius in pixels of this composite's scale; strength multiplies the layer's alpha (0..1;
    // values outside are limited so that a coverage always stays a byte).
    LightSpillLayerCompositor(KvAbstractImage* layer, int radius, double strength, KvBlendMode mode,
                              KvDownsampleFactor factor, KvLookupTables& tables, const kvtl::CPUExtensions& extensions);
    ~LightSpillLayerCompositor() override;

    int Type() const override;
    void Setup(KvAbstractImage* background) override;
    void Render(KvAbstractImage* background, unsigned char threadIndex, unsigned char threadCount) override;

    void Render8(KvImage8& background, unsigned char threadIndex, unsigned char threadCount) const;

private:
    void Setup8(const KvImage8& background);

    std::shared_ptr<KvImage8> m_blurredLight;
    KvAbstractImage* m_foregroundLayer;
    int m_radius;
    double m_strength;
    KvBlendMode m_blendMode;
    KvDownsampleFactor m_downsampleFactor;
    KvLookupTables& m_tables;
    kvtl::CPUExtensions m_extensions;

    // Resolved at construction on the calling thread; the workers only read them.
    blend::ResolvedBlend m_blend;
    blend::OverTables m_over;
    unsigned char m_coverage[256]; // layer alpha x strength
};

} // namespace kvn::image
