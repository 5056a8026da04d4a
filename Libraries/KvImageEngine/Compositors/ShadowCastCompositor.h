#pragma once

#include "KvImageEngine/Compositors/AbstractCompositor.h"
#include "KvImageEngine/Compositors/KvOverOperator.h"
#include "KvImageEngine/Core/CPUExtensions.h"
#include "KvImageEngine/Core/KvImage8.h"
#include "KvImageEngine/Core/KvImageTypes.h"
#include "KvMaths/KvQuad.h"
#include "KvMaths/KvRect.h"

#include <memory>

namespace kvn {
class KvLookupTables;
}

namespace kvn::image {

// Casts a layer's shadow onto the background, in place (KvImageCompositor::AddShadowCastLayer).
// Setup carries the layer's alpha by a projective mapping that takes the corners of a rectangle of
// the layer onto the same-named corners of a quadrilateral of the background, and softens it with
// a stack blur; each worker then paints the shadow colour by that coverage over its range of the
// background with a blend mode. A rectangle or quadrilateral without area casts no shadow.
class ShadowCastCompositor : public AbstractCompositor
{
public:
    // blurRadius already at this composite's scale (0: hard edge); opacity scales the coverage;
    // factor 0 samples the layer bilinearly, any other the nearest pixel. keepAlpha leaves the
    // background's alpha as it is instead of uniting it with the shadow's.
    ShadowCastCompositor(KvAbstractImage* layer, const kvn::maths::KvRect& sourceRect,
                         const kvn::maths::KvQuad& targetQuad, unsigned int blurRadius, double opacity,
                         KvPixel8_RGB colour, KvBlendMode mode, bool keepAlpha, KvDownsampleFactor factor,
                         KvLookupTables& tables, const kvtl::CPUExtensions& extensions);
    ~ShadowCastCompositor() override;

    int Type() const override;
    void Setup(KvAbstractImage* background) override;
    void Render(KvAbstractImage* background, unsigned char threadIndex, unsigned char threadCount) override;

    void Render8(KvImage8& background, unsigned char threadIndex, unsigned char threadCount) const;

    // The shadow's coverage of each background pixel (width x height bytes) from the last Setup;
    // null before it and when no shadow is cast.
    const unsigned char* WarpedAlpha() const { return m_warpedAlpha.get(); }

private:
    void Setup8(const KvImage8& background);

    std::shared_ptr<unsigned char[]> m_warpedAlpha;
    unsigned int m_alphaWidth = 0;
    unsigned int m_alphaHeight = 0;
    KvAbstractImage* m_layer;
    kvn::maths::KvRect m_sourceRect;
    kvn::maths::KvQuad m_targetQuad;
    unsigned int m_blurRadius;
    double m_opacity;
    KvPixel8_RGB m_colour;
    KvBlendMode m_blendMode;
    bool m_keepAlpha;
    KvDownsampleFactor m_downsampleFactor;
    KvLookupTables& m_tables;
    kvtl::CPUExtensions m_extensions;

    // Fetched at construction on the calling thread; the workers only read them.
    blend::OverTables m_over;
    unsigned char m_coverage[256];       // warped alpha x opacity
    unsigned char m_painted[3][256];     // shadow colour blended onto each premultiplied base value
};

// The layer's alpha at (u, v), weighted from its four neighbours; pixels outside the layer count
// as alpha 0. layerPixels holds width x height pixels of 4 bytes, alpha in byte 3.
unsigned char BilinearInterpolateAlphaChannel(const unsigned char* layerPixels, double u, double v, int width,
                                              int height);

} // namespace kvn::image
