#include "KvImageEngine/Effects/KvBlurredCopy.h"

#include "KvImageEngine/Core/KvImageProcessor.h"
#include "KvImageEngine/Core/KvStatusToException.h"

#include <cstdint>
#include <new>
#include <sys/mman.h>

namespace kvn::image {

namespace {

// Every render makes a fresh copy of the whole image, so its pages are always new: handing the
// kernel 4 KB at a time costs more than the mix that reads them. Large copies take their pages
// straight from the kernel (anonymous memory arrives zero-filled) in a region offered as huge pages.
constexpr std::size_t kHugePage = std::size_t(2) << 20;

class MappedPixels
{
public:
    explicit MappedPixels(std::size_t bytes) : m_length(bytes + kHugePage)
    {
        m_mapping = mmap(nullptr, m_length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m_mapping == MAP_FAILED)
            throw std::bad_alloc();
        const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(m_mapping);
        const std::uintptr_t aligned = (start + kHugePage - 1) & ~std::uintptr_t(kHugePage - 1);
        m_pixels = reinterpret_cast<unsigned char*>(aligned);
#if defined(MADV_HUGEPAGE)
        // Only advice: without huge pages the memory works the same.
        madvise(m_pixels, bytes, MADV_HUGEPAGE);
#endif
    }
    ~MappedPixels() { munmap(m_mapping, m_length); }
    MappedPixels(const MappedPixels&) = delete;
    MappedPixels& operator=(const MappedPixels&) = delete;

    unsigned char* Pixels() const { return m_pixels; }

private:
    std::size_t m_length;
    void* m_mapping = nullptr;
    unsigned char* m_pixels = nullptr;
};

std::shared_ptr<KvImage8> MakeClearImage(unsigned int width, unsigned int height, KvPixelChannelOrder order)
{
    const std::uint64_t bytes = std::uint64_t(width) * height * 4u;
    if (bytes > 0xFFFFFFFFull)
        throw std::bad_alloc();
    if (bytes < 4 * kHugePage)
        return std::make_shared<KvImage8>(width, height, order, true);
    auto pixels = std::make_shared<MappedPixels>(std::size_t(bytes));
    auto* image = new KvImage8(pixels->Pixels(), width, height, order);
    // The image goes first, then the memory it wraps.
    return std::shared_ptr<KvImage8>(image, [pixels](KvImage8* wrapped) { delete wrapped; });
}

} // namespace

std::shared_ptr<KvImage8> KvBlurredCopy::Make(const KvAbstractImage& input, unsigned int radius,
                                              const kvn::maths::KvRect& bounds, double renderScale,
                                              KvDownsampleFactor factor, KvLookupTables& tables)
{
    auto copy = MakeClearImage(input.Width(), input.Height(), input.PixelChannelOrder());
    // The nested processor only reads its source.
    KvImageProcessor nested(const_cast<KvAbstractImage*>(&input), copy.get(), tables, factor);
    ThrowOnFailureStatus(nested.SetBoundedStackBlur(radius, true, true, KvChannelsColour, bounds, renderScale),
                         "Cannot queue the blur of a lens effect");
    ThrowOnFailureStatus(nested.Render(), "Cannot blur the image of a lens effect");
    return copy;
}

kvn::maths::KvRect KvBlurredCopy::WholeImage(unsigned int width, unsigned int height, KvDownsampleFactor factor)
{
    kvn::maths::KvRect whole(kvn::maths::KvPoint2(0, 0), static_cast<int>(width), static_cast<int>(height));
    whole.Scale(1.0 / DownsampleValue(factor));
    return whole;
}

} // namespace kvn::image
