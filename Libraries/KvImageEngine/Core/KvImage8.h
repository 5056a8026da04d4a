#pragma once

#include "KvImageEngine/Core/KvAbstractImage.h"

#include <memory>

namespace kvn::image {

class KvImage8_Private;

// An 8-bit, four-channel image: rows top to bottom, each exactly width x 4 bytes, no padding.
// It either owns its buffer or wraps memory that the caller keeps alive.
class KvImage8 : public KvAbstractImage
{
public:
    // Wraps buffer (at least width x height x 4 bytes); nothing is written to it.
    KvImage8(unsigned char* buffer, unsigned int width, unsigned int height, KvPixelChannelOrder order);
    // Allocates an owned buffer. Throws std::bad_alloc when width x height x 4 does not fit in
    // 32 bits or cannot be allocated.
    KvImage8(unsigned int width, unsigned int height, KvPixelChannelOrder order, bool zeroFill);
    ~KvImage8() override;

    KvImage8(const KvImage8&) = delete;
    KvImage8& operator=(const KvImage8&) = delete;

    KvPixelChannelOrder PixelChannelOrder() const override;
    unsigned int BitsPerChannel() const override;
    unsigned int Width() const override;
    unsigned int Height() const override;
    unsigned int BufferSize() const override;
    unsigned int BufferByteSize() const override;

    unsigned char* Buffer();
    const unsigned char* Buffer() const;
    // Row index must be below Height(); anything else stops the program.
    unsigned char* ScanLine(unsigned int row);
    const unsigned char* ScanLine(unsigned int row) const;
    unsigned int RowBytes() const;

private:
    std::unique_ptr<KvImage8_Private> d;
};

// Engine code reaches pixels through this cast (see KvAbstractImage).
inline KvImage8& AsImage8(KvAbstractImage& image) { return static_cast<KvImage8&>(image); }
inline const KvImage8& AsImage8(const KvAbstractImage& image) { return static_cast<const KvImage8&>(image); }

} // namespace kvn::image
