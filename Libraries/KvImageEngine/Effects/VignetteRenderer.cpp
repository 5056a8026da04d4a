/*
 * Tints the colour bytes of a rectangle's pixels toward a fixed colour, by their elliptical
 * distance from the rectangle's centre. Setup fills a 1001-entry power-curve profile from the
 * curvature and a 256-entry table of strengths scaled by opacity. Render8_CPP clips the rectangle
 * to the image and takes this worker's rows. It works the column shares once, then for each row
 * finds distances two columns at a time, maps them to strengths and mixes four pixels at a time,
 * with a scalar tail. SetVignette checks ranges and scales the rectangle before building the
 * renderer.
 */
#include "KvImageEngine/Effects/VignetteRenderer.h"

#include "KvCommon/KvCheck.h"
#include "KvImageEngine/Compositors/KvBlendKernel.h"
#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImageProcessor.h"
#include "KvImageEngine/Effects/KvEffectLanes.h"
#include "KvImageEngine/Effects/KvEffectMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace kvn::image {

namespace {

// ((centre - position) / halfAxis)^2, one ellipse axis' share of the squared distance. A half-axis
// of 0 (a stretch of 0 or a flat rectangle) squashes the ellipse onto its centre line: the line
// itself lies at share 0, every other position infinitely far out.
double AxisShare(double centre, int position, double halfAxis)
{
    const double offset = centre - position;
    // An exact centre gives 0 even when halfAxis is 0, so 0 / 0 never occurs; any other offset
    // over a zero half-axis gives infinity.
    if (offset == 0.0)
        return 0.0;
    const double scaled = offset / halfAxis;
    return scaled * scaled;
}

} // namespace

VignetteRenderer::VignetteRenderer(const KvPixel8_RGB& colour, double horizontalStretch, double verticalStretch,
                                   double softness, double curvature, double opacity, const kvn::maths::KvRect& bounds,
                                   KvDownsampleFactor factor, KvLookupTables& tables)
    : m_colour(colour), m_horizontalStretch(horizontalStretch), m_verticalStretch(verticalStretch),
      m_softness(softness), m_curvature(curvature), m_opacity(opacity), m_bounds(bounds),
      m_downsampleFactor(factor), m_tables(tables)
{
}

int VignetteRenderer::Type() const
{
    return 0;
}

void VignetteRenderer::Setup(KvAbstractImage*)
{
    // Curvature 2 gives exponent 0.5, so index 250 maps to sqrt(0.25) x 255 = 127.5, truncated to
    // 127.
    const double exponent = 1.0 / m_curvature;
    for (int i = 0; i <= 1000; ++i)
        m_profile[i] = effects::TruncateToByte(std::pow(i / 1000.0, exponent) * 255.0);
    for (int weight = 0; weight < 256; ++weight)
        m_strength[weight] = effects::TruncateToByte(weight * m_opacity);
}

void VignetteRenderer::Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                              unsigned char threadCount)
{
    KV_CHECK(source->BitsPerChannel() == KvBitsPerChannel8 && source->PixelChannelOrder() == KvChannelOrderBGRA,
             "Not implemented");
    Render8_CPP(AsImage8(*source), AsImage8(*destination), threadIndex, threadCount);
}

void VignetteRenderer::Render8_CPP(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                                   unsigned char threadCount) const
{
    const int width = static_cast<int>(source.Width());
    const int height = static_cast<int>(source.Height());
    // A zero threadCount would divide by zero in the row split below.
    if (width <= 0 || height <= 0 || threadCount == 0)
        return;
    kvn::maths::KvRect clipped = m_bounds;
    // Clipped to the last pixel index on each axis; a rectangle wholly outside leaves x2 < x1 or
    // y2 < y1 and returns.
    clipped.FixBounds(width - 1, height - 1);
    const int x1 = clipped.TopLeft().X(), y1 = clipped.TopLeft().Y();
    const int x2 = clipped.BottomRight().X(), y2 = clipped.BottomRight().Y();
    if (x2 < x1 || y2 < y1)
        return;
    // Every row of the rectangle belongs to exactly one worker.
    const std::int64_t rowsPerWorker = (std::int64_t(y2) - y1 + threadCount) / threadCount;
    const std::int64_t firstRow = y1 + rowsPerWorker * threadIndex;
    const std::int64_t lastRow = std::min<std::int64_t>(firstRow + rowsPerWorker - 1, y2);
    // A worker that starts past the last row, as when there are more workers than rows, has
    // nothing to do.
    if (firstRow > lastRow)
        return;

    // The ellipse belongs to the rectangle as given, not to its clipped copy.
    const double left = m_bounds.TopLeft().X(), right = m_bounds.BottomRight().X();
    const double top = m_bounds.TopLeft().Y(), bottom = m_bounds.BottomRight().Y();
    const double centreX = (left + right) * 0.5;
    const double centreY = (top + bottom) * 0.5;
    // Stretch 2 doubles the half-axis; stretch 0 gives 0, which AxisShare turns into a line.
    const double halfWidth = (right - left) * 0.5 * m_horizontalStretch;
    const double halfHeight = (bottom - top) * 0.5 * m_verticalStretch;
    // Distances below inner are untouched and those above outer are fully tinted: softness 0.25
    // gives a band from 0.75 to 1.25, of width 0.5.
    const double inner = 1.0 - m_softness;
    const double outer = 1.0 + m_softness;
    const double band = 2.0 * m_softness;

    const int columns = x2 - x1 + 1;
    // One entry more than the run: distances are worked out two at a time.
    std::vector<double> columnShare(static_cast<std::size_t>(columns) + 1, 0.0);
    for (int i = 0; i < columns; ++i)
        columnShare[i] = AxisShare(centreX, x1 + i, halfWidth);
    std::vector<unsigned char> strength(static_cast<std::size_t>(columns) + 1);
    const auto weightAt = [&](double distance) -> int {
        // With inner 0.75 and band 0.5, distance 1.0 maps to profile index (0.25 x 1000) / 0.5 =
        // 500.
        if (distance < inner)
            return 0;
        if (distance > outer)
            return 255;
        // Softness 0 leaves only distance 1 here, where the index would be 0 / 0.
        return m_profile[effects::TruncateToIndex((distance - inner) * 1000.0 / band, 1000)];
    };

    using blend::I32x4;
    using blend::U32x4;
    // Each colour byte is broadcast to four lanes, in the buffer's blue, green, red byte order.
    const I32x4 colour[3] = {I32x4{} + m_colour.blue, I32x4{} + m_colour.green, I32x4{} + m_colour.red};
    const bool inPlace = source.Buffer() == destination.Buffer();
    for (std::int64_t y = firstRow; y <= lastRow; ++y) {
        // One row share serves all the columns of the row; distance = sqrt(columnShare +
        // rowShare), where 1 is the ellipse's edge.
        const double rowShare = AxisShare(centreY, static_cast<int>(y), halfHeight);
        for (int i = 0; i < columns; i += 2) {
            const effects::F64x2 distance =
                effects::SquareRoot(effects::F64x2{columnShare[i], columnShare[i + 1]} + rowShare);
            // The distance becomes a weight through the profile, and the weight becomes the
            // opacity-scaled strength.
            strength[i] = m_strength[weightAt(distance[0])];
            strength[i + 1] = m_strength[weightAt(distance[1])];
        }
        const unsigned char* from = source.ScanLine(static_cast<unsigned int>(y)) + 4 * std::size_t(x1);
        unsigned char* to = destination.ScanLine(static_cast<unsigned int>(y)) + 4 * std::size_t(x1);
        int i = 0;
        for (; i + 4 <= columns; i += 4) {
            const I32x4 t = {strength[i], strength[i + 1], strength[i + 2], strength[i + 3]};
            // In place, a block with zero strength everywhere is already right and is skipped; out
            // of place it must still be written, and Weighted with 0 copies the source bytes.
            if ((t[0] | t[1] | t[2] | t[3]) == 0 && inPlace)
                continue;
            U32x4 pixels, target;
            std::memcpy(&pixels, from + 4 * i, 16);
            // The destination is read only for its alpha, which the output keeps.
            std::memcpy(&target, to + 4 * i, 16);
            // The destination keeps its own alpha.
            U32x4 out = target & 0xFF000000u;
#pragma GCC unroll 3
            for (int c = 0; c < 3; ++c)
                out |= U32x4(blend::Weighted(blend::ChannelOf(pixels, 8 * c), colour[c], t)) << (8 * c);
            std::memcpy(to + 4 * i, &out, 16);
        }
        // For the 0..3 columns left, only the colour bytes are written, so the destination's alpha
        // stays as it is.
        for (; i < columns; ++i) {
            const int t = strength[i];
            to[4 * i + 0] = static_cast<unsigned char>(blend::Weighted(from[4 * i + 0], m_colour.blue, t));
            to[4 * i + 1] = static_cast<unsigned char>(blend::Weighted(from[4 * i + 1], m_colour.green, t));
            to[4 * i + 2] = static_cast<unsigned char>(blend::Weighted(from[4 * i + 2], m_colour.red, t));
        }
    }
}

int KvImageProcessor::SetVignette(const KvPixel8_RGB& colour, double horizontalStretch, double verticalStretch,
                                  double softness, double curvature, double opacity, const kvn::maths::KvRect& bounds)
{
    if (IsOutside(horizontalStretch, 0.0, 2.0) || IsOutside(verticalStretch, 0.0, 2.0) || IsOutside(softness, 0.0, 2.0)
        || IsOutside(curvature, 0.0, 2.0) || IsOutside(opacity, 0.0, 1.0))
        return kvn::KvOutOfRange;
    return AddOperation([&] {
        kvn::maths::KvRect scaled = bounds;
        // The bounds are scaled by the downsample factor's value before they reach the renderer,
        // which takes them at the preview scale.
        scaled.Scale(DownsampleValue(DownsampleFactor()));
        return std::make_shared<VignetteRenderer>(colour, horizontalStretch, verticalStretch, softness, curvature,
                                                  opacity, scaled, DownsampleFactor(), LookupTables());
    });
}

} // namespace kvn::image
