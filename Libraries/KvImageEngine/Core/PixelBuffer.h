#pragma once

#include <cstddef>

namespace kvn::image {

// Memory for pixels. Large buffers get a mapping of their own that Linux is asked to back with
// 2 MB pages: a 24-megapixel temporary then takes some fifty page faults on first touch instead of
// about twenty-four thousand, and the cores of a step no longer queue for them. Fresh mappings come
// zero-filled from the system, so zeroFill costs nothing extra there. Small buffers, other systems
// and sanitizer builds (which only watch the heap) use the heap.
class PixelBuffer
{
public:
    // Throws std::bad_alloc when the memory cannot be had.
    explicit PixelBuffer(std::size_t bytes, bool zeroFill = false);
    ~PixelBuffer();
    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;

    unsigned char* Data() const { return m_pixels; }

    // The same without an owner, for images that keep a plain pointer: nullptr when the memory
    // cannot be had; Release takes the byte count given to Allocate.
    static unsigned char* Allocate(std::size_t bytes, bool zeroFill);
    static void Release(unsigned char* pixels, std::size_t bytes);

private:
    std::size_t m_bytes;
    unsigned char* m_pixels;
};

} // namespace kvn::image
