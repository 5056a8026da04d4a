#include "KvImageEngine/Compositors/ShadowCastCompositor.h"

#include "KvCommon/KvLookupTables.h"
#include "KvImageEngine/Blurs/KvStackBlur.h"
#include "KvImageEngine/Compositors/KvImageCompositor.h"
#include "KvImageEngine/Compositors/ProjectiveMapping.h"
#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/VectorLanes.h"
#include "KvImageEngine/Core/KvStatusToException.h"
#include "KvImageEngine/Core/KvThreadRanges.h"
#include "KvImageEngine/Core/KvWorkerThreads.h"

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

// The layer's alpha at (u, v), where -2 <= u <= width + 1 and -2 <= v <= height + 1 (so floor and
// ceil fit an int): the four neighbours weighted by their distances, those outside the layer
// counting as 0. Neighbours are one pixel apart, so the weights need no division: fx = u - x0 is
// what (u - x0) / (x1 - x0) gives, and fy = y1 - v what (v - y1) / (y0 - y1) gives.
inline __attribute__((always_inline)) unsigned char SampleBilinear(const unsigned char* layer, double u, double v, int width, int height)
{
    int x0 = static_cast<int>(u);
    if (x0 > u)
        --x0;
    int y0 = static_cast<int>(v);
    if (y0 > v)
        --y0;
    const int x1 = u > x0 ? x0 + 1 : x0;
    const int y1 = v > y0 ? y0 + 1 : y0;
    const double fx = x0 == x1 ? 1.0 : u - x0;
    const double fy = y0 == y1 ? 1.0 : -(v - y1);
    int a00, a10, a01, a11;
    if (x0 >= 0 && y0 >= 0 && x1 < width && y1 < height) {
        const unsigned char* top = layer + (std::size_t(y0) * std::size_t(width) + std::size_t(x0)) * 4 + 3;
        const unsigned char* bottom = layer + (std::size_t(y1) * std::size_t(width) + std::size_t(x0)) * 4 + 3;
        const std::size_t right = std::size_t(x1 - x0) * 4;
        a00 = top[0];
        a10 = top[right];
        a01 = bottom[0];
        a11 = bottom[right];
    } else {
        const auto alphaAt = [&](int x, int y) -> int {
            if (x < 0 || x >= width || y < 0 || y >= height)
                return 0;
            return layer[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4 + 3];
        };
        a00 = alphaAt(x0, y0);
        a10 = alphaAt(x1, y0);
        a01 = alphaAt(x0, y1);
        a11 = alphaAt(x1, y1);
    }
    // Clear neighbours give 0 whatever the weights; any other alpha needs the arithmetic, whose
    // rounding can fall short of even a uniform neighbourhood's value.
    if ((a00 | a10 | a01 | a11) == 0)
        return 0;
    const int r0 = static_cast<int>((1.0 - fx) * a00 + fx * a10);
    const int r1 = static_cast<int>((1.0 - fx) * a01 + fx * a11);
    return static_cast<unsigned char>(static_cast<int>((1.0 - fy) * r1 + fy * r0));
}

using lanes::F64x2;

// True when no pixel of the run has any shadow (a coverage of 0 stays 0 whatever the opacity) and
// every background pixel is opaque.
bool IsClearOverOpaque(const unsigned char* coverage, const unsigned char* background, std::size_t pixels)
{
    unsigned int anyCoverage = 0;
    unsigned int allAlpha = 255;
    for (std::size_t i = 0; i < pixels; ++i) {
        anyCoverage |= coverage[i];
        allAlpha &= background[4 * i + 3];
    }
    return anyCoverage == 0 && allAlpha == 255;
}

// The layer's alpha for the background rows first .. first + count - 1, every byte of them
// written. A point that maps outside the sampling bounds (or to no point at all: a NaN) gets 0.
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
    // Positions in the layer are worked out a run of columns at a time, two lanes at once, each
    // lane with exactly the operations of (x, y, 1) x M2, the division, (s, t, 1) x M1' and the
    // division again.
    constexpr unsigned int kRun = 128;
    double us[kRun], vs[kRun];
    for (unsigned int row = first; row < first + count; ++row) {
        unsigned char* out = alpha + std::size_t(row) * width;
        const double y = row;
        const double ySx = y * m2[1][0], ySy = y * m2[1][1], ySw = y * m2[1][2];
        for (unsigned int start = 0; start < width; start += kRun) {
            const unsigned int run = width - start < kRun ? width - start : kRun;
            for (unsigned int i = 0; i < run; i += 2) {
                const F64x2 x = {double(start + i), double(start + i + 1)};
                const F64x2 sx = x * m2[0][0] + ySx + m2[2][0];
                const F64x2 sy = x * m2[0][1] + ySy + m2[2][1];
                const F64x2 sw = x * m2[0][2] + ySw + m2[2][2];
                const F64x2 s = sx / sw;
                const F64x2 t = sy / sw;
                const F64x2 lx = s * m1[0][0] + t * m1[1][0] + m1[2][0];
                const F64x2 ly = s * m1[0][1] + t * m1[1][1] + m1[2][1];
                const F64x2 lw = s * m1[0][2] + t * m1[1][2] + m1[2][2];
                const F64x2 u = lx / lw;
                const F64x2 v = ly / lw;
                us[i] = u[0];
                us[i + 1] = u[1];
                vs[i] = v[0];
                vs[i + 1] = v[1];
            }
            unsigned char* target = out + start;
            for (unsigned int i = 0; i < run; ++i) {
                const double u = us[i], v = vs[i];
                unsigned char value = 0;
                if constexpr (Bilinear) {
                    if (u >= uLow && u <= uHigh && v >= vLow && v <= vHigh)
                        value = SampleBilinear(layer, u, v, layerWidth, layerHeight);
                } else {
                    if (u >= uLow && u < uHigh && v >= vLow && v < vHigh) {
                        const std::size_t px = static_cast<std::size_t>(u + 0.5);
                        const std::size_t py = static_cast<std::size_t>(v + 0.5);
                        value = layer[(py * std::size_t(layerWidth) + px) * 4 + 3];
                    }
                }
                target[i] = value;
            }
        }
    }
}

} // namespace

unsigned char BilinearInterpolateAlphaChannel(const unsigned char* layerPixels, double u, double v, int width,
                                              int height)
{
    // Beyond these bounds every neighbour lies outside the layer.
    if (!(u >= -2.0 && u <= width + 1.0 && v >= -2.0 && v <= height + 1.0))
        return 0;
    return SampleBilinear(layerPixels, u, v, width, height);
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
    // The warp writes every byte, each worker its own rows.
    std::shared_ptr<unsigned char[]> alpha(new unsigned char[pixels]);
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
        // Outside the shadow over an opaque background the operator gives every pixel back as it
        // was (the tables say whether it does): skip such blocks whole.
        if (m_over.clearKeepsOpaque && IsClearOverOpaque(coverage + start, pixel, block))
            continue;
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
