#include "KvImageEngine/Core/PixelBuffer.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define KV_HEAP_ONLY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KV_HEAP_ONLY 1
#endif
#endif

#if defined(__linux__) && !defined(KV_HEAP_ONLY)
#define KV_PIXEL_MAPPINGS 1
#include <sys/mman.h>
#endif

namespace kvn::image {

namespace {
#if defined(KV_PIXEL_MAPPINGS)
constexpr std::size_t kLargePage = std::size_t(2) << 20;
// Below this a mapping of its own is not worth a system call.
constexpr std::size_t kMappedFrom = 4 * kLargePage;

std::size_t MappedSize(std::size_t bytes)
{
    return (bytes + kLargePage - 1) / kLargePage * kLargePage;
}

// Whole large pages starting on a large-page boundary: map one page more than needed and give
// back the ends.
unsigned char* MapLargePages(std::size_t bytes)
{
    const std::size_t size = MappedSize(bytes);
    void* raw = mmap(nullptr, size + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (begin + kLargePage - 1) / kLargePage * kLargePage;
    const std::uintptr_t end = begin + size + kLargePage;
    if (aligned > begin)
        munmap(raw, aligned - begin);
    if (end > aligned + size)
        munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
    // Only advice: without large pages the mapping works the same.
    madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
    return reinterpret_cast<unsigned char*>(aligned);
}
#endif
} // namespace

unsigned char* PixelBuffer::Allocate(std::size_t bytes, bool zeroFill)
{
#if defined(KV_PIXEL_MAPPINGS)
    if (bytes >= kMappedFrom)
        return MapLargePages(bytes);
#endif
    return static_cast<unsigned char*>(zeroFill ? std::calloc(bytes ? bytes : 1, 1) : std::malloc(bytes ? bytes : 1));
}

void PixelBuffer::Release(unsigned char* pixels, std::size_t bytes)
{
    if (!pixels)
        return;
#if defined(KV_PIXEL_MAPPINGS)
    if (bytes >= kMappedFrom) {
        munmap(pixels, MappedSize(bytes));
        return;
    }
#endif
    (void)bytes;
    std::free(pixels);
}

PixelBuffer::PixelBuffer(std::size_t bytes, bool zeroFill) : m_bytes(bytes), m_pixels(Allocate(bytes, zeroFill))
{
    if (!m_pixels)
        throw std::bad_alloc();
}

PixelBuffer::~PixelBuffer()
{
    Release(m_pixels, m_bytes);
}

} // namespace kvn::image
