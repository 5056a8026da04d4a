/*
 * Blurs only the colour of 8-bit images and keeps their luma and alpha. Setup converts the blue,
 * green, red and alpha bytes of each pixel into a working buffer of V, U, Y and alpha. It then
 * blurs bytes V and U by a box mean (along rows, columns or both) or by a stack blur. Render
 * converts each worker's share of that buffer back into the destination. Conversion uses
 * double-precision tables, or a four-pixel vector path whose float factors are checked to truncate
 * identically. The box column pass reads a separate two-byte plane, so the working buffer can be
 * rewritten while it is read.
 */
#include "KvImageEngine/Blurs/YUVBlurRenderer.h"

#include "KvImageEngine/Blurs/KvBlurLanes.h"
#include "KvImageEngine/Blurs/KvStackBlur.h"
#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImageKeyer.h"
#include "KvImageEngine/Core/KvImageProcessor.h"
#include "KvImageEngine/Core/KvThreadRanges.h"
#include "KvImageEngine/Core/KvWorkerThreads.h"
#include "KvImageEngine/Core/PixelBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace kvn::image {

namespace {

using namespace blurlanes;

// Bytes of the working buffer: V (red difference), U (blue difference), Y (luma), alpha. The two
// differences are addressed by byte position, so nothing depends on the processor's byte order.
constexpr int kV = 0;
constexpr int kU = 1;
constexpr int kY = 2;
constexpr int kAlpha = 3;

inline unsigned char ClampToByte(int value)
{
    return static_cast<unsigned char>(value < 0 ? 0 : (value > 255 ? 255 : value));
}

// Every product of both conversions, truncated toward zero, computed once for the program.
struct YUVTables
{
    // Each entry is int(v × factor). For white, lumaOfRed[255] = int(76.245) = 76,
    // lumaOfGreen[255] = 149 and lumaOfBlue[255] = 29, so luma tops out at 254 and always fits a
    // byte.
    int lumaOfRed[256];
    int lumaOfGreen[256];
    int lumaOfBlue[256];
    // Indexed by the difference plus 255.
    unsigned char vOfRedMinusLuma[511];
    unsigned char uOfBlueMinusLuma[511];
    // Indexed by the stored byte; the byte is centred by subtracting 128 below. For example, u =
    // 255 gives c = 127 and blueOfU = int(224.79) = 224.
    int blueOfU[256];
    int greenOfU[256];
    int greenOfV[256];
    int redOfV[256];

    YUVTables()
    {
        for (int v = 0; v < 256; ++v) {
            lumaOfRed[v] = int(v * 0.299);
            lumaOfGreen[v] = int(v * 0.587);
            lumaOfBlue[v] = int(v * 0.114);
            const int c = v - 128;
            blueOfU[v] = int(c * 1.77);
            greenOfU[v] = int(c * 0.344);
            greenOfV[v] = int(c * 0.714);
            redOfV[v] = int(c * 1.403);
        }
        // Only differences that a pixel can produce are ever read; they all give bytes.
        for (int difference = -255; difference <= 255; ++difference) {
            // Pure red (255, 0, 0) has luma 76, so its difference is 179 and int(127.627) + 128 =
            // 255. Pure cyan has luma 178, so its difference is −178 and int(−126.9) + 128 = 2.
            vOfRedMinusLuma[difference + 255] = ClampToByte(int(difference * 0.713) + 128);
            uOfBlueMinusLuma[difference + 255] = ClampToByte(int(difference * 0.565) + 128);
        }
    }
};

// A function-local static is built on the first call only, and the language serialises concurrent
// first calls.
const YUVTables& ConversionTables()
{
    static const YUVTables tables;
    return tables;
}

// Turns the worker status into exceptions: KvOutOfMemory becomes std::bad_alloc, and any other
// non-success status becomes std::runtime_error.
void RunOrThrow(unsigned char workers, const std::function<void(unsigned char, unsigned char)>& work)
{
    const int status = RunWorkerThreads(workers, work);
    if (status == kvn::KvOutOfMemory)
        throw std::bad_alloc();
    if (status != kvn::KvSuccess)
        throw std::runtime_error("YUV blur worker failed");
}

void ConvertToYUVByTables(const unsigned char* pixels, unsigned char* yuv, std::size_t bytes)
{
    const YUVTables& t = ConversionTables();
    // bytes is taken as a whole number of 4-byte pixels.
    for (std::size_t i = 0; i < bytes; i += 4) {
        const int blue = pixels[i], green = pixels[i + 1], red = pixels[i + 2], alpha = pixels[i + 3];
        // The three truncated products sum to at most 254, so the cast of luma to a byte below
        // loses nothing.
        const int luma = t.lumaOfRed[red] + t.lumaOfGreen[green] + t.lumaOfBlue[blue];
        yuv[i + kV] = t.vOfRedMinusLuma[red - luma + 255];
        yuv[i + kU] = t.uOfBlueMinusLuma[blue - luma + 255];
        yuv[i + kY] = static_cast<unsigned char>(luma);
        yuv[i + kAlpha] = static_cast<unsigned char>(alpha);
    }
}

void ConvertFromYUVByTables(const unsigned char* yuv, unsigned char* pixels, std::size_t bytes)
{
    const YUVTables& t = ConversionTables();
    for (std::size_t i = 0; i < bytes; i += 4) {
        const int v = yuv[i + kV], u = yuv[i + kU], luma = yuv[i + kY], alpha = yuv[i + kAlpha];
        // The centred products can push a sum below 0 or above 255, hence the clamps. A grey pixel
        // with Y 254, U 128 and V 128 has every product 0, so it returns as (254, 254, 254).
        pixels[i] = ClampToByte(luma + t.blueOfU[u]);
        pixels[i + 1] = ClampToByte(luma - t.greenOfU[u] - t.greenOfV[v]);
        pixels[i + 2] = ClampToByte(luma + t.redOfV[v]);
        pixels[i + 3] = static_cast<unsigned char>(alpha);
    }
}

// Four pixels at a time: each product of the conversions is a single-precision product truncated
// toward zero. Every factor is the float that gives, for every integer the product can see, the
// same truncation as the double-precision product of the tables; the factors are found and checked
// over those whole (small) ranges once, and the tables are used where no such float exists or the
// bytes of a pixel do not map to its lanes in little-endian order.
typedef std::uint32_t PixelLanes __attribute__((vector_size(16)));

// Holds one float per product of the conversions. Usable is false on a big-endian processor, or if
// any product has no float that matches the tables, and the conversions then fall back to the
// tables.
class YUVFactors
{
public:
    enum Product { LumaOfRed, LumaOfGreen, LumaOfBlue, VOfDifference, UOfDifference, BlueOfU, GreenOfU, GreenOfV,
                   RedOfV, ProductCount };

    YUVFactors()
    {
        // Each product's double factor, with the full range of integers its argument can take.
        // Luma takes bytes, V and U take pixel differences, and the inverse conversion takes
        // centred bytes.
        const struct
        {
            double factor;
            int low, high;
        } products[ProductCount] = {{0.299, 0, 255},   {0.587, 0, 255},   {0.114, 0, 255},
                                    {0.713, -255, 255}, {0.565, -255, 255}, {1.77, -128, 127},
                                    {0.344, -128, 127}, {0.714, -128, 127}, {1.403, -128, 127}};
        // The lane extraction takes byte 0 of a pixel as the low byte of its 32-bit lane, which
        // holds only in little-endian order.
        m_usable = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
        // The loop stops at the first product without a factor, leaving m_usable false.
        for (int p = 0; p < ProductCount && m_usable; ++p)
            m_usable = FindFactor(products[p].factor, products[p].low, products[p].high, m_factors[p]);
    }

    bool Usable() const { return m_usable; }
    float operator[](Product p) const { return m_factors[p]; }

private:
    // Checks every integer of the range, at most 511 values, against the double product's
    // truncation.
    static bool Matches(float candidate, double factor, int low, int high)
    {
        for (int x = low; x <= high; ++x)
            if (int(float(x) * candidate) != int(x * factor))
                return false;
        return true;
    }

    // Starts from the float nearest the double and widens outward one float step per round, toward
    // 0 and toward 2, for up to 64 rounds. The downward candidate is tried first in each round,
    // and the first match wins.
    static bool FindFactor(double factor, int low, int high, float& found)
    {
        float up = float(factor), down = float(factor);
        for (int step = 0; step < 64; ++step) {
            for (float candidate : {down, up}) {
                if (Matches(candidate, factor, low, high)) {
                    found = candidate;
                    return true;
                }
            }
            down = std::nextafter(down, 0.0f);
            up = std::nextafter(up, 2.0f);
        }
        return false;
    }

    float m_factors[ProductCount] = {};
    bool m_usable = false;
};

const YUVFactors& ConversionFactors()
{
    static const YUVFactors factors;
    return factors;
}

// Converts to float, multiplies and converts back. The conversion back truncates toward zero as
// int(double) does, and inputs of magnitude up to 255 are exact in float.
inline IntLanes TruncatedProduct(IntLanes x, float factor)
{
    return __builtin_convertvector(__builtin_convertvector(x, FloatLanes) * factor, IntLanes);
}

// A lanewise select: negative lanes become 0, and lanes above 255 become 255.
inline IntLanes ClampLanesToByte(IntLanes x)
{
    x = x < 0 ? IntLanes{} : x;
    return x > 255 ? IntLanes{} + 255 : x;
}

void ConvertToYUV(const unsigned char* pixels, unsigned char* yuv, std::size_t bytes)
{
    const YUVFactors& f = ConversionFactors();
    if (!f.Usable())
        return ConvertToYUVByTables(pixels, yuv, bytes);
    std::size_t i = 0;
    // Whole groups of four pixels (16 bytes) go through the vector path; the last zero to three
    // pixels go through the tables at the end.
    for (; i + 16 <= bytes; i += 16) {
        PixelLanes px;
        std::memcpy(&px, pixels + i, sizeof px);
        // With little-endian lanes, blue sits in bits 0–7, green in bits 8–15, red in bits 16–23
        // and alpha in bits 24–31.
        const IntLanes blue = IntLanes(px & 0xFF), green = IntLanes((px >> 8) & 0xFF),
                       red = IntLanes((px >> 16) & 0xFF);
        const IntLanes luma = TruncatedProduct(red, f[YUVFactors::LumaOfRed])
                              + TruncatedProduct(green, f[YUVFactors::LumaOfGreen])
                              + TruncatedProduct(blue, f[YUVFactors::LumaOfBlue]);
        const IntLanes v = TruncatedProduct(red - luma, f[YUVFactors::VOfDifference]) + 128;
        const IntLanes u = TruncatedProduct(blue - luma, f[YUVFactors::UOfDifference]) + 128;
        // Luma is at most 254, so it is shifted in without clamping. The unsigned shift by 24
        // leaves only alpha.
        const PixelLanes out = (PixelLanes(ClampLanesToByte(v)) << (8 * kV))
                               | (PixelLanes(ClampLanesToByte(u)) << (8 * kU)) | (PixelLanes(luma) << (8 * kY))
                               | ((px >> 24) << (8 * kAlpha));
        std::memcpy(yuv + i, &out, sizeof out);
    }
    ConvertToYUVByTables(pixels + i, yuv + i, bytes - i);
}

void ConvertFromYUV(const unsigned char* yuv, unsigned char* pixels, std::size_t bytes)
{
    const YUVFactors& f = ConversionFactors();
    if (!f.Usable())
        return ConvertFromYUVByTables(yuv, pixels, bytes);
    std::size_t i = 0;
    for (; i + 16 <= bytes; i += 16) {
        PixelLanes px;
        std::memcpy(&px, yuv + i, sizeof px);
        // Subtracting 128 centres V and U exactly as c = v − 128 does for the tables.
        const IntLanes v = IntLanes((px >> (8 * kV)) & 0xFF) - 128, u = IntLanes((px >> (8 * kU)) & 0xFF) - 128,
                       luma = IntLanes((px >> (8 * kY)) & 0xFF);
        const IntLanes blue = luma + TruncatedProduct(u, f[YUVFactors::BlueOfU]);
        const IntLanes green = luma - TruncatedProduct(u, f[YUVFactors::GreenOfU])
                               - TruncatedProduct(v, f[YUVFactors::GreenOfV]);
        const IntLanes red = luma + TruncatedProduct(v, f[YUVFactors::RedOfV]);
        const PixelLanes out = PixelLanes(ClampLanesToByte(blue)) | (PixelLanes(ClampLanesToByte(green)) << 8)
                               | (PixelLanes(ClampLanesToByte(red)) << 16) | ((px >> (8 * kAlpha)) << 24);
        std::memcpy(pixels + i, &out, sizeof out);
    }
    ConvertFromYUVByTables(yuv + i, pixels + i, bytes - i);
}

// The box mean divides by the number of window positions inside the line, 1 .. 2r + 1, with the
// exact reciprocal division of the blur lanes; single precision while every count allows it.
template <typename Real>
class BoxDivider
{
public:
    // Entry count holds 1 / count and entry 0 stays unused. largestCount must be at least every
    // count InverseAt can ask for, which is min(2r + 1, last + 1).
    BoxDivider(int radius, std::size_t largestCount) : m_radius(radius)
    {
        m_inverse.resize(largestCount + 1, Real(0));
        for (std::size_t count = 1; count <= largestCount; ++count)
            m_inverse[count] = static_cast<Real>(1.0 / double(count));
    }

    // 1 / (number of window positions of q inside 0..last).
    Real InverseAt(int q, int last) const
    {
        // Counts the window's positions clipped to 0..last. For radius 2 and last 9: q = 0 gives 2
        // − 0 + 1 = 3, q = 5 gives 7 − 3 + 1 = 5, and q = 9 gives 9 − 7 + 1 = 3.
        return m_inverse[std::size_t(std::min(q + m_radius, last) - std::max(q - m_radius, 0) + 1)];
    }

    int Radius() const { return m_radius; }

private:
    int m_radius;
    std::vector<Real> m_inverse;
};

// The box window over positions 0..last of N lanes side by side (the N bytes at at(p)); write(q,
// values) receives the N means of output q. The window sum gains the sample entering at q + r + 1
// and loses the one leaving at q - r, only while those lie on the line.
template <typename Real, int N, class At, class Write>
void BoxSweepLanes(const At& at, int last, const BoxDivider<Real>& divider, const Write& write)
{
    // Each group of 16 bytes widens into four IntLanes of four ints, so sum has N / 4 vectors.
    static_assert(N % 16 == 0, "whole vectors only");
    const int r = divider.Radius();
    IntLanes sum[N / 4] = {};
    auto addRow = [&](int p, bool subtract) {
        const unsigned char* row = at(p);
#pragma GCC unroll 4
        for (int k = 0; k < N / 16; ++k) {
            IntLanes v[4];
            Widen16(row + 16 * k, v);
#pragma GCC unroll 4
            for (int m = 0; m < 4; ++m)
                sum[4 * k + m] += subtract ? -v[m] : v[m];
        }
    };
    // These positions form the window of q = 0, that is 0 to min(r, last).
    for (int p = 0; p <= std::min(r, last); ++p)
        addRow(p, false);
    // The means buffer is reused for every output, so write must copy the values out before the
    // next q.
    alignas(16) unsigned char values[N];
    for (int q = 0; q <= last; ++q) {
        const Real inverse = divider.InverseAt(q, last);
#pragma GCC unroll 4
        for (int k = 0; k < N / 16; ++k) {
            IntLanes means[4];
#pragma GCC unroll 4
            for (int m = 0; m < 4; ++m)
                means[m] = DivideLanes(sum[4 * k + m], inverse);
            Narrow16(means, values + 16 * k);
        }
        write(q, values);
        // After output q, adding q + r + 1 and removing q − r leaves exactly the window of q + 1.
        if (q + r + 1 <= last)
            addRow(q + r + 1, false);
        if (q - r >= 0)
            addRow(q - r, true);
    }
}

// The same window lane by lane, for fewer than kBoxLanes lanes.
constexpr int kBoxLanes = 64;

template <typename Real, class At, class Write>
void BoxSweepScalar(const At& at, int count, int last, const BoxDivider<Real>& divider, const Write& write)
{
    const int r = divider.Radius();
    // The callers pass count of at most kBoxLanes, the size of this sum array.
    std::int32_t sum[kBoxLanes] = {};
    for (int p = 0; p <= std::min(r, last); ++p)
        for (int e = 0; e < count; ++e)
            sum[e] += at(p)[e];
    unsigned char values[kBoxLanes];
    for (int q = 0; q <= last; ++q) {
        const Real inverse = divider.InverseAt(q, last);
        for (int e = 0; e < count; ++e)
            values[e] = Divide(sum[e], inverse);
        write(q, values);
        if (q + r + 1 <= last)
            for (int e = 0; e < count; ++e)
                sum[e] += at(q + r + 1)[e];
        if (q - r >= 0)
            for (int e = 0; e < count; ++e)
                sum[e] -= at(q - r)[e];
    }
}

// Box mean of bytes V and U along each of this worker's rows of the working buffer, written into
// `out` (pixels of outPixelBytes bytes, V and U first). Eight rows at a time are first copied into
// a tile of 16 bytes per position (their V and U side by side), so out may be the working buffer.
template <typename Real>
void BoxBlurRows(const unsigned char* yuv, unsigned int width, unsigned int height, const BoxDivider<Real>& divider,
                 unsigned char* out, int outPixelBytes, unsigned char threadIndex, unsigned char threadCount)
{
    unsigned int firstRow = 0, rowCount = 0;
    // Each worker takes a contiguous run of rows from GetRowsPerThread.
    GetRowsPerThread(height, threadIndex, threadCount, firstRow, rowCount);
    const int last = int(width) - 1;
    const std::size_t rowBytes = std::size_t(width) * 4, outRowBytes = std::size_t(width) * outPixelBytes;
    constexpr unsigned int B = 8;
    unsigned int y = firstRow;
    const unsigned int end = firstRow + rowCount;
    // Eight rows at a time fill one 16-byte vector per position, so one sweep blurs them all. The
    // remaining rows, or every row when a worker has fewer than eight, take the two-byte scalar
    // path below.
    if (rowCount >= B) {
        std::vector<unsigned char> tile(std::size_t(width) * 16);
        for (; y + B <= end; y += B) {
            const unsigned char* rows = yuv + std::size_t(y) * rowBytes;
            for (unsigned int b = 0; b < B; ++b)
                for (std::size_t x = 0; x < width; ++x)
                    std::memcpy(tile.data() + x * 16 + 2 * b, rows + b * rowBytes + 4 * x + kV, 2);
            unsigned char* o = out + std::size_t(y) * outRowBytes;
            BoxSweepLanes<Real, 16>([&](int p) { return tile.data() + std::size_t(p) * 16; }, last, divider,
                                    [&](int q, const unsigned char* values) {
                                        // The 16 means are scattered back, two bytes to each of
                                        // the eight rows.
                                        for (unsigned int b = 0; b < B; ++b)
                                            std::memcpy(o + b * outRowBytes + std::size_t(q) * outPixelBytes,
                                                        values + 2 * b, 2);
                                    });
        }
    }
    std::vector<unsigned char> copy(2 * std::size_t(width));
    for (; y < end; ++y) {
        const unsigned char* row = yuv + std::size_t(y) * rowBytes;
        // The copy holds the row's inputs, so writing V and U in place cannot feed blurred values
        // into later window positions.
        for (std::size_t x = 0; x < width; ++x)
            std::memcpy(copy.data() + 2 * x, row + 4 * x + kV, 2);
        unsigned char* o = out + std::size_t(y) * outRowBytes;
        BoxSweepScalar<Real>([&](int p) { return copy.data() + 2 * std::size_t(p); }, 2, last, divider,
                             [&](int q, const unsigned char* values) {
                                 std::memcpy(o + std::size_t(q) * outPixelBytes, values, 2);
                             });
    }
}

// Box mean down this worker's columns of the two-byte plane, into bytes V and U of the working
// buffer, in sweeps of kBoxLanes elements that walk the rows.
template <typename Real>
void BoxBlurColumns(const unsigned char* plane, unsigned int width, unsigned int height,
                    const BoxDivider<Real>& divider, unsigned char* yuv, unsigned char threadIndex,
                    unsigned char threadCount)
{
    unsigned int firstColumn = 0, columnCount = 0;
    // Columns are split among workers the same way rows are.
    GetRowsPerThread(width, threadIndex, threadCount, firstColumn, columnCount);
    // Element offsets (pixels x 2) in 64 bits.
    const std::int64_t begin = std::int64_t(firstColumn) * 2, end = std::int64_t(firstColumn + columnCount) * 2;
    const int last = int(height) - 1;
    const std::size_t planeRowBytes = std::size_t(width) * 2, yuvRowBytes = std::size_t(width) * 4;
    // Plane rows hold two bytes per pixel with no gap, so N adjacent elements are N / 2 adjacent
    // columns.
    auto columnsAt = [&](std::int64_t e) {
        return [=](int y) { return plane + std::size_t(y) * planeRowBytes + std::size_t(e); };
    };
    auto writerAt = [&](std::int64_t e, int count) {
        return [=](int q, const unsigned char* values) {
            // Element offsets are always even here, so e / 2 is an exact pixel index.
            unsigned char* o = yuv + std::size_t(q) * yuvRowBytes + std::size_t(e / 2) * 4 + kV;
            for (int i = 0; i < count / 2; ++i)
                std::memcpy(o + 4 * i, values + 2 * i, 2);
        };
    };
    auto sweepAll = [&](auto fixed) {
        constexpr int N = decltype(fixed)::value;
        // The last sweep overlaps its neighbour instead of being narrower; it writes the same bytes.
        for (std::int64_t e = begin; e < end; e += N) {
            // Example: 40 columns give 80 elements and N = 64. The sweeps start at begin and at
            // end − 64 = begin + 16, so elements 16 to 63 are computed twice from the same
            // unchanged plane.
            const std::int64_t at = std::min(e, end - N);
            BoxSweepLanes<Real, N>(columnsAt(at), last, divider, writerAt(at, N));
        }
    };
    // Sweeps use 64 elements when there are that many, 16 elements for 16 to 63, and the scalar
    // path for fewer.
    if (end - begin >= kBoxLanes)
        sweepAll(std::integral_constant<int, kBoxLanes>{});
    else if (end - begin >= 16)
        sweepAll(std::integral_constant<int, 16>{});
    else if (end > begin)
        BoxSweepScalar<Real>(columnsAt(begin), int(end - begin), last, divider, writerAt(begin, int(end - begin)));
}

// Bytes V and U of this worker's rows into the two-byte plane.
void CopyDifferences(const unsigned char* yuv, unsigned int width, unsigned int height, unsigned char* plane,
                     unsigned char threadIndex, unsigned char threadCount)
{
    unsigned int firstRow = 0, rowCount = 0;
    GetRowsPerThread(height, threadIndex, threadCount, firstRow, rowCount);
    // Used when only columns are blurred, so the plane holds the unblurred V and U.
    const std::size_t begin = std::size_t(firstRow) * width, end = begin + std::size_t(rowCount) * width;
    for (std::size_t i = begin; i < end; ++i) {
        plane[2 * i] = yuv[4 * i + kV];
        plane[2 * i + 1] = yuv[4 * i + kU];
    }
}

} // namespace

// Keeps the converted working buffer between Setup and the workers' Render calls. A width and
// height of 0 with no buffer mean there is nothing to write.
class YUVBlurRenderer::Impl
{
public:
    unsigned int width = 0;
    unsigned int height = 0;
    std::unique_ptr<PixelBuffer> yuv;

    void BlurBoxes(int radius, bool alongRows, bool alongColumns, unsigned char workers);
    template <typename Real>
    void BlurBoxes(const BoxDivider<Real>& divider, bool alongRows, bool alongColumns, unsigned char workers);
    void BlurStack(unsigned int radius, unsigned char workers);
};

void YUVBlurRenderer::Impl::BlurBoxes(int radius, bool alongRows, bool alongColumns, unsigned char workers)
{
    // This bounds both directions at once. For example, radius 10 on a 640 × 480 image gives
    // min(21, 640) = 21.
    const std::size_t largestCount =
        std::min<std::size_t>(2 * std::size_t(radius) + 1, std::max<std::size_t>(width, height));
    // Float reciprocals are used while every count stays within kLargestFloatDivisor; above that,
    // double is used.
    if (largestCount <= std::size_t(kLargestFloatDivisor))
        BlurBoxes(BoxDivider<float>(radius, largestCount), alongRows, alongColumns, workers);
    else
        BlurBoxes(BoxDivider<double>(radius, largestCount), alongRows, alongColumns, workers);
}

template <typename Real>
void YUVBlurRenderer::Impl::BlurBoxes(const BoxDivider<Real>& divider, bool alongRows, bool alongColumns,
                                      unsigned char workers)
{
    // Rows only: the means go straight back into bytes V and U of the working buffer, a pixel
    // stride of 4 apart.
    if (!alongColumns) {
        RunOrThrow(workers, [&](unsigned char index, unsigned char count) {
            BoxBlurRows(yuv->Data(), width, height, divider, yuv->Data(), 4, index, count);
        });
        return;
    }
    // The column pass reads the differences from a plane of their own while it rewrites the
    // working buffer.
    const PixelBuffer plane(std::size_t(width) * height * 2);
    // The column pass reads every row of its columns, and other workers fill those rows here, so
    // filling the plane gets a run of its own.
    RunOrThrow(workers, [&](unsigned char index, unsigned char count) {
        if (alongRows)
            BoxBlurRows(yuv->Data(), width, height, divider, plane.Data(), 2, index, count);
        else
            CopyDifferences(yuv->Data(), width, height, plane.Data(), index, count);
    });
    RunOrThrow(workers, [&](unsigned char index, unsigned char count) {
        BoxBlurColumns(plane.Data(), width, height, divider, yuv->Data(), index, count);
    });
}

void YUVBlurRenderer::Impl::BlurStack(unsigned int radius, unsigned char workers)
{
    // Bytes 0 and 1 (V and U) of each 4-byte pixel are blurred, and BlurColumns writes them back
    // into the working buffer it read.
    KvStackBlur blur(radius, KvStackBlur::Channels{4, kV, 2});
    blur.BlurRows(yuv->Data(), width, height, KvStackBlur::Region::WholeImage(width, height), workers);
    RunOrThrow(workers, [&](unsigned char index, unsigned char count) { blur.BlurColumns(yuv->Data(), index, count); });
}

YUVBlurRenderer::YUVBlurRenderer(unsigned int radius, KvYUVBlurType type)
    : m_radius(radius), m_type(type), d(std::make_unique<Impl>())
{
}

YUVBlurRenderer::~YUVBlurRenderer() = default;

int YUVBlurRenderer::Type() const
{
    return 1;
}

void YUVBlurRenderer::Setup(KvAbstractImage* input)
{
    // Clearing first makes a Setup that returns early leave Render8 with nothing to convert.
    d->yuv.reset();
    d->width = d->height = 0;
    if (input->BitsPerChannel() != KvBitsPerChannel8 || input->Width() == 0 || input->Height() == 0)
        return;
    const KvImage8& image = AsImage8(*input);
    const unsigned int width = image.Width(), height = image.Height();
    auto yuv = std::make_unique<PixelBuffer>(std::size_t(width) * height * 4);
    const unsigned char workers = WorkerThreadCount();
    // Each worker converts its own byte range from GetBufferSizePerThread into the same offsets of
    // the working buffer.
    RunOrThrow(workers, [&](unsigned char index, unsigned char count) {
        unsigned long offset = 0, bytes = 0;
        GetBufferSizePerThread(width, height, index, count, offset, bytes);
        ConvertToYUV(image.Buffer() + offset, yuv->Data() + offset, bytes);
    });
    // The buffer is stored only after every worker has converted its share.
    d->yuv = std::move(yuv);
    d->width = width;
    d->height = height;

    // A window wider than the image adds nothing to a box mean, and the stack blur limits its
    // radius the same way.
    const unsigned int radius = KvStackBlur::ClampRadius(m_radius, width, height);
    // An unlisted type leaves the buffer unblurred, so Render writes the converted image straight
    // back.
    switch (m_type) {
    case KvYUVBlurHorizontalBox:
        d->BlurBoxes(int(radius), true, false, workers);
        break;
    case KvYUVBlurVerticalBox:
        d->BlurBoxes(int(radius), false, true, workers);
        break;
    case KvYUVBlurBox:
        d->BlurBoxes(int(radius), true, true, workers);
        break;
    case KvYUVBlurStack:
        d->BlurStack(radius, workers);
        break;
    default:
        break;
    }
}

void YUVBlurRenderer::Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                             unsigned char threadCount)
{
    if (source->BitsPerChannel() != KvBitsPerChannel8)
        return;
    Render8(AsImage8(*source), AsImage8(*destination), threadIndex, threadCount);
}

void YUVBlurRenderer::Render8(const KvImage8&, KvImage8& destination, unsigned char threadIndex,
                              unsigned char threadCount) const
{
    // Only a destination the size of Setup's image is written. The source is not read, because
    // everything comes from the working buffer.
    if (!d->yuv || destination.Width() != d->width || destination.Height() != d->height)
        return;
    unsigned long offset = 0, bytes = 0;
    // Each worker converts back the same kind of byte range that it converted in Setup.
    GetBufferSizePerThread(d->width, d->height, threadIndex, threadCount, offset, bytes);
    ConvertFromYUV(d->yuv->Data() + offset, destination.Buffer() + offset, bytes);
}

int KvImageProcessor::SetYUVBlur(unsigned int radius, KvYUVBlurType type)
{
    return AddOperation([&] {
        return std::make_shared<YUVBlurRenderer>(ScaleToPreview(radius, DownsampleFactor()), type);
    });
}

int KvImageKeyer::SetYUVBlur(unsigned int radius, KvYUVBlurType type)
{
    return AddOperation([&] {
        return std::make_shared<YUVBlurRenderer>(ScaleToPreview(radius, DownsampleFactor()), type);
    });
}

} // namespace kvn::image
