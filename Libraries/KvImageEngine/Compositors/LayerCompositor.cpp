/*
 * Paints one 8-bit layer onto a background of the same size, each worker painting only its own
 * byte range. The constructor does all the table work on the calling thread: it resolves the blend
 * mode, fetches the over tables and fills a coverage table of layer alpha times opacity. Render
 * checks that the layer still matches, leaves other depths alone and passes to Render8. Render8
 * then either blends colours only, or composites the layer over the background, copying clear
 * pixels or not. For modes other than Normal and Replace, the over path first blends each layer
 * colour against the background block by block.
 */
#include "KvImageEngine/Compositors/LayerCompositor.h"

#include "KvImageEngine/Compositors/KvImageCompositor.h"
#include "KvImageEngine/Compositors/KvLayerMatch.h"
#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImageFunctions.h"
#include "KvImageEngine/Core/KvThreadRanges.h"

#include <cstddef>
#include <cstring>

namespace kvn::image {

namespace {

// Colour only: each colour byte moves toward its blend by the pixel's coverage; alpha stays.
template <class Blend>
void BlendColours(const unsigned char* layer, unsigned char* background, std::size_t pixels,
                  const unsigned char* coverage, Blend blendOf)
{
    using namespace blend;
    std::size_t p = 0;
    for (; p + 4 <= pixels; p += 4) {
        const unsigned char* alpha = layer + 4 * p + 3;
        // The layer alphas are bytes 3, 7, 11 and 15 of the group. With opacity 0.5, a layer alpha
        // of 200 gives strength 100.
        const I32x4 strength = {coverage[alpha[0]], coverage[alpha[4]], coverage[alpha[8]], coverage[alpha[12]]};
        // Weight 0 moves nothing.
        if ((strength[0] | strength[1] | strength[2] | strength[3]) == 0)
            continue;
        U32x4 layerPixels, backgroundPixels;
        std::memcpy(&layerPixels, layer + 4 * p, 16);
        std::memcpy(&backgroundPixels, background + 4 * p, 16);
        // Starts from the background's alpha bytes, so only the three colour channels are
        // rewritten and alpha stays.
        U32x4 out = backgroundPixels & 0xFF000000u;
#pragma GCC unroll 3
        for (int shift = 0; shift < 24; shift += 8) {
            const I32x4 base = ChannelOf(backgroundPixels, shift);
            out |= U32x4(Weighted(base, blendOf(ChannelOf(layerPixels, shift), base), strength)) << shift;
        }
        std::memcpy(background + 4 * p, &out, 16);
    }
    // The tail loop takes the last 0 to 3 pixels. For 10 pixels the vector loop covers 8 and this
    // loop covers the last 2.
    for (std::size_t i = 4 * p; i < 4 * pixels; i += 4) {
        const int strength = coverage[layer[i + 3]];
        for (int c = 0; c < 3; ++c)
            background[i + c] = static_cast<unsigned char>(
                blend::Weighted(background[i + c], blendOf(layer[i + c], background[i + c]), strength));
    }
}

// Copies the colour bytes regardless of layer alpha or opacity; background alpha stays.
void ReplaceColours(const unsigned char* layer, unsigned char* background, std::size_t pixels)
{
    for (std::size_t p = 0; p < pixels; ++p, layer += 4, background += 4) {
        background[0] = layer[0];
        background[1] = layer[1];
        background[2] = layer[2];
    }
}

// Over: the alphas unite and the colour is blended against the background's premultiplied colour,
// a block of pixels at a time. Where both coverages are 0, CopyClear copies the layer pixel,
// otherwise the background stays.
template <bool CopyClear, class Blend>
void PaintBlendedLayerOver(const unsigned char* layer, unsigned char* background, std::size_t pixels,
                           const unsigned char* coverage, const blend::OverTables& tables, Blend blendOf)
{
    constexpr std::size_t kBlock = 256;
    // One block of blended colours on the stack, reused for each block, so no buffer of the
    // image's size is needed.
    unsigned char painted[4 * kBlock];
    for (std::size_t start = 0; start < pixels; start += kBlock) {
        // The last block may be short: 600 pixels go as 256, 256 and 88.
        const std::size_t count = pixels - start < kBlock ? pixels - start : kBlock;
        const unsigned char* l = layer + 4 * start;
        unsigned char* b = background + 4 * start;
        for (std::size_t i = 0; i < 4 * count; i += 4) {
            const int backgroundAlpha = b[i + 3];
            // Blends against the background colour premultiplied by its own alpha, looked up as
            // (colour << 8) | alpha.
            for (int c = 0; c < 3; ++c)
                painted[i + c] = static_cast<unsigned char>(
                    blendOf(l[i + c], tables.premultiply[(b[i + c] << 8) | backgroundAlpha]));
            // Keeps the layer's alpha in byte 3, because CompositeOverRun reads each pixel's
            // coverage from that byte.
            painted[i + 3] = l[i + 3];
        }
        // The raw layer pixels go in as the layer argument, so CopyClear copies the unblended
        // layer pixel where both coverages are 0.
        blend::CompositeOverRun<CopyClear>(painted, l, b, count, coverage, tables);
    }
}

template <bool CopyClear>
void PaintLayerOver(const unsigned char* layer, unsigned char* background, std::size_t pixels,
                    const unsigned char* coverage, const blend::OverTables& tables, const blend::ResolvedBlend& mode)
{
    // Normal paints the layer's own colour: no blending pass.
    if (mode.kind == blend::BlendKind::Normal || mode.kind == blend::BlendKind::Replace)
        blend::CompositeOverRun<CopyClear>(layer, layer, background, pixels, coverage, tables);
    else
        blend::WithBlend(mode, [&](auto blendOf) {
            PaintBlendedLayerOver<CopyClear>(layer, background, pixels, coverage, tables, blendOf);
        });
}

} // namespace

LayerCompositor::LayerCompositor(KvAbstractImage* layer, double opacity, KvCompositeType type, KvBlendMode mode,
                                 KvLookupTables& tables)
    : m_foregroundLayer(layer), m_opacity(opacity), m_compositeType(type), m_blendMode(mode), m_tables(tables),
      m_blend(blend::ResolveBlendMode(mode, tables)), m_over(blend::FetchOverTables(tables))
{
    blend::FillCoverageTable(m_opacity, m_coverage);
}

int LayerCompositor::Type() const { return 0; }

void LayerCompositor::Setup(KvAbstractImage*) {}

void LayerCompositor::Render(KvAbstractImage* background, unsigned char threadIndex, unsigned char threadCount)
{
    CheckLayerMatchesBackground(*m_foregroundLayer, *background);
    if (background->BitsPerChannel() != KvBitsPerChannel8)
        return;
    Render8(AsImage8(*background), threadIndex, threadCount);
}

void LayerCompositor::Render8(KvImage8& background, unsigned char threadIndex, unsigned char threadCount) const
{
    unsigned long offset = 0, bytes = 0;
    // Gives this worker's byte offset and length. Zero bytes means this worker has nothing to
    // paint.
    GetBufferSizePerThread(background.Width(), background.Height(), threadIndex, threadCount, offset, bytes);
    if (bytes == 0)
        return;
    const unsigned char* layer = AsImage8(*m_foregroundLayer).Buffer() + offset;
    unsigned char* target = background.Buffer() + offset;
    const std::size_t pixels = bytes / 4;

    // Colour-only never uses the over tables, and the background's alpha is never changed.
    if (m_compositeType == CompositeColourOnly) {
        if (m_blend.kind == blend::BlendKind::Replace)
            ReplaceColours(layer, target, pixels);
        else
            blend::WithBlend(m_blend, [&](auto blendOf) { BlendColours(layer, target, pixels, m_coverage, blendOf); });
        return;
    }
    // Over treats BlendReplace as BlendNormal.
    if (m_compositeType == CompositeOverCopy)
        PaintLayerOver<true>(layer, target, pixels, m_coverage, m_over, m_blend);
    else
        PaintLayerOver<false>(layer, target, pixels, m_coverage, m_over, m_blend);
}

int KvImageCompositor::AddLayer(KvAbstractImage* layer, double opacity, KvBlendMode mode, KvCompositeType type)
{
    // A missing layer matches nothing.
    if (!layer || !DoKvAbstractImagesMatch(layer, BackgroundLayer()))
        return KvImagesDoNotMatch;
    // The opacity is checked here, so an out-of-range value is refused before any compositor is
    // built.
    if (IsOutside(opacity, 0.0, 1.0))
        return KvOutOfRange;
    // The constructor takes the composite type before the blend mode, the reverse of this method's
    // parameters.
    return AddOperation([&] { return std::make_shared<LayerCompositor>(layer, opacity, type, mode, LookupTables()); });
}

int KvImageCompositor::AddLayer(const std::shared_ptr<KvAbstractImage>& layer, double opacity, KvBlendMode mode,
                                KvCompositeType type)
{
    return AddLayer(layer.get(), opacity, mode, type);
}

} // namespace kvn::image
