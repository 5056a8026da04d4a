#include "KvImageEngine/Compositors/ShadowCastCompositor.h"

#include "KvCommon/KvLookupTables.h"
#include "KvImageEngine/Blurs/KvStackBlur.h"
#include "KvImageEngine/Compositors/KvImageCompositor.h"
#include "KvImageEngine/Compositors/ProjectiveMapping.h"
#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvThreadRanges.h"
#include "KvImageEngine/Core/KvWorkerThreads.h"
#include "KvImageEngine/Effects/KvStatusToException.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace kvn::image {

namespace {

using kvn::maths::KvPoint2;

// Corners in the order the mapping pairs them: bottom-left, bottom-right, top-right, top-left.
struct Corners
{
    KvPoint2 point[4];
};

// Three corners on one line (two equal corners included) leave no projective mapping to or from
// the unit square. Exact in 64-bit integers.
bool HasCollinearCorners(const Corners& corners)
{
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            for (int k = j + 1; k < 4; ++k) {
                const KvPoint2& a = corners.point[i];
                const KvPoint2& b = corners.point[j];
                const KvPoint2& c = corners.point[k];
                const std::int64_t cross = (std::int64_t(b.X()) - a.X()) * (std::int64_t(c.Y()) - a.Y())
                                           - (std::int64_t(b.Y()) - a.Y()) * (std::int64_t(c.X()) - a.X());
                if (cross == 0)
                    return true;
            }
    return false;
}

// Each corner with the unit-square point it maps to: bottom-left (0, 0), bottom-right (0, 1),
// top-right (1, 1), top-left (1, 0).
Polygon ToUnitSquare(const Corners& corners)
{
    return Polygon{PolyVert(0.0, 0.0, corners.point[0]), PolyVert(0.0, 1.0, corners.point[1]),
                   PolyVert(1.0, 1.0, corners.point[2]), PolyVert(1.0, 0.0, corners.point[3])};
}

bool IsFinite(const Matrix3d m)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (!std::isfinite(m[i][j]))
                return false;
    return true;
}

// Background pixel -> unit square -> layer pixel.
struct ShadowMapping
{
    double toSquare[3][3];
    double toLayer[3][3];
};

// False when either shape has no area: then no matrix is read, and no shadow is cast.
bool BuildMapping(const kvn::maths::KvRect& rect, const kvn::maths::KvQuad& quad, ShadowMapping& mapping)
{
    const Corners source{{rect.BottomLeft(), rect.BottomRight(), rect.TopRight(), rect.TopLeft()}};
    const Corners target{{quad.BottomLeft(), quad.BottomRight(), quad.TopRight(), quad.TopLeft()}};
    if (HasCollinearCorners(source) || HasCollinearCorners(target))
        return false;
    double rectToSquare[3][3];
    if (pmap_poly(ToUnitSquare(source), rectToSquare) == PmapBad)
        return false;
    mx3d_adjoint(rectToSquare, mapping.toLayer);
    if (pmap_poly(ToUnitSquare(target), mapping.toSquare) == PmapBad)
        return false;
    return IsFinite(mapping.toLayer) && IsFinite(mapping.toSquare);
}

// The layer's alpha for the background rows first .. first + count - 1. A point that maps outside
// the sampling bounds (or to no point at all: a NaN) leaves its byte at 0.
template <bool Bilinear>
void WarpRows(const ShadowMapping& mapping, const unsigned char* layer, int layerWidth, int layerHeight,
              unsigned char* alpha, unsigned int width, unsigned int first, unsigned int count)
{
    const auto& m2 = mapping.toSquare;
    const auto& m1 = mapping.toLayer;
    const double uLow = Bilinear ? -2.0 : 0.0;
    const double vLow = uLow;
    const double uHigh = Bilinear ? layerWidth + 1.0 : layerWidth - 1.0;
    const double vHigh = Bilinear ? layerHeight + 1.0 : layerHeight - 1.0;
    for (unsigned int row = first; row < first + count; ++row) {
        unsigned char* out = alpha + std::size_t(row) * width;
        const double y = row;
        for (unsigned int column = 0; column < width; ++column) {
            const double x = column;
            const double sx = x * m2[0][0] + y * m2[1][0] + m2[2][0];
            const double sy = x * m2[0][1] + y * m2[1][1] + m2[2][1];
            const double sw = x * m2[0][2] + y * m2[1][2] + m2[2][2];
            const double s = sx / sw;
            const double t = sy / sw;
            const double lx = s * m1[0][0] + t * m1[1][0] + m1[2][0];
            const double ly = s * m1[0][1] + t * m1[1][1] + m1[2][1];
            const double lw = s * m1[0][2] + t * m1[1][2] + m1[2][2];
            const double u = lx / lw;
            const double v = ly / lw;
            if constexpr (Bilinear) {
                if (u >= uLow && u <= uHigh && v >= vLow && v <= vHigh)
                    out[column] = BilinearInterpolateAlphaChannel(layer, u, v, layerWidth, layerHeight);
            } else {
                if (u >= uLow && u < uHigh && v >= vLow && v < vHigh) {
                    const std::size_t px = static_cast<std::size_t>(u + 0.5);
                    const std::size_t py = static_cast<std::size_t>(v + 0.5);
                    out[column] = layer[(py * std::size_t(layerWidth) + px) * 4 + 3];
                }
            }
        }
    }
}

} // namespace

unsigned char BilinearInterpolateAlphaChannel(const unsigned char* layerPixels, double u, double v, int width,
                                              int height)
{
    // Beyond these bounds every neighbour lies outside the layer; they also keep floor and ceil
    // inside the int range.
    if (!(u >= -2.0 && u <= width + 1.0 && v >= -2.0 && v <= height + 1.0))
        return 0;
    const int x0 = static_cast<int>(std::floor(u));
    const int x1 = static_cast<int>(std::ceil(u));
    const int y0 = static_cast<int>(std::floor(v));
    const int y1 = static_cast<int>(std::ceil(v));
    const double fx = x0 == x1 ? 1.0 : (u - x0) / (x1 - x0);
    const double fy = y0 == y1 ? 1.0 : (v - y1) / (y0 - y1);
    const auto alphaAt = [&](int x, int y) -> int {
        if (x < 0 || x >= width || y < 0 || y >= height)
            return 0;
        return layerPixels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4 + 3];
    };
    const int r0 = static_cast<int>((1.0 - fx) * alphaAt(x0, y0) + fx * alphaAt(x1, y0));
    const int r1 = static_cast<int>((1.0 - fx) * alphaAt(x0, y1) + fx * alphaAt(x1, y1));
    return static_cast<unsigned char>(static_cast<int>((1.0 - fy) * r1 + fy * r0));
}

ShadowCastCompositor::ShadowCastCompositor(KvAbstractImage* layer, const kvn::maths::KvRect& sourceRect,
                                           const kvn::maths::KvQuad& targetQuad, unsigned int blurRadius,
                                           double opacity, KvPixel8_RGB colour, KvBlendMode mode, bool keepAlpha,
                                           KvDownsampleFactor factor, KvLookupTables& tables,
                                           const kvtl::CPUExtensions& extensions)
    : m_layer(layer), m_sourceRect(sourceRect), m_targetQuad(targetQuad), m_blurRadius(blurRadius),
      m_opacity(opacity), m_colour(colour), m_blendMode(mode), m_keepAlpha(keepAlpha), m_downsampleFactor(factor),
      m_tables(tables), m_extensions(extensions), m_over(blend::FetchOverTables(tables))
{
    for (int w = 0; w < 256; ++w) {
        const double coverage = w * m_opacity;
        m_coverage[w] = !(coverage > 0.0) ? 0 : coverage >= 255.0 ? 255 : static_cast<unsigned char>(coverage);
    }
    // The painted colour depends only on the premultiplied base value, so each mode becomes one
    // table per channel.
    const unsigned char* modeTable = nullptr;
    switch (static_cast<unsigned int>(mode)) {
    case BlendDarken:
        modeTable = tables.DarkenBlendTable();
        break;
    case BlendMultiply:
        modeTable = tables.MultiplyBlendTable();
        break;
    case BlendOverlay:
        modeTable = tables.OverlayBlendTable();
        break;
    case BlendScreen:
        modeTable = tables.ScreenBlendTable();
        break;
    case BlendSoftLight:
        modeTable = tables.SoftLightBlendTable();
        break;
    default:
        break;
    }
    const int shadow[3] = {colour.blue, colour.green, colour.red};
    for (int channel = 0; channel < 3; ++channel)
        for (int base = 0; base < 256; ++base) {
            const int top = shadow[channel];
            int painted = top;
            if (mode == BlendAdd)
                painted = top + base > 255 ? 255 : top + base;
            else if (modeTable)
                painted = modeTable[(top << 8) | base];
            m_painted[channel][base] = static_cast<unsigned char>(painted);
        }
}

ShadowCastCompositor::~ShadowCastCompositor() = default;

int ShadowCastCompositor::Type() const
{
    return 1;
}

void ShadowCastCompositor::Setup(KvAbstractImage* background)
{
    m_warpedAlpha.reset();
    m_alphaWidth = m_alphaHeight = 0;
    if (background->BitsPerChannel() != KvBitsPerChannel8)
        return;
    Setup8(AsImage8(*background));
}

void ShadowCastCompositor::Setup8(const KvImage8& background)
{
    const unsigned int width = background.Width();
    const unsigned int height = background.Height();
    if (width == 0 || height == 0 || !m_layer || m_layer->BitsPerChannel() != KvBitsPerChannel8)
        return;
    ShadowMapping mapping;
    if (!BuildMapping(m_sourceRect, m_targetQuad, mapping))
        return;

    const std::size_t pixels = std::size_t(width) * height;
    std::shared_ptr<unsigned char[]> alpha(new unsigned char[pixels]());
    const unsigned char* layer = AsImage8(*m_layer).Buffer();
    const int layerWidth = static_cast<int>(m_layer->Width());
    const int layerHeight = static_cast<int>(m_layer->Height());
    const bool bilinear = m_downsampleFactor == KvDownsampleNone;
    const unsigned char workers = WorkerThreadCount();
    ThrowOnFailureStatus(RunWorkerThreads(workers,
                                          [&](unsigned char index, unsigned char count) {
                                              unsigned int first = 0, rows = 0;
                                              GetRowsPerThread(height, index, count, first, rows);
                                              if (bilinear)
                                                  WarpRows<true>(mapping, layer, layerWidth, layerHeight,
                                                                 alpha.get(), width, first, rows);
                                              else
                                                  WarpRows<false>(mapping, layer, layerWidth, layerHeight,
                                                                  alpha.get(), width, first, rows);
                                          }),
                         "Cannot warp the shadow");
    if (m_blurRadius > 0)
        KvStackBlur::Blur(alpha.get(), alpha.get(), width, height, m_blurRadius, KvStackBlur::Channels{1, 0, 1},
                          KvStackBlur::Region::WholeImage(width, height), workers);
    m_warpedAlpha = std::move(alpha);
    m_alphaWidth = width;
    m_alphaHeight = height;
}

void ShadowCastCompositor::Render(KvAbstractImage* background, unsigned char threadIndex, unsigned char threadCount)
{
    if (background->BitsPerChannel() != KvBitsPerChannel8)
        return;
    Render8(AsImage8(*background), threadIndex, threadCount);
}

void ShadowCastCompositor::Render8(KvImage8& background, unsigned char threadIndex, unsigned char threadCount) const
{
    // No shadow was cast for this background: leave it exactly as it is.
    if (!m_warpedAlpha || m_alphaWidth != background.Width() || m_alphaHeight != background.Height())
        return;
    unsigned long offset = 0, count = 0;
    GetPixelsPerThread(background.Width(), background.Height(), threadIndex, threadCount, offset, count);
    if (count == 0)
        return;
    const unsigned char* coverage = m_warpedAlpha.get() + offset;
    unsigned char* target = background.Buffer() + 4 * offset;
    const unsigned char* premultiply = m_over.premultiply;

    constexpr std::size_t kBlock = 256;
    unsigned char painted[4 * kBlock];
    unsigned char keptAlpha[kBlock];
    for (std::size_t start = 0; start < count; start += kBlock) {
        const std::size_t block = count - start < kBlock ? count - start : kBlock;
        unsigned char* pixel = target + 4 * start;
        for (std::size_t i = 0; i < block; ++i) {
            const unsigned char* b = pixel + 4 * i;
            const int alpha = b[3];
            painted[4 * i + 0] = m_painted[0][premultiply[(b[0] << 8) | alpha]];
            painted[4 * i + 1] = m_painted[1][premultiply[(b[1] << 8) | alpha]];
            painted[4 * i + 2] = m_painted[2][premultiply[(b[2] << 8) | alpha]];
            painted[4 * i + 3] = coverage[start + i];
            keptAlpha[i] = static_cast<unsigned char>(alpha);
        }
        blend::CompositeOverRun<false>(painted, painted, pixel, block, m_coverage, m_over);
        if (m_keepAlpha)
            for (std::size_t i = 0; i < block; ++i)
                pixel[4 * i + 3] = keptAlpha[i];
    }
}

int KvImageCompositor::AddShadowCastLayer(KvAbstractImage* layer, const kvn::maths::KvRect& sourceRect,
                                          const kvn::maths::KvQuad& targetQuad, unsigned int blur, double opacity,
                                          KvPixel8_RGB colour, KvBlendMode mode, bool keepAlpha,
                                          KvDownsampleFactor factor)
{
    // The compositor's own scale sets the blur; the factor passed in chooses the sampling.
    const unsigned int scaledBlur = ScaleToPreview(blur, DownsampleFactor());
    return AddOperation([&] {
        return std::make_shared<ShadowCastCompositor>(layer, sourceRect, targetQuad, scaledBlur, opacity, colour, mode,
                                                      keepAlpha, factor, LookupTables(), kvtl::CPUExtensions{});
    });
}

int KvImageCompositor::AddShadowCastLayer(const std::shared_ptr<KvAbstractImage>& layer,
                                          const kvn::maths::KvRect& sourceRect, const kvn::maths::KvQuad& targetQuad,
                                          unsigned int blur, double opacity, KvPixel8_RGB colour, KvBlendMode mode,
                                          bool keepAlpha, KvDownsampleFactor factor)
{
    return AddShadowCastLayer(layer.get(), sourceRect, targetQuad, blur, opacity, colour, mode, keepAlpha, factor);
}

} // namespace kvn::image
