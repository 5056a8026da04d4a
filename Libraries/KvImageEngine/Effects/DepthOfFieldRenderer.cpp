/*
 * Blends each pixel toward a blurred copy by a weight that grows with its distance from a focus
 * line or point. The constructor derives a second point on the line; Setup fills a weight table
 * over distance and builds the copy; Render8_CPP, which needs both, works out a weight per pixel
 * of each row and hands the row to MixTowardByWeight.
 */
#include "KvImageEngine/Effects/DepthOfFieldRenderer.h"

#include "KvCommon/KvCheck.h"
#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImageProcessor.h"
#include "KvImageEngine/Core/KvThreadRanges.h"
#include "KvImageEngine/Effects/KvBlurredCopy.h"
#include "KvImageEngine/Effects/KvEffectLanes.h"
#include "KvImageEngine/Effects/KvEffectMath.h"

#include <cmath>
#include <vector>

namespace kvn::image {

namespace {
// The degree-to-radian factor the falloff has always used (a truncated pi / 180).
constexpr double kDegreesToRadians = 0.017453292500000002;
// The pi of the quarter-cosine falloff.
constexpr double kFalloffPi = 3.14159265;
} // namespace

DepthOfFieldRenderer::DepthOfFieldRenderer(KvDepthOfFieldType type, const kvn::maths::KvPoint2F& focusPoint,
                                           double angle, unsigned int radius, double spread, double range,
                                           double transparency, double length, const kvn::maths::KvRect& bounds,
                                           double renderScale, KvDownsampleFactor factor, KvLookupTables& tables)
    : m_type(type), m_focusPoint(focusPoint), m_angle(angle), m_radius(radius), m_spread(spread),
      m_range(range), m_opacity(1.0 - transparency), m_length(length), m_bounds(bounds), m_renderScale(renderScale),
      m_downsampleFactor(factor), m_tables(tables)
{
    // The second point lies 10 units along (sin, cos) of the angle: 90 degrees gives (fx + 10,
    // fy), a horizontal line, and the stored length comes out at about 10.
    const double theta = m_angle * kDegreesToRadians;
    m_secondPoint = kvn::maths::KvPoint2F(m_focusPoint.X() + 10.0 * std::sin(theta),
                                          m_focusPoint.Y() + 10.0 * std::cos(theta));
    const double dx = m_secondPoint.X() - m_focusPoint.X();
    const double dy = m_secondPoint.Y() - m_focusPoint.Y();
    m_focusLineLength = std::sqrt(dx * dx + dy * dy);
    // A range that is not a number is raised too: it would turn every weight of the band into NaN.
    if (!(m_range >= 0.001))
        m_range = 0.001;
}

DepthOfFieldRenderer::~DepthOfFieldRenderer() = default;

int DepthOfFieldRenderer::Type() const
{
    return 0;
}

void DepthOfFieldRenderer::Setup(KvAbstractImage* input)
{
    // Cleared first so that, if the blur below throws, Render8_CPP finds no copy and writes
    // nothing rather than mixing with a stale one.
    m_blurred.reset();
    // A transparency outside 0..1 would wrap the byte: the strongest weight stays within 0..255.
    const int strongest = effects::TruncateToByte(m_opacity * 255.0);
    // Entry i is for distance i / 1000 of the length: 0 before the spread, the strongest after
    // spread + range, and 1 - cos of a quarter turn across the band. With spread 0.2, range 0.3
    // and full opacity, t = 0.35 gives (1 - cos(pi/4)) * 255, about 74, and the curve meets 255 at
    // t = 0.5.
    for (int i = 0; i <= 1000; ++i) {
        const double t = i / 1000.0;
        if (t < m_spread)
            m_weights[i] = 0;
        else if (t >= m_spread + m_range || m_spread + m_range <= 0.001)
            m_weights[i] = static_cast<unsigned char>(strongest);
        else
            m_weights[i] = effects::TruncateToByte(
                (1.0 - std::cos(kFalloffPi / m_range * ((t - m_spread) * 0.5))) * strongest);
    }
    m_blurred = KvBlurredCopy::Make(*input, m_radius, m_bounds, m_renderScale, m_downsampleFactor, m_tables);
}

void DepthOfFieldRenderer::Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                                  unsigned char threadCount)
{
    // Only 8-bit BGRA images are handled.
    KV_CHECK(source->BitsPerChannel() == KvBitsPerChannel8 && source->PixelChannelOrder() == KvChannelOrderBGRA,
             "Not implemented");
    Render8_CPP(AsImage8(*source), AsImage8(*destination), threadIndex, threadCount);
}

void DepthOfFieldRenderer::Render8_CPP(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                                       unsigned char threadCount) const
{
    // Without a copy of the source's size, as after a failed Setup, this worker writes nothing.
    if (!m_blurred || m_blurred->Width() != source.Width() || m_blurred->Height() != source.Height())
        return;
    const unsigned int width = source.Width();
    unsigned int firstRow = 0, rowCount = 0;
    GetRowsPerThread(source.Height(), threadIndex, threadCount, firstRow, rowCount);
    if (rowCount == 0 || width == 0)
        return;

    // Distances only mean something against a positive, finite length; without one (and for an
    // unknown shape) every pixel lies at distance 0.
    const bool measured = (m_type == KvDepthOfFieldLine || m_type == KvDepthOfFieldPoint) && m_length > 0.0
                          && std::isfinite(m_length);
    const double ax = m_focusPoint.X(), ay = m_focusPoint.Y();
    const double bx = m_secondPoint.X(), by = m_secondPoint.Y();
    // For P = (x, -y), acrossX * x + acrossY * y + crossA - crossB is the cross product of B - A
    // with P - A; divided by the length of AB it gives the distance from the focus line.
    const double acrossX = ay - by, acrossY = ax - bx;
    const double crossA = ax * by, crossB = bx * ay;

    // One weight more than the row: the distances are worked out two at a time.
    std::vector<unsigned char> weights(std::size_t(width) + 1, m_weights[0]);
    const unsigned char* table = m_weights;
    const double lineLength = m_focusLineLength;
    const double length = m_length;
    for (unsigned int row = firstRow; row < firstRow + rowCount; ++row) {
        const double y = row;
        if (measured && m_type == KvDepthOfFieldLine) {
            const double alongRow = acrossY * y;
            // With an odd width the last pair puts its second weight in the extra slot.
            for (unsigned int column = 0; column < width; column += 2) {
                const effects::F64x2 x = {double(column), double(column + 1)};
                const effects::F64x2 signedDistance = acrossX * x + alongRow + crossA - crossB;
                const effects::F64x2 distance = (signedDistance < 0.0 ? -signedDistance : signedDistance) / lineLength;
                // A pixel 100 from the line with length 400 reads entry 250; 1000, the table's
                // last entry, is the highest index asked for.
                const effects::F64x2 index = distance / length * 1000.0;
                weights[column] = table[effects::TruncateToIndex(index[0], 1000)];
                weights[column + 1] = table[effects::TruncateToIndex(index[1], 1000)];
            }
        } else if (measured) {
            // The pixel sits at (x, -y), so its vertical offset is -y - ay; only its square is
            // used.
            const double dy = -ay - y;
            const double dy2 = dy * dy;
            for (unsigned int column = 0; column < width; column += 2) {
                const effects::F64x2 dx = ax - effects::F64x2{double(column), double(column + 1)};
                const effects::F64x2 index = effects::SquareRoot(dx * dx + dy2) / length * 1000.0;
                weights[column] = table[effects::TruncateToIndex(index[0], 1000)];
                weights[column + 1] = table[effects::TruncateToIndex(index[1], 1000)];
            }
        }
        effects::MixTowardByWeight(source.ScanLine(row), m_blurred->ScanLine(row), destination.ScanLine(row),
                                   weights.data(), width);
    }
}

// No range checks here: the constructor raises a small range and Setup keeps the strongest weight
// within a byte.
int KvImageProcessor::SetDepthOfField(KvDepthOfFieldType type, const kvn::maths::KvPoint2F& focusPoint, double angle,
                                      unsigned int radius, double spread, double range, double transparency,
                                      double length, const kvn::maths::KvRect& bounds, double renderScale)
{
    return AddOperation([&] {
        return std::make_shared<DepthOfFieldRenderer>(type, focusPoint, angle, radius, spread, range, transparency,
                                                      length, bounds, renderScale, DownsampleFactor(),
                                                      LookupTables());
    });
}

} // namespace kvn::image
