#pragma once

#include "KvImageEngine/Compositors/AbstractCompositor.h"
#include "KvImageEngine/Compositors/KvBlendKernel.h"
#include "KvImageEngine/Compositors/KvOverOperator.h"
#include "KvImageEngine/Core/KvImage8.h"

namespace kvn {
class KvLookupTables;
}

namespace kvn::image {

// Paints one layer of the background's size onto the background with a blend mode, an opacity and
// a composite type (KvImageCompositor::AddLayer). Each worker paints its byte range of the image.
class LayerCompositor : public AbstractCompositor
{
public:
    // Note the order: composite type before blend mode.
    LayerCompositor(KvAbstractImage* layer, double opacity, KvCompositeType type, KvBlendMode mode,
                    KvLookupTables& tables);

    int Type() const override;
    void Setup(KvAbstractImage* background) override;
    void Render(KvAbstractImage* background, unsigned char threadIndex, unsigned char threadCount) override;

    void Render8(KvImage8& background, unsigned char threadIndex, unsigned char threadCount) const;

private:
    KvAbstractImage* m_foregroundLayer;
    double m_opacity;
    KvCompositeType m_compositeType;
    KvBlendMode m_blendMode;
    KvLookupTables& m_tables;

    // Resolved at construction on the calling thread; the workers only read them.
    blend::ResolvedBlend m_blend;
    blend::OverTables m_over;
    unsigned char m_coverage[256]; // layer alpha x opacity
};

} // namespace kvn::image
