#include "KvImageEngine/Blurs/KvStackBlur.h"

#include "KvCommon/KvCheck.h"
#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvThreadRanges.h"
#include "KvImageEngine/Core/KvWorkerThreads.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>

namespace kvn::image {

namespace {

// Elements (pixels x channels) of one column sweep: the running sums of a sweep stay in the first
// level cache while the sweep walks the rows, and whole sweeps have a fixed length so that the
// compiler vectorises them.
constexpr int kSweep = 512;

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

// floor(sum / (r + 1)^2) for 0 <= sum <= 255 (r + 1)^2: the half added before the multiplication
// keeps the rounded product on the right side of every integer for all radii up to kMaxRadius.
template <typename Acc>
inline unsigned char Divide(Acc sum, double inverse)
{
    return static_cast<unsigned char>(static_cast<int>((static_cast<double>(sum) + 0.5) * inverse));
}

struct LineWindow
{
    int radius;
    double inverse;
};

// One row: outputs for first..last from samples clamped into lo..hi. src points at the row's first
// pixel plus the first blurred channel; out receives C packed bytes per output.
template <typename Acc, int C, int PB>
void BlurLine(const unsigned char* src, unsigned char* out, int first, int last, int lo, int hi,
              const LineWindow& window)
{
    const int r = window.radius;
    Acc sum[C] = {};
    Acc inSum[C] = {};
    Acc outSum[C] = {};
    ForEachFirstWindowSample(first, lo, hi, r,
                             [&](int j, std::int64_t triangle, std::int64_t outgoing, std::int64_t incoming) {
                                 const unsigned char* p = src + std::size_t(j) * PB;
                                 for (int c = 0; c < C; ++c) {
                                     sum[c] += static_cast<Acc>(triangle * p[c]);
                                     outSum[c] += static_cast<Acc>(outgoing * p[c]);
                                     inSum[c] += static_cast<Acc>(incoming * p[c]);
                                 }
                             });
    for (int q = first;; ++q) {
        for (int c = 0; c < C; ++c)
            out[c] = Divide(sum[c], window.inverse);
        out += C;
        if (q == last)
            break;
        const unsigned char* pIn = src + std::size_t(ClampInt(std::int64_t(q) + r + 1, lo, hi)) * PB;
        const unsigned char* pOut = src + std::size_t(ClampInt(std::int64_t(q) - r, lo, hi)) * PB;
        const unsigned char* pMid = src + std::size_t(ClampInt(std::int64_t(q) + 1, lo, hi)) * PB;
        for (int c = 0; c < C; ++c) {
            const Acc vIn = pIn[c], vOut = pOut[c], vMid = pMid[c];
            sum[c] += inSum[c] + vIn - outSum[c];
            outSum[c] += vMid - vOut;
            inSum[c] += vIn - vMid;
        }
    }
}

// Where a column sweep writes: the destination, its layout, and the optional source of the bytes
// that are not blurred.
struct ColumnTarget
{
    unsigned char* destination;
    const unsigned char* copySource;
    std::size_t rowBytes;
    int pixelBytes;
    int firstChannel;
    int channelCount;
};

inline void WriteSweepRow(const ColumnTarget& target, int row, int firstPixel, const unsigned char* values,
                          int count)
{
    unsigned char* dst = target.destination + std::size_t(row) * target.rowBytes
                         + std::size_t(firstPixel) * target.pixelBytes;
    const int pixels = count / target.channelCount;
    if (target.copySource) {
        const unsigned char* from = target.copySource + (dst - target.destination);
        std::memcpy(dst, from, std::size_t(pixels) * target.pixelBytes);
    }
    if (target.pixelBytes == target.channelCount) {
        std::memcpy(dst, values, std::size_t(count));
        return;
    }
    dst += target.firstChannel;
    const int pb = target.pixelBytes;
    switch (target.channelCount) {
    case 1:
        for (int i = 0; i < pixels; ++i)
            dst[std::size_t(i) * pb] = values[i];
        break;
    case 2:
        for (int i = 0; i < pixels; ++i) {
            dst[std::size_t(i) * pb] = values[2 * i];
            dst[std::size_t(i) * pb + 1] = values[2 * i + 1];
        }
        break;
    default:
        for (int i = 0; i < pixels; ++i)
            for (int c = 0; c < target.channelCount; ++c)
                dst[std::size_t(i) * pb + c] = values[i * target.channelCount + c];
        break;
    }
}

// One sweep down `count` adjacent elements of the intermediate rows (N != 0: count == N, known to
// the compiler). Rows of the intermediate are numbered from the first sampled row.
template <typename Acc, int N>
void BlurColumnSweep(const unsigned char* intermediate, std::size_t intermediateRowBytes, int sampleRowBase,
                     int elementBegin, int runtimeCount, int first, int last, int lo, int hi,
                     const LineWindow& window, const ColumnTarget& target, int firstPixel)
{
    const int count = N ? N : runtimeCount;
    const int r = window.radius;
    const double inverse = window.inverse;
    Acc sum[kSweep];
    Acc inSum[kSweep];
    Acc outSum[kSweep];
    unsigned char values[kSweep];
    for (int e = 0; e < count; ++e) {
        sum[e] = 0;
        inSum[e] = 0;
        outSum[e] = 0;
    }
    auto rowAt = [&](int y) {
        return intermediate + std::size_t(y - sampleRowBase) * intermediateRowBytes + elementBegin;
    };
    ForEachFirstWindowSample(first, lo, hi, r,
                             [&](int j, std::int64_t triangle, std::int64_t outgoing, std::int64_t incoming) {
                                 const unsigned char* __restrict p = rowAt(j);
                                 if constexpr (sizeof(Acc) == 4) {
                                     // Small radii only take this path, where the weights fit.
                                     const Acc t = Acc(triangle), o = Acc(outgoing), i = Acc(incoming);
                                     for (int e = 0; e < count; ++e) {
                                         sum[e] += t * p[e];
                                         outSum[e] += o * p[e];
                                         inSum[e] += i * p[e];
                                     }
                                 } else {
                                     for (int e = 0; e < count; ++e) {
                                         sum[e] += static_cast<Acc>(triangle * p[e]);
                                         outSum[e] += static_cast<Acc>(outgoing * p[e]);
                                         inSum[e] += static_cast<Acc>(incoming * p[e]);
                                     }
                                 }
                             });
    for (int q = first;; ++q) {
        for (int e = 0; e < count; ++e)
            values[e] = Divide(sum[e], inverse);
        WriteSweepRow(target, q, firstPixel, values, count);
        if (q == last)
            break;
        const unsigned char* __restrict pIn = rowAt(ClampInt(std::int64_t(q) + r + 1, lo, hi));
        const unsigned char* __restrict pOut = rowAt(ClampInt(std::int64_t(q) - r, lo, hi));
        const unsigned char* __restrict pMid = rowAt(ClampInt(std::int64_t(q) + 1, lo, hi));
        for (int e = 0; e < count; ++e) {
            const Acc vIn = pIn[e], vOut = pOut[e], vMid = pMid[e];
            sum[e] += inSum[e] + vIn - outSum[e];
            outSum[e] += vMid - vOut;
            inSum[e] += vIn - vMid;
        }
    }
}

// Sums reach 255 (r + 1)^2 plus one line of samples; below this radius they fit in 32 bits.
constexpr unsigned int kLargestInt32Radius = 2800;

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
    std::unique_ptr<unsigned char[]> intermediate;
    std::size_t intermediateRowBytes = 0;

    LineWindow Window() const
    {
        const double weights = (double(radius) + 1.0) * (double(radius) + 1.0);
        return LineWindow{int(radius), 1.0 / weights};
    }

    template <typename Acc>
    void RowPass(const unsigned char* source, unsigned char threadIndex, unsigned char threadCount) const;
    template <typename Acc>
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
    d->intermediate.reset(new unsigned char[d->intermediateRowBytes * rows]);

    const bool exactInInt32 = d->radius <= kLargestInt32Radius;
    const int status = RunWorkerThreads(workerCount, [&](unsigned char index, unsigned char count) {
        if (exactInInt32)
            d->RowPass<std::int32_t>(source, index, count);
        else
            d->RowPass<double>(source, index, count);
    });
    if (status == kvn::KvOutOfMemory)
        throw std::bad_alloc();
    if (status != kvn::KvSuccess)
        throw std::runtime_error("Stack blur row pass failed");
    d->ready = true;
}

void KvStackBlur::BlurColumns(unsigned char* destination, unsigned char threadIndex, unsigned char threadCount,
                              const unsigned char* copySource) const
{
    if (!d->ready)
        return;
    if (copySource == destination)
        copySource = nullptr;
    if (d->radius <= kLargestInt32Radius)
        d->ColumnPass<std::int32_t>(destination, copySource, threadIndex, threadCount);
    else
        d->ColumnPass<double>(destination, copySource, threadIndex, threadCount);
}

void KvStackBlur::Blur(const unsigned char* source, unsigned char* destination, unsigned int width,
                       unsigned int height, unsigned int radius, Channels channels, const Region& region,
                       unsigned char workerCount)
{
    KvStackBlur blur(radius, channels);
    blur.BlurRows(source, width, height, region, workerCount);
    const int status = RunWorkerThreads(workerCount, [&](unsigned char index, unsigned char count) {
        blur.BlurColumns(destination, index, count);
    });
    if (status == kvn::KvOutOfMemory)
        throw std::bad_alloc();
    if (status != kvn::KvSuccess)
        throw std::runtime_error("Stack blur column pass failed");
}

template <typename Acc>
void KvStackBlur::Impl::RowPass(const unsigned char* source, unsigned char threadIndex,
                                unsigned char threadCount) const
{
    const unsigned int sampledRows = unsigned(region.sampleY2 - region.sampleY1 + 1);
    unsigned int firstRow = 0, rowCount = 0;
    GetRowsPerThread(sampledRows, threadIndex, threadCount, firstRow, rowCount);
    const LineWindow window = Window();
    const std::size_t rowBytes = std::size_t(width) * channels.pixelBytes;
    for (unsigned int i = firstRow; i < firstRow + rowCount; ++i) {
        const int y = region.sampleY1 + int(i);
        const unsigned char* src = source + std::size_t(y) * rowBytes + channels.firstChannel;
        unsigned char* out = intermediate.get() + std::size_t(i) * intermediateRowBytes;
        const int x1 = region.x1, x2 = region.x2, lo = region.sampleX1, hi = region.sampleX2;
        switch (channels.channelCount * 8 + channels.pixelBytes) {
        case 4 * 8 + 4:
            BlurLine<Acc, 4, 4>(src, out, x1, x2, lo, hi, window);
            break;
        case 2 * 8 + 4:
            BlurLine<Acc, 2, 4>(src, out, x1, x2, lo, hi, window);
            break;
        case 1 * 8 + 4:
            BlurLine<Acc, 1, 4>(src, out, x1, x2, lo, hi, window);
            break;
        default:
            BlurLine<Acc, 1, 1>(src, out, x1, x2, lo, hi, window);
            break;
        }
    }
}

template <typename Acc>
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
    const LineWindow window = Window();
    const int begin = int(firstColumn) * C;
    const int end = int(firstColumn + columnCount) * C;
    for (int e = begin; e < end; e += kSweep) {
        const int count = std::min(kSweep, end - e);
        const int firstPixel = region.x1 + e / C;
        if (count == kSweep)
            BlurColumnSweep<Acc, kSweep>(intermediate.get(), intermediateRowBytes, region.sampleY1, e, count,
                                         region.y1, region.y2, region.sampleY1, region.sampleY2, window, target,
                                         firstPixel);
        else
            BlurColumnSweep<Acc, 0>(intermediate.get(), intermediateRowBytes, region.sampleY1, e, count,
                                    region.y1, region.y2, region.sampleY1, region.sampleY2, window, target,
                                    firstPixel);
    }
}

} // namespace kvn::image
