#include "KvImageEngine/Compositors/LightSpillLayerCompositor.h"

#include "KvCommon/KvLookupTables.h"
#include "KvImageEngine/Blurs/KvStackBlur.h"
#include "KvImageEngine/Compositors/KvImageCompositor.h"
#include "KvImageEngine/Compositors/KvLayerMatch.h"
#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImageFunctions.h"
#include "KvImageEngine/Core/KvThreadRanges.h"
#include "KvImageEngine/Core/KvWorkerThreads.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>

namespace kvn::image {

namespace {

// The background as the layer lets it through: colours kept, alpha cut by the layer's coverage,
// (255 - layer alpha) x alpha / 255 in single precision with the float table entry.
void CutOutLayer(const unsigned char* layer, const unsigned char* background, unsigned char* mask,
                 std::size_t pixels, const float* divideBy255)
{
    using namespace blend;
    const bool opaqueKeeps = divideBy255[255] == 1.0f;
    std::size_t p = 0;
    for (; p + 4 <= pixels; p += 4) {
        U32x4 layerPixels, backgroundPixels;
        std::memcpy(&layerPixels, layer + 4 * p, 16);
        std::memcpy(&backgroundPixels, background + 4 * p, 16);
        const unsigned char* alpha = background + 4 * p + 3;
        const unsigned char* layerAlpha = layer + 4 * p + 3;
        // An opaque layer cuts everything (0 x any entry is 0); a clear layer over an opaque
        // background keeps it (255 x DivideBy255(255), which is exactly 1).
        if ((layerAlpha[0] & layerAlpha[4] & layerAlpha[8] & layerAlpha[12]) == 255) {
            const U32x4 out = backgroundPixels & 0x00FFFFFFu;
            std::memcpy(mask + 4 * p, &out, 16);
            continue;
        }
        if (opaqueKeeps && (layerAlpha[0] | layerAlpha[4] | layerAlpha[8] | layerAlpha[12]) == 0
            && (alpha[0] & alpha[4] & alpha[8] & alpha[12]) == 255) {
            std::memcpy(mask + 4 * p, &backgroundPixels, 16);
            continue;
        }
        const F32x4 share = {divideBy255[alpha[0]], divideBy255[alpha[4]], divideBy255[alpha[8]], divideBy255[alpha[12]]};
        const F32x4 open = __builtin_convertvector(255 - ChannelOf(layerPixels, 24), F32x4);
        const U32x4 cut = U32x4(__builtin_convertvector(open * share, I32x4));
        const U32x4 out = (backgroundPixels & 0x00FFFFFFu) | (cut << 24);
        std::memcpy(mask + 4 * p, &out, 16);
    }
    for (; p < pixels; ++p) {
        std::memcpy(mask + 4 * p, background + 4 * p, 3);
        mask[4 * p + 3] =
            static_cast<unsigned char>(static_cast<float>(255 - layer[4 * p + 3]) * divideBy255[background[4 * p + 3]]);
    }
}

// The layer's colour with the blurred light painted onto it by the light's own alpha (Replace
// paints the light itself); byte 3 keeps the layer's alpha.
template <bool Replace, class Blend>
void LightTheLayer(const unsigned char* layer, const unsigned char* light, unsigned char* painted, std::size_t pixels,
                   Blend blendOf)
{
    using namespace blend;
    std::size_t p = 0;
    for (; p + 4 <= pixels; p += 4) {
        U32x4 layerPixels, lightPixels;
        std::memcpy(&layerPixels, layer + 4 * p, 16);
        std::memcpy(&lightPixels, light + 4 * p, 16);
        U32x4 out = layerPixels & 0xFF000000u;
        const unsigned char* lightAlpha = light + 4 * p + 3;
        const unsigned char* layerAlpha = layer + 4 * p + 3;
        if constexpr (Replace) {
            out |= lightPixels & 0x00FFFFFFu;
        } else if ((lightAlpha[0] | lightAlpha[4] | lightAlpha[8] | lightAlpha[12]) == 0
                   || (layerAlpha[0] | layerAlpha[4] | layerAlpha[8] | layerAlpha[12]) == 0) {
            // No light reaches these pixels (the blend moves nothing), or the layer does not cover
            // them (the painted colour counts for nothing): no need to blend.
            out = layerPixels;
        } else {
            const I32x4 lightAlpha = ChannelOf(lightPixels, 24);
#pragma GCC unroll 3
            for (int shift = 0; shift < 24; shift += 8) {
                const I32x4 base = ChannelOf(layerPixels, shift);
                out |= U32x4(Weighted(base, blendOf(ChannelOf(lightPixels, shift), base), lightAlpha)) << shift;
            }
        }
        std::memcpy(painted + 4 * p, &out, 16);
    }
    for (std::size_t i = 4 * p; i < 4 * pixels; i += 4) {
        for (int c = 0; c < 3; ++c)
            painted[i + c] = static_cast<unsigned char>(
                Replace ? light[i + c] : Weighted(layer[i + c], blendOf(light[i + c], layer[i + c]), light[i + 3]));
        painted[i + 3] = layer[i + 3];
    }
}

// The lit layer composited over the background at the layer's coverage, a block at a time.
template <bool Replace, class Blend>
void PaintLitLayer(const unsigned char* layer, const unsigned char* light, unsigned char* background,
                   std::size_t pixels, const unsigned char* coverage, const blend::OverTables& tables, Blend blendOf)
{
    constexpr std::size_t kBlock = 256;
    unsigned char painted[4 * kBlock];
    for (std::size_t start = 0; start < pixels; start += kBlock) {
        const std::size_t count = pixels - start < kBlock ? pixels - start : kBlock;
        LightTheLayer<Replace>(layer + 4 * start, light + 4 * start, painted, count, blendOf);
        blend::CompositeOverRun<false>(painted, layer + 4 * start, background + 4 * start, count, coverage, tables);
    }
}

} // namespace

LightSpillLayerCompositor::LightSpillLayerCompositor(KvAbstractImage* layer, int radius, double strength,
                                                     KvBlendMode mode, KvDownsampleFactor factor,
                                                     KvLookupTables& tables, const kvtl::CPUExtensions& extensions)
    : m_foregroundLayer(layer), m_radius(radius), m_strength(strength), m_blendMode(mode),
      m_downsampleFactor(factor), m_tables(tables), m_extensions(extensions),
      m_blend(blend::ResolveBlendMode(mode, tables)), m_over(blend::FetchOverTables(tables))
{
    blend::FillCoverageTable(m_strength, m_coverage);
}

LightSpillLayerCompositor::~LightSpillLayerCompositor() = default;

int LightSpillLayerCompositor::Type() const { return 1; }

void LightSpillLayerCompositor::Setup(KvAbstractImage* background)
{
    CheckLayerMatchesBackground(*m_foregroundLayer, *background);
    if (background->BitsPerChannel() != KvBitsPerChannel8)
        return;
    Setup8(AsImage8(*background));
}

void LightSpillLayerCompositor::Setup8(const KvImage8& background)
{
    const unsigned int width = background.Width();
    const unsigned int height = background.Height();
    const unsigned char workers = WorkerThreadCount();
    const unsigned char* layerPixels = AsImage8(*m_foregroundLayer).Buffer();
    const float* divideBy255 = m_over.divideBy255;

    // The cut-out background and its blur share one image: the row pass keeps what the column pass
    // needs, and the column pass may write over its own source.
    // Made anew by every Setup; a large one takes its memory in large pages (PixelBuffer).
    std::shared_ptr<KvImage8> light = std::make_shared<KvImage8>(width, height, background.PixelChannelOrder(), false);
    const int maskStatus = RunWorkerThreads(workers, [&](unsigned char index, unsigned char count) {
        unsigned long offset = 0, bytes = 0;
        GetBufferSizePerThread(width, height, index, count, offset, bytes);
        CutOutLayer(layerPixels + offset, background.Buffer() + offset, light->Buffer() + offset, bytes / 4,
                    divideBy255);
    });
    if (maskStatus != KvSuccess)
        throw std::runtime_error("Cannot cut the layer out of the background");

    KvStackBlur blur(m_radius < 0 ? 0u : static_cast<unsigned int>(m_radius), KvStackBlur::Channels{});
    blur.BlurRows(light->Buffer(), width, height, KvStackBlur::Region::WholeImage(width, height), workers);
    const int blurStatus = RunWorkerThreads(workers, [&](unsigned char index, unsigned char count) {
        blur.BlurColumns(light->Buffer(), index, count);
    });
    if (blurStatus == KvOutOfMemory)
        throw std::bad_alloc();
    // Any other failure would leave part of the light unblurred: never composite from it.
    if (blurStatus != KvSuccess)
        throw std::runtime_error("Cannot blur the background");
    m_blurredLight = std::move(light);
}

void LightSpillLayerCompositor::Render(KvAbstractImage* background, unsigned char threadIndex,
                                       unsigned char threadCount)
{
    CheckLayerMatchesBackground(*m_foregroundLayer, *background);
    if (background->BitsPerChannel() != KvBitsPerChannel8)
        return;
    Render8(AsImage8(*background), threadIndex, threadCount);
}

void LightSpillLayerCompositor::Render8(KvImage8& background, unsigned char threadIndex,
                                        unsigned char threadCount) const
{
    // Without a Setup for this background there is no light to paint with.
    if (!m_blurredLight || m_blurredLight->Width() != background.Width()
        || m_blurredLight->Height() != background.Height())
        return;
    unsigned long offset = 0, bytes = 0;
    GetBufferSizePerThread(background.Width(), background.Height(), threadIndex, threadCount, offset, bytes);
    if (bytes == 0)
        return;
    const unsigned char* layer = AsImage8(*m_foregroundLayer).Buffer() + offset;
    const unsigned char* light = m_blurredLight->Buffer() + offset;
    unsigned char* target = background.Buffer() + offset;
    const std::size_t pixels = bytes / 4;
    if (m_blend.kind == blend::BlendKind::Replace)
        PaintLitLayer<true>(layer, light, target, pixels, m_coverage, m_over, blend::NormalBlend{});
    else
        blend::WithBlend(m_blend, [&](auto blendOf) {
            PaintLitLayer<false>(layer, light, target, pixels, m_coverage, m_over, blendOf);
        });
}

int KvImageCompositor::AddLightSpillLayer(KvAbstractImage* layer, int radius, double strength, KvBlendMode mode,
                                          KvDownsampleFactor factor)
{
    if (!layer || !DoKvAbstractImagesMatch(layer, BackgroundLayer()))
        return KvImagesDoNotMatch;
    if (radius < 0)
        return KvOutOfRange;
    // The compositor's own scale sets the radius; the factor passed in is only handed on.
    const int scaledRadius = ScaleToPreview(radius, DownsampleFactor());
    return AddOperation([&] {
        return std::make_shared<LightSpillLayerCompositor>(layer, scaledRadius, strength, mode, factor, LookupTables(),
                                                           kvtl::CPUExtensions{});
    });
}

int KvImageCompositor::AddLightSpillLayer(const std::shared_ptr<KvAbstractImage>& layer, int radius, double strength,
                                          KvBlendMode mode, KvDownsampleFactor factor)
{
    return AddLightSpillLayer(layer.get(), radius, strength, mode, factor);
}

} // namespace kvn::image
