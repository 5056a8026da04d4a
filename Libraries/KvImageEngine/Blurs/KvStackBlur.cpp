#include "KvImageEngine/Blurs/KvStackBlur.h"

#include "KvImageEngine/Blurs/KvBlurLanes.h"

#include "KvCommon/KvCheck.h"
#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvThreadRanges.h"
#include "KvImageEngine/Core/KvWorkerThreads.h"
#include "KvImageEngine/Core/PixelBuffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace kvn::image {

namespace {

using namespace blurlanes;

inline int ClampInt(std::int64_t value, int low, int high)
{
    return value < low ? low : (value > high ? high : static_cast<int>(value));
}

// Sum of the triangle weights r + 1 - |i| for i = -r .. t.
inline std::int64_t TrianglePrefix(std::int64_t t, std::int64_t r)
{
    if (t < -r)
        return 0;
    if (t >= r)
        return (r + 1) * (r + 1);
    if (t <= 0) {
        const std::int64_t m = r + 1 + t;
        return m * (m + 1) / 2;
    }
    return (r + 1) * (r + 2) / 2 + t * (r + 1) - t * (t + 1) / 2;
}

// The window centred on `first`, with sample positions clamped into lo..hi, visits each distinct
// sample position once: f(position, triangle weight, count of offsets <= 0, count of offsets > 0).
// Clamped runs are summed in closed form, so the cost is bounded by the band, not the radius.
template <class F>
void ForEachFirstWindowSample(int first, int lo, int hi, int radius, F&& f)
{
    const std::int64_t r = radius;
    const int begin = ClampInt(std::int64_t(first) - r, lo, hi);
    const int end = ClampInt(std::int64_t(first) + r, lo, hi);
    for (int j = begin; j <= end; ++j) {
        std::int64_t a = (j == lo) ? -r : std::int64_t(j) - first;
        std::int64_t b = (j == hi) ? r : std::int64_t(j) - first;
        a = std::max(a, -r);
        b = std::min(b, r);
        if (a > b)
            continue;
        const std::int64_t triangle = TrianglePrefix(b, r) - TrianglePrefix(a - 1, r);
        const std::int64_t outgoing = a <= 0 ? std::min<std::int64_t>(b, 0) - a + 1 : 0;
        const std::int64_t incoming = b >= 1 ? b - std::max<std::int64_t>(a, 1) + 1 : 0;
        f(j, triangle, outgoing, incoming);
    }
}

// Sums stay below 2^31 up to kLargestInt32Radius; beyond it, which only happens on images larger
// than 2800 pixels with absurd radii, plain double sums take over. Single-precision division is
// exact up to a divisor of 91^2.
constexpr unsigned int kLargestFloatRadius = 90;
constexpr unsigned int kLargestInt32Radius = 2800;

template <typename Real>
struct LineWindow
{
    int radius;
    Real inverse;
};

// Steps ahead at which a column sweep asks for the row it will read next: the rows of a sweep lie
// a whole image row apart, too far for the hardware to guess.
constexpr int kPrefetchAhead = 6;

// The window walk shared by both passes. A line is a sequence of positions; every position holds N
// bytes side by side (N lanes, each lane its own line: a channel of a row in the row pass, a
// column in the column pass), found at at(position). Outputs for first..last come from samples
// clamped into lo..hi; write(q, values) receives the N result bytes of output q.
//
// Per output: sum -= out-sum, out-sum -= the sample leaving at q - r, in-sum += the sample entering
// at q + r + 1, sum += in-sum, and the sample at q + 1 moves from the in-sum to the out-sum. That is
// the stack of the classic algorithm, read back from the line instead of a ring buffer.
template <typename Real, int N, class At, class Write>
void SweepLanes(const At& at, int first, int last, int lo, int hi, const LineWindow<Real>& window, const Write& write)
{
    static_assert(N % 16 == 0, "whole vectors only");
    constexpr int G = N / 4;
    const int r = window.radius;
    const Real inverse = window.inverse;
    IntLanes firstSum[G] = {};
    IntLanes firstInSum[G] = {};
    IntLanes firstOutSum[G] = {};
    ForEachFirstWindowSample(first, lo, hi, r,
                             [&](int j, std::int64_t triangle, std::int64_t outgoing, std::int64_t incoming) {
                                 // Below kLargestInt32Radius every weight fits in 32 bits.
                                 const std::int32_t t = std::int32_t(triangle), o = std::int32_t(outgoing),
                                                    i = std::int32_t(incoming);
                                 const unsigned char* p = at(j);
                                 for (int k = 0; k < N / 16; ++k) {
                                     IntLanes v[4];
                                     Widen16(p + 16 * k, v);
#pragma GCC unroll 4
                                     for (int m = 0; m < 4; ++m) {
                                         firstSum[4 * k + m] += v[m] * t;
                                         firstOutSum[4 * k + m] += v[m] * o;
                                         firstInSum[4 * k + m] += v[m] * i;
                                     }
                                 }
                             });
    // Copies that nothing else refers to, so that narrow sweeps keep them in registers.
    IntLanes sum[G], inSum[G], outSum[G];
#pragma GCC unroll 16
    for (int g = 0; g < G; ++g) {
        sum[g] = firstSum[g];
        inSum[g] = firstInSum[g];
        outSum[g] = firstOutSum[g];
    }
    alignas(16) unsigned char values[N];
    for (int q = first;; ++q) {
        if constexpr (N >= 64) {
            const unsigned char* ahead = at(ClampInt(std::int64_t(q) + r + 1 + kPrefetchAhead, lo, hi));
            for (int line = 0; line < N; line += 64)
                __builtin_prefetch(ahead + line);
        }
#pragma GCC unroll 4
        for (int k = 0; k < N / 16; ++k) {
            IntLanes result[4];
#pragma GCC unroll 4
            for (int m = 0; m < 4; ++m)
                result[m] = DivideLanes(sum[4 * k + m], inverse);
            Narrow16(result, values + 16 * k);
        }
        write(q, values);
        if (q == last)
            break;
        const unsigned char* pIn = at(ClampInt(std::int64_t(q) + r + 1, lo, hi));
        const unsigned char* pOut = at(ClampInt(std::int64_t(q) - r, lo, hi));
        const unsigned char* pMid = at(ClampInt(std::int64_t(q) + 1, lo, hi));
#pragma GCC unroll 4
        for (int k = 0; k < N / 16; ++k) {
            IntLanes vIn[4], vOut[4], vMid[4];
            Widen16(pIn + 16 * k, vIn);
            Widen16(pOut + 16 * k, vOut);
            Widen16(pMid + 16 * k, vMid);
#pragma GCC unroll 4
            for (int m = 0; m < 4; ++m) {
                const int g = 4 * k + m;
                sum[g] += inSum[g] + vIn[m] - outSum[g];
                outSum[g] += vMid[m] - vOut[m];
                inSum[g] += vIn[m] - vMid[m];
            }
        }
    }
}

// The same walk lane by lane, for any count up to kScalarLanes: lines narrower than a vector, and
// every line of huge radii (Acc double).
constexpr int kScalarLanes = 512;

template <typename Acc, typename Real, class At, class Write>
void SweepScalar(const At& at, int count, int first, int last, int lo, int hi, const LineWindow<Real>& window,
                 const Write& write)
{
    const int r = window.radius;
    const Real inverse = window.inverse;
    Acc sum[kScalarLanes] = {};
    Acc inSum[kScalarLanes] = {};
    Acc outSum[kScalarLanes] = {};
    unsigned char values[kScalarLanes];
    ForEachFirstWindowSample(first, lo, hi, r,
                             [&](int j, std::int64_t triangle, std::int64_t outgoing, std::int64_t incoming) {
                                 const unsigned char* p = at(j);
                                 for (int e = 0; e < count; ++e) {
                                     sum[e] += static_cast<Acc>(triangle * p[e]);
                                     outSum[e] += static_cast<Acc>(outgoing * p[e]);
                                     inSum[e] += static_cast<Acc>(incoming * p[e]);
                                 }
                             });
    for (int q = first;; ++q) {
        for (int e = 0; e < count; ++e)
            values[e] = Divide(sum[e], inverse);
        write(q, values);
        if (q == last)
            break;
        const unsigned char* pIn = at(ClampInt(std::int64_t(q) + r + 1, lo, hi));
        const unsigned char* pOut = at(ClampInt(std::int64_t(q) - r, lo, hi));
        const unsigned char* pMid = at(ClampInt(std::int64_t(q) + 1, lo, hi));
        for (int e = 0; e < count; ++e) {
            const Acc vIn = pIn[e], vOut = pOut[e], vMid = pMid[e];
            sum[e] += inSum[e] + vIn - outSum[e];
            outSum[e] += vMid - vOut;
            inSum[e] += vIn - vMid;
        }
    }
}

// Where the column pass writes: the destination, its layout, and the optional source of the bytes
// that are not blurred.
struct ColumnTarget
{
    unsigned char* destination;
    const unsigned char* copySource;
    std::size_t rowBytes;
    int pixelBytes;
    int firstChannel;
    int channelCount;

    void WriteRow(int row, int firstPixel, const unsigned char* values, int count) const
    {
        unsigned char* dst = destination + std::size_t(row) * rowBytes + std::size_t(firstPixel) * pixelBytes;
        const int pixels = count / channelCount;
        if (copySource)
            std::memcpy(dst, copySource + (dst - destination), std::size_t(pixels) * pixelBytes);
        if (pixelBytes == channelCount) {
            std::memcpy(dst, values, std::size_t(count));
            return;
        }
        dst += firstChannel;
        switch (channelCount) {
        case 1:
            return Scatter<1>(dst, values, pixels);
        case 2:
            return Scatter<2>(dst, values, pixels);
        default:
            return Scatter<4>(dst, values, pixels);
        }
    }

    // Blurred channels into pixels of four bytes.
    template <int C>
    static void Scatter(unsigned char* dst, const unsigned char* values, int pixels)
    {
        for (int i = 0; i < pixels; ++i)
            std::memcpy(dst + std::size_t(i) * 4, values + i * C, C);
    }
};

// Column sweeps of a fixed width keep their sums in the first-level cache while they walk the rows.
constexpr int kSweep = 512;
constexpr int kShortSweep = 64;

} // namespace

class KvStackBlur::Impl
{
public:
    unsigned int requestedRadius = 0;
    Channels channels;

    unsigned int width = 0;
    unsigned int height = 0;
    unsigned int radius = 0;
    Region region;
    bool ready = false;
    std::unique_ptr<PixelBuffer> intermediate;
    std::size_t intermediateRowBytes = 0;

    template <typename Real>
    LineWindow<Real> Window() const
    {
        const double weights = (double(radius) + 1.0) * (double(radius) + 1.0);
        return LineWindow<Real>{int(radius), static_cast<Real>(1.0 / weights)};
    }

    // Calls f(Acc{}, Real{}) with the sum and division types that are exact for the radius.
    template <class F>
    void WithExactTypes(F&& f) const
    {
        if (radius <= kLargestFloatRadius)
            f(std::int32_t{}, float{});
        else if (radius <= kLargestInt32Radius)
            f(std::int32_t{}, double{});
        else
            f(double{}, double{});
    }

    template <typename Acc, typename Real>
    void RowPass(const unsigned char* source, unsigned char threadIndex, unsigned char threadCount) const;
    template <typename Acc, typename Real, int C, int PB>
    void RowPassRows(const unsigned char* source, unsigned int firstRow, unsigned int rowCount) const;
    template <typename Acc, typename Real>
    void ColumnPass(unsigned char* destination, const unsigned char* copySource, unsigned char threadIndex,
                    unsigned char threadCount) const;
};

namespace {

void NormaliseBand(int& low, int& high, int limit)
{
    const int clampedLow = std::clamp(low, 0, limit);
    const int clampedHigh = std::clamp(high, 0, limit);
    if (clampedLow <= clampedHigh && low <= high) {
        low = clampedLow;
        high = clampedHigh;
        return;
    }
    // An empty band still has to sample somewhere: its middle, kept inside the image.
    const int middle = std::clamp(int((std::int64_t(low) + high) / 2), 0, limit);
    low = high = middle;
}

void ThrowOnWorkerFailure(int status)
{
    if (status == kvn::KvOutOfMemory)
        throw std::bad_alloc();
    if (status != kvn::KvSuccess)
        throw std::runtime_error("Stack blur worker failed");
}

} // namespace

KvStackBlur::Region KvStackBlur::Region::WholeImage(unsigned int width, unsigned int height)
{
    Region region;
    region.x1 = 0;
    region.y1 = 0;
    region.x2 = int(width) - 1;
    region.y2 = int(height) - 1;
    region.sampleX1 = 0;
    region.sampleX2 = int(width) - 1;
    region.sampleY1 = 0;
    region.sampleY2 = int(height) - 1;
    return region;
}

unsigned int KvStackBlur::ClampRadius(unsigned int radius, unsigned int width, unsigned int height)
{
    return std::min({radius, std::max(width, height), kMaxRadius});
}

KvStackBlur::KvStackBlur(unsigned int radius, Channels channels) : d(std::make_unique<Impl>())
{
    KV_CHECK(channels.channelCount == 1 || channels.channelCount == 2 || channels.channelCount == 4,
             "Unsupported blur channel count");
    KV_CHECK(channels.pixelBytes == 1 || channels.pixelBytes == 4, "Unsupported blur pixel size");
    KV_CHECK(channels.firstChannel >= 0 && channels.firstChannel + channels.channelCount <= channels.pixelBytes,
             "Blur channels outside the pixel");
    d->requestedRadius = radius;
    d->channels = channels;
}

KvStackBlur::~KvStackBlur() = default;

unsigned int KvStackBlur::EffectiveRadius() const { return d->radius; }
unsigned int KvStackBlur::Width() const { return d->width; }
unsigned int KvStackBlur::Height() const { return d->height; }

void KvStackBlur::BlurRows(const unsigned char* source, unsigned int width, unsigned int height,
                           const Region& region, unsigned char workerCount)
{
    d->ready = false;
    d->intermediate.reset();
    d->width = width;
    d->height = height;
    d->radius = ClampRadius(d->requestedRadius, width, height);
    if (width == 0 || height == 0)
        return;

    Region clipped = region;
    const int lastX = int(width - 1), lastY = int(height - 1);
    clipped.x1 = std::max(clipped.x1, 0);
    clipped.y1 = std::max(clipped.y1, 0);
    clipped.x2 = std::min(clipped.x2, lastX);
    clipped.y2 = std::min(clipped.y2, lastY);
    if (clipped.x1 > clipped.x2 || clipped.y1 > clipped.y2)
        return;
    NormaliseBand(clipped.sampleX1, clipped.sampleX2, lastX);
    NormaliseBand(clipped.sampleY1, clipped.sampleY2, lastY);
    d->region = clipped;

    const std::size_t columns = std::size_t(clipped.x2 - clipped.x1 + 1);
    const std::size_t rows = std::size_t(clipped.sampleY2 - clipped.sampleY1 + 1);
    d->intermediateRowBytes = columns * std::size_t(d->channels.channelCount);
    d->intermediate = std::make_unique<PixelBuffer>(d->intermediateRowBytes * rows);

    d->WithExactTypes([&](auto acc, auto real) {
        using Acc = decltype(acc);
        using Real = decltype(real);
        ThrowOnWorkerFailure(RunWorkerThreads(workerCount, [&](unsigned char index, unsigned char count) {
            d->RowPass<Acc, Real>(source, index, count);
        }));
    });
    d->ready = true;
}

void KvStackBlur::BlurColumns(unsigned char* destination, unsigned char threadIndex, unsigned char threadCount,
                              const unsigned char* copySource) const
{
    if (!d->ready)
        return;
    if (copySource == destination)
        copySource = nullptr;
    d->WithExactTypes([&](auto acc, auto real) {
        d->ColumnPass<decltype(acc), decltype(real)>(destination, copySource, threadIndex, threadCount);
    });
}

void KvStackBlur::Blur(const unsigned char* source, unsigned char* destination, unsigned int width,
                       unsigned int height, unsigned int radius, Channels channels, const Region& region,
                       unsigned char workerCount)
{
    KvStackBlur blur(radius, channels);
    blur.BlurRows(source, width, height, region, workerCount);
    ThrowOnWorkerFailure(RunWorkerThreads(workerCount, [&](unsigned char index, unsigned char count) {
        blur.BlurColumns(destination, index, count);
    }));
}

template <typename Acc, typename Real>
void KvStackBlur::Impl::RowPass(const unsigned char* source, unsigned char threadIndex,
                                unsigned char threadCount) const
{
    const unsigned int sampledRows = unsigned(region.sampleY2 - region.sampleY1 + 1);
    unsigned int firstRow = 0, rowCount = 0;
    GetRowsPerThread(sampledRows, threadIndex, threadCount, firstRow, rowCount);
    switch (channels.channelCount * 8 + channels.pixelBytes) {
    case 4 * 8 + 4:
        RowPassRows<Acc, Real, 4, 4>(source, firstRow, rowCount);
        break;
    case 2 * 8 + 4:
        RowPassRows<Acc, Real, 2, 4>(source, firstRow, rowCount);
        break;
    case 1 * 8 + 4:
        RowPassRows<Acc, Real, 1, 4>(source, firstRow, rowCount);
        break;
    default:
        RowPassRows<Acc, Real, 1, 1>(source, firstRow, rowCount);
        break;
    }
}

template <typename Acc, typename Real, int C, int PB>
void KvStackBlur::Impl::RowPassRows(const unsigned char* source, unsigned int firstRow, unsigned int rowCount) const
{
    const LineWindow<Real> window = Window<Real>();
    const std::size_t rowBytes = std::size_t(width) * PB;
    const int x1 = region.x1, x2 = region.x2, lo = region.sampleX1, hi = region.sampleX2;
    auto sourceRow = [&](unsigned int i) {
        return source + std::size_t(region.sampleY1 + int(i)) * rowBytes + channels.firstChannel;
    };
    auto outputRow = [&](unsigned int i) { return intermediate->Data() + std::size_t(i) * intermediateRowBytes; };
    unsigned int i = firstRow;
    const unsigned int end = firstRow + rowCount;

    if constexpr (std::is_same_v<Acc, std::int32_t>) {
        // B rows side by side: their samples are first gathered into a tile of 16 bytes per
        // position (a small transpose), so that one vector walk blurs all of them.
        constexpr unsigned int B = 16 / C;
        if (rowCount >= B) {
            const std::size_t positions = std::size_t(hi - lo + 1);
            const std::size_t outputs = std::size_t(x2 - x1 + 1);
            std::vector<unsigned char> tile(positions * 16);
            std::vector<unsigned char> results(outputs * 16);
            for (; i + B <= end; i += B) {
                const unsigned char* src = sourceRow(i) + std::size_t(lo) * PB;
                for (unsigned int b = 0; b < B; ++b) {
                    const unsigned char* from = src + b * rowBytes;
                    unsigned char* to = tile.data() + b * C;
                    for (std::size_t p = 0; p < positions; ++p)
                        std::memcpy(to + p * 16, from + p * PB, C);
                }
                SweepLanes<Real, 16>([&](int p) { return tile.data() + std::size_t(p - lo) * 16; }, x1, x2, lo, hi,
                                     window, [&](int q, const unsigned char* values) {
                                         std::memcpy(results.data() + std::size_t(q - x1) * 16, values, 16);
                                     });
                unsigned char* out = outputRow(i);
                for (unsigned int b = 0; b < B; ++b) {
                    const unsigned char* from = results.data() + b * C;
                    unsigned char* to = out + b * intermediateRowBytes;
                    for (std::size_t x = 0; x < outputs; ++x)
                        std::memcpy(to + x * C, from + x * 16, C);
                }
            }
        }
    }
    for (; i < end; ++i) {
        const unsigned char* src = sourceRow(i);
        unsigned char* out = outputRow(i);
        SweepScalar<Acc, Real>([&](int p) { return src + std::size_t(p) * PB; }, C, x1, x2, lo, hi, window,
                               [&](int q, const unsigned char* values) {
                                   std::memcpy(out + std::size_t(q - x1) * C, values, C);
                               });
    }
}

template <typename Acc, typename Real>
void KvStackBlur::Impl::ColumnPass(unsigned char* destination, const unsigned char* copySource,
                                   unsigned char threadIndex, unsigned char threadCount) const
{
    unsigned int firstColumn = 0, columnCount = 0;
    GetRowsPerThread(unsigned(region.x2 - region.x1 + 1), threadIndex, threadCount, firstColumn, columnCount);
    if (columnCount == 0)
        return;
    const int C = channels.channelCount;
    const ColumnTarget target{destination, copySource, std::size_t(width) * channels.pixelBytes,
                              channels.pixelBytes, channels.firstChannel, C};
    const LineWindow<Real> window = Window<Real>();
    // Element offsets within a row of the intermediate (pixels x channels), in 64 bits.
    const std::int64_t begin = std::int64_t(firstColumn) * C;
    const std::int64_t end = std::int64_t(firstColumn + columnCount) * C;
    const int y1 = region.y1, y2 = region.y2, lo = region.sampleY1, hi = region.sampleY2;
    auto columnsAt = [&](std::int64_t e) {
        return [this, e](int y) {
            return intermediate->Data() + std::size_t(y - region.sampleY1) * intermediateRowBytes + std::size_t(e);
        };
    };
    auto writerAt = [&](std::int64_t e, int count) {
        const int firstPixel = region.x1 + int(e / C);
        return [&target, firstPixel, count](int q, const unsigned char* values) {
            target.WriteRow(q, firstPixel, values, count);
        };
    };

    if constexpr (std::is_same_v<Acc, std::int32_t>) {
        // Sweeps of a fixed width; the last one overlaps its neighbour rather than running a
        // narrower sweep (the overlap is written twice with the same bytes, by this worker alone).
        auto sweepAll = [&](auto fixed) {
            constexpr int N = decltype(fixed)::value;
            for (std::int64_t e = begin; e < end; e += N) {
                const std::int64_t at = std::min(e, end - N);
                SweepLanes<Real, N>(columnsAt(at), y1, y2, lo, hi, window, writerAt(at, N));
            }
        };
        const std::int64_t elements = end - begin;
        if (elements >= kSweep)
            return sweepAll(std::integral_constant<int, kSweep>{});
        if (elements >= kShortSweep)
            return sweepAll(std::integral_constant<int, kShortSweep>{});
        if (elements >= 16)
            return sweepAll(std::integral_constant<int, 16>{});
    }
    for (std::int64_t e = begin; e < end; e += kScalarLanes) {
        const int count = int(std::min<std::int64_t>(kScalarLanes, end - e));
        SweepScalar<Acc, Real>(columnsAt(e), count, y1, y2, lo, hi, window, writerAt(e, count));
    }
}

} // namespace kvn::image
