#include "KvImageEngine/Filters/ColorFilterRenderer.h"

#include "KvCommon/KvCheck.h"
#include "KvImageEngine/Core/KvThreadRanges.h"

#include <cstring>

namespace kvn::image {

ColorFilterRenderer::PixelRun ColorFilterRenderer::ThreadRun(const KvImage8& source, KvImage8& destination,
                                                             unsigned char threadIndex, unsigned char threadCount)
{
    unsigned long offset = 0;
    unsigned long count = 0;
    GetBufferSizePerThread(source.Width(), destination.Height(), threadIndex, threadCount, offset, count);
    PixelRun run;
    if (count == 0)
        return run;
    run.source = source.Buffer() + offset;
    run.destination = destination.Buffer() + offset;
    run.byteCount = count;
    return run;
}

void ColorFilterRenderer::RequireStrictSource(const KvAbstractImage& source)
{
    KV_CHECK(source.BitsPerChannel() == KvBitsPerChannel8 && source.PixelChannelOrder() == KvChannelOrderBGRA,
             "Not implemented");
}

bool ColorFilterRenderer::IsQuietSourceUsable(const KvAbstractImage& source)
{
    return source.BitsPerChannel() == KvBitsPerChannel8;
}

namespace {
// Each loop is specialised on the channel selection so that the per-byte work is one load from
// the table; a pixel is read completely before any of its bytes is written (in-place runs).
void TableAllBytes(const unsigned char* source, unsigned char* destination, std::size_t bytes,
                   const unsigned char* table)
{
    for (std::size_t i = 0; i < bytes; i += 4) {
        const unsigned char b = source[i], g = source[i + 1], r = source[i + 2], a = source[i + 3];
        destination[i] = table[b];
        destination[i + 1] = table[g];
        destination[i + 2] = table[r];
        destination[i + 3] = table[a];
    }
}

void TableColourBytes(const unsigned char* source, unsigned char* destination, std::size_t bytes,
                      const unsigned char* table)
{
    for (std::size_t i = 0; i < bytes; i += 4) {
        const unsigned char b = source[i], g = source[i + 1], r = source[i + 2], a = source[i + 3];
        destination[i] = table[b];
        destination[i + 1] = table[g];
        destination[i + 2] = table[r];
        destination[i + 3] = a;
    }
}

// Copies the colour bytes in blocks that stay in the first-level cache, then passes the alpha
// bytes of the block through the table; the copy is done by memcpy at full memory speed.
void TableAlphaByte(const unsigned char* source, unsigned char* destination, std::size_t bytes,
                    const unsigned char* table)
{
    constexpr std::size_t kBlock = 16 * 1024;
    for (std::size_t start = 0; start < bytes; start += kBlock) {
        const std::size_t length = bytes - start < kBlock ? bytes - start : kBlock;
        const unsigned char* from = source + start;
        unsigned char* to = destination + start;
        if (from != to)
            std::memcpy(to, from, length);
        for (std::size_t i = 3; i < length; i += 4)
            to[i] = table[to[i]];
    }
}
} // namespace

void ColorFilterRenderer::ApplyChannelTable(const PixelRun& run, const unsigned char* table,
                                            KvChannelsToProcess channels)
{
    if (run.IsEmpty())
        return;
    switch (channels) {
    case KvChannelsAlpha:
        TableAlphaByte(run.source, run.destination, run.byteCount, table);
        break;
    case KvChannelsColour:
        TableColourBytes(run.source, run.destination, run.byteCount, table);
        break;
    case KvChannelsAll:
        TableAllBytes(run.source, run.destination, run.byteCount, table);
        break;
    default:
        break;
    }
}

} // namespace kvn::image
