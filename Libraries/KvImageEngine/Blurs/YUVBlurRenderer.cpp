#include "KvImageEngine/Blurs/YUVBlurRenderer.h"

#include "KvImageEngine/Blurs/KvStackBlur.h"
#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImageKeyer.h"
#include "KvImageEngine/Core/KvImageProcessor.h"
#include "KvImageEngine/Core/KvThreadRanges.h"
#include "KvImageEngine/Core/KvWorkerThreads.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <stdexcept>
#include <vector>

namespace kvn::image {

namespace {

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
    int lumaOfRed[256];
    int lumaOfGreen[256];
    int lumaOfBlue[256];
    // Indexed by the difference plus 255.
    unsigned char vOfRedMinusLuma[511];
    unsigned char uOfBlueMinusLuma[511];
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
            vOfRedMinusLuma[difference + 255] = ClampToByte(int(difference * 0.713) + 128);
            uOfBlueMinusLuma[difference + 255] = ClampToByte(int(difference * 0.565) + 128);
        }
    }
};

const YUVTables& ConversionTables()
{
    static const YUVTables tables;
    return tables;
}

void RunOrThrow(unsigned char workers, const std::function<void(unsigned char, unsigned char)>& work)
{
    const int status = RunWorkerThreads(workers, work);
    if (status == kvn::KvOutOfMemory)
        throw std::bad_alloc();
    if (status != kvn::KvSuccess)
        throw std::runtime_error("YUV blur worker failed");
}

void ConvertToYUV(const unsigned char* pixels, unsigned char* yuv, std::size_t bytes)
{
    const YUVTables& t = ConversionTables();
    for (std::size_t i = 0; i < bytes; i += 4) {
        const int blue = pixels[i], green = pixels[i + 1], red = pixels[i + 2];
        const int luma = t.lumaOfRed[red] + t.lumaOfGreen[green] + t.lumaOfBlue[blue];
        yuv[i + kV] = t.vOfRedMinusLuma[red - luma + 255];
        yuv[i + kU] = t.uOfBlueMinusLuma[blue - luma + 255];
        yuv[i + kY] = static_cast<unsigned char>(luma);
        yuv[i + kAlpha] = pixels[i + 3];
    }
}

void ConvertFromYUV(const unsigned char* yuv, unsigned char* pixels, std::size_t bytes)
{
    const YUVTables& t = ConversionTables();
    for (std::size_t i = 0; i < bytes; i += 4) {
        const int v = yuv[i + kV], u = yuv[i + kU], luma = yuv[i + kY];
        pixels[i] = ClampToByte(luma + t.blueOfU[u]);
        pixels[i + 1] = ClampToByte(luma - t.greenOfU[u] - t.greenOfV[v]);
        pixels[i + 2] = ClampToByte(luma + t.redOfV[v]);
        pixels[i + 3] = yuv[i + kAlpha];
    }
}

// The box mean divides by the number of window positions inside the line, 1 .. 2r + 1:
// (sum + 0.5) x 1 / count, truncated, is exactly the integer quotient for sums up to 255 x count.
class BoxDivider
{
public:
    BoxDivider(int radius, unsigned int longestLine)
    {
        const std::size_t counts = std::min<std::size_t>(2 * std::size_t(radius) + 1, longestLine);
        m_inverse.resize(counts + 1, 0.0);
        for (std::size_t count = 1; count <= counts; ++count)
            m_inverse[count] = 1.0 / double(count);
    }

    // Window positions of q inside 0..last.
    static int Count(int q, int radius, int last)
    {
        return std::min(q + radius, last) - std::max(q - radius, 0) + 1;
    }

    double Inverse(int count) const { return m_inverse[std::size_t(count)]; }

    static unsigned char Mean(std::int32_t sum, double inverse)
    {
        return static_cast<unsigned char>(static_cast<int>((double(sum) + 0.5) * inverse));
    }

private:
    std::vector<double> m_inverse;
};

// Box mean of bytes V and U along each of this worker's rows of the working buffer, written into
// `out` (pixels of outPixelBytes bytes, V and U first). The row is copied aside first, so out may
// be the working buffer itself.
void BoxBlurRows(const unsigned char* yuv, unsigned int width, unsigned int height, int radius,
                 const BoxDivider& divider, unsigned char* out, int outPixelBytes, unsigned char threadIndex,
                 unsigned char threadCount)
{
    unsigned int firstRow = 0, rowCount = 0;
    GetRowsPerThread(height, threadIndex, threadCount, firstRow, rowCount);
    std::vector<unsigned char> line(2 * std::size_t(width));
    const int last = int(width) - 1;
    for (unsigned int y = firstRow; y < firstRow + rowCount; ++y) {
        const unsigned char* row = yuv + std::size_t(y) * width * 4;
        for (unsigned int x = 0; x < width; ++x) {
            line[2 * x] = row[4 * x + kV];
            line[2 * x + 1] = row[4 * x + kU];
        }
        std::int32_t sumV = 0, sumU = 0;
        for (int p = 0; p <= std::min(radius, last); ++p) {
            sumV += line[2 * p];
            sumU += line[2 * p + 1];
        }
        unsigned char* o = out + std::size_t(y) * width * outPixelBytes;
        for (int q = 0; q <= last; ++q) {
            const double inverse = divider.Inverse(BoxDivider::Count(q, radius, last));
            o[std::size_t(q) * outPixelBytes] = BoxDivider::Mean(sumV, inverse);
            o[std::size_t(q) * outPixelBytes + 1] = BoxDivider::Mean(sumU, inverse);
            if (q + radius + 1 <= last) {
                sumV += line[2 * (q + radius + 1)];
                sumU += line[2 * (q + radius + 1) + 1];
            }
            if (q - radius >= 0) {
                sumV -= line[2 * (q - radius)];
                sumU -= line[2 * (q - radius) + 1];
            }
        }
    }
}

// Elements (pixels x 2) of one column sweep: fixed, so that the compiler vectorises the sums.
constexpr int kBoxSweep = 64;

// Box mean down N elements of the two-byte plane (N == 0: `count` of them, fewer than kBoxSweep),
// written into bytes V and U of the working buffer.
template <int N>
void BoxBlurColumnSweep(const unsigned char* plane, unsigned int width, unsigned int height, int at, int count,
                        int radius, const BoxDivider& divider, unsigned char* yuv)
{
    const int n = N ? N : count;
    const int last = int(height) - 1;
    const std::size_t planeRowBytes = std::size_t(width) * 2, yuvRowBytes = std::size_t(width) * 4;
    auto rowAt = [&](int y) { return plane + std::size_t(y) * planeRowBytes + at; };
    std::int32_t sum[kBoxSweep] = {};
    for (int j = 0; j <= std::min(radius, last); ++j) {
        const unsigned char* p = rowAt(j);
        for (int e = 0; e < n; ++e)
            sum[e] += p[e];
    }
    for (int q = 0; q <= last; ++q) {
        const double inverse = divider.Inverse(BoxDivider::Count(q, radius, last));
        unsigned char* o = yuv + std::size_t(q) * yuvRowBytes + std::size_t(at / 2) * 4;
        for (int e = 0; e < n; e += 2) {
            o[2 * e + kV] = BoxDivider::Mean(sum[e], inverse);
            o[2 * e + kU] = BoxDivider::Mean(sum[e + 1], inverse);
        }
        if (q + radius + 1 <= last) {
            const unsigned char* p = rowAt(q + radius + 1);
            for (int e = 0; e < n; ++e)
                sum[e] += p[e];
        }
        if (q - radius >= 0) {
            const unsigned char* p = rowAt(q - radius);
            for (int e = 0; e < n; ++e)
                sum[e] -= p[e];
        }
    }
}

// Box mean down this worker's columns of the two-byte plane into the working buffer.
void BoxBlurColumns(const unsigned char* plane, unsigned int width, unsigned int height, int radius,
                    const BoxDivider& divider, unsigned char* yuv, unsigned char threadIndex,
                    unsigned char threadCount)
{
    unsigned int firstColumn = 0, columnCount = 0;
    GetRowsPerThread(width, threadIndex, threadCount, firstColumn, columnCount);
    const int begin = int(firstColumn) * 2, end = int(firstColumn + columnCount) * 2;
    if (end - begin < kBoxSweep) {
        if (end > begin)
            BoxBlurColumnSweep<0>(plane, width, height, begin, end - begin, radius, divider, yuv);
        return;
    }
    // The last sweep overlaps its neighbour instead of being narrower; it writes the same bytes.
    for (int e = begin; e < end; e += kBoxSweep)
        BoxBlurColumnSweep<kBoxSweep>(plane, width, height, std::min(e, end - kBoxSweep), kBoxSweep, radius,
                                      divider, yuv);
}

// Bytes V and U of this worker's rows into the two-byte plane.
void CopyDifferences(const unsigned char* yuv, unsigned int width, unsigned int height, unsigned char* plane,
                     unsigned char threadIndex, unsigned char threadCount)
{
    unsigned int firstRow = 0, rowCount = 0;
    GetRowsPerThread(height, threadIndex, threadCount, firstRow, rowCount);
    const std::size_t begin = std::size_t(firstRow) * width, end = begin + std::size_t(rowCount) * width;
    for (std::size_t i = begin; i < end; ++i) {
        plane[2 * i] = yuv[4 * i + kV];
        plane[2 * i + 1] = yuv[4 * i + kU];
    }
}

} // namespace

class YUVBlurRenderer::Impl
{
public:
    unsigned int width = 0;
    unsigned int height = 0;
    std::unique_ptr<unsigned char[]> yuv;

    void BlurBoxes(int radius, bool alongRows, bool alongColumns, unsigned char workers);
    void BlurStack(unsigned int radius, unsigned char workers);
};

void YUVBlurRenderer::Impl::BlurBoxes(int radius, bool alongRows, bool alongColumns, unsigned char workers)
{
    const BoxDivider divider(radius, std::max(width, height));
    if (!alongColumns) {
        RunOrThrow(workers, [&](unsigned char index, unsigned char count) {
            BoxBlurRows(yuv.get(), width, height, radius, divider, yuv.get(), 4, index, count);
        });
        return;
    }
    // The column pass reads the differences from a plane of their own while it rewrites the
    // working buffer.
    std::unique_ptr<unsigned char[]> plane(new unsigned char[std::size_t(width) * height * 2]);
    RunOrThrow(workers, [&](unsigned char index, unsigned char count) {
        if (alongRows)
            BoxBlurRows(yuv.get(), width, height, radius, divider, plane.get(), 2, index, count);
        else
            CopyDifferences(yuv.get(), width, height, plane.get(), index, count);
    });
    RunOrThrow(workers, [&](unsigned char index, unsigned char count) {
        BoxBlurColumns(plane.get(), width, height, radius, divider, yuv.get(), index, count);
    });
}

void YUVBlurRenderer::Impl::BlurStack(unsigned int radius, unsigned char workers)
{
    KvStackBlur blur(radius, KvStackBlur::Channels{4, kV, 2});
    blur.BlurRows(yuv.get(), width, height, KvStackBlur::Region::WholeImage(width, height), workers);
    RunOrThrow(workers, [&](unsigned char index, unsigned char count) { blur.BlurColumns(yuv.get(), index, count); });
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
    d->yuv.reset();
    d->width = d->height = 0;
    if (input->BitsPerChannel() != KvBitsPerChannel8 || input->Width() == 0 || input->Height() == 0)
        return;
    const KvImage8& image = AsImage8(*input);
    const unsigned int width = image.Width(), height = image.Height();
    std::unique_ptr<unsigned char[]> yuv(new unsigned char[std::size_t(width) * height * 4]);
    const unsigned char workers = WorkerThreadCount();
    RunOrThrow(workers, [&](unsigned char index, unsigned char count) {
        unsigned long offset = 0, bytes = 0;
        GetBufferSizePerThread(width, height, index, count, offset, bytes);
        ConvertToYUV(image.Buffer() + offset, yuv.get() + offset, bytes);
    });
    d->yuv = std::move(yuv);
    d->width = width;
    d->height = height;

    // A window wider than the image adds nothing to a box mean, and the stack blur limits its
    // radius the same way.
    const unsigned int radius = KvStackBlur::ClampRadius(m_radius, width, height);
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
    if (!d->yuv || destination.Width() != d->width || destination.Height() != d->height)
        return;
    unsigned long offset = 0, bytes = 0;
    GetBufferSizePerThread(d->width, d->height, threadIndex, threadCount, offset, bytes);
    ConvertFromYUV(d->yuv.get() + offset, destination.Buffer() + offset, bytes);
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
