/*
 * Stores an 8-bit, four-bytes-per-pixel image's geometry and buffer in a private record. Both
 * constructors fill that record through FillSizes, so width, height, row bytes and byte counts
 * always agree. The wrapping constructor only records the caller's pointer. The allocating
 * constructor takes memory from PixelBuffer and marks it owned, and the destructor releases only
 * owned memory. ScanLine checks the row against the height before offsetting by row times row
 * bytes.
 */
#include "KvImageEngine/Core/KvImage8.h"

#include "KvCommon/KvCheck.h"
#include "KvImageEngine/Core/PixelBuffer.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace kvn::image {

class KvImage8_Private
{
public:
    // True only for a buffer from PixelBuffer::Allocate; otherwise the destructor releases
    // nothing.
    bool ownsBuffer = false;
    unsigned char* buffer = nullptr;
    unsigned int width = 0;
    unsigned int height = 0;
    unsigned int bitsPerChannel = KvBitsPerChannel8;
    KvPixelChannelOrder channelOrder = KvChannelOrderBGRA;
    unsigned int rowBytes = 0;
    unsigned int bufferSize = 0;
    unsigned int bufferByteSize = 0;
};

namespace {
// Sizes are computed in 64 bits; an image whose byte count does not fit the 32-bit fields is
// refused as an allocation failure rather than silently wrapped.
unsigned int CheckedByteCount(unsigned int width, unsigned int height)
{
    // Example: 1920 x 1080 gives 8,294,400 bytes. 65536 x 65536 gives 2^34, which is above the
    // 32-bit limit, so the call throws.
    const std::uint64_t bytes = std::uint64_t(width) * height * 4u;
    if (bytes > 0xFFFFFFFFull)
        throw std::bad_alloc();
    return static_cast<unsigned int>(bytes);
}

void FillSizes(KvImage8_Private& d, unsigned int width, unsigned int height, KvPixelChannelOrder order)
{
    d.width = width;
    d.height = height;
    d.channelOrder = order;
    d.bufferSize = CheckedByteCount(width, height);
    // Both sizes hold the same tightly packed byte count, with no row padding.
    d.bufferByteSize = d.bufferSize;
    d.rowBytes = width * 4u;
}
} // namespace

KvImage8::KvImage8(unsigned char* buffer, unsigned int width, unsigned int height, KvPixelChannelOrder order)
    : d(std::make_unique<KvImage8_Private>())
{
    FillSizes(*d, width, height, order);
    d->buffer = buffer;
    d->ownsBuffer = false;
}

KvImage8::KvImage8(unsigned int width, unsigned int height, KvPixelChannelOrder order, bool zeroFill)
    : d(std::make_unique<KvImage8_Private>())
{
    // Sizes are filled first because the allocation size comes from them, and an oversized image
    // throws before any memory is taken.
    FillSizes(*d, width, height, order);
    // An empty image still gets a distinct (one-byte) buffer.
    d->buffer = PixelBuffer::Allocate(d->bufferSize, zeroFill);
    // Allocate returns null on failure; throwing here means a constructed owning image always has
    // a buffer.
    if (!d->buffer)
        throw std::bad_alloc();
    d->ownsBuffer = true;
}

KvImage8::~KvImage8()
{
    // Release gets the same byte count that was allocated so it can choose the matching release
    // path.
    if (d->ownsBuffer)
        PixelBuffer::Release(d->buffer, d->bufferSize);
}

KvPixelChannelOrder KvImage8::PixelChannelOrder() const { return d->channelOrder; }
unsigned int KvImage8::BitsPerChannel() const { return d->bitsPerChannel; }
unsigned int KvImage8::Width() const { return d->width; }
unsigned int KvImage8::Height() const { return d->height; }
unsigned int KvImage8::BufferSize() const { return d->bufferSize; }
unsigned int KvImage8::BufferByteSize() const { return d->bufferByteSize; }
unsigned int KvImage8::RowBytes() const { return d->rowBytes; }
unsigned char* KvImage8::Buffer() { return d->buffer; }
const unsigned char* KvImage8::Buffer() const { return d->buffer; }

unsigned char* KvImage8::ScanLine(unsigned int row)
{
    KV_CHECK(row < d->height, "Invalid scan line index");
    // The size_t multiplication keeps row times rowBytes from wrapping in 32 bits.
    return d->buffer + std::size_t(row) * d->rowBytes;
}

const unsigned char* KvImage8::ScanLine(unsigned int row) const
{
    KV_CHECK(row < d->height, "Invalid scan line index");
    return d->buffer + std::size_t(row) * d->rowBytes;
}

} // namespace kvn::image
