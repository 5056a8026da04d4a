#pragma once

#include <cstdint>
#include <memory>

namespace tsr::app {

// One coverage byte per pixel, rows top to bottom without gaps: pixel (x, y) is byte
// y * Width() + x. Always held through a shared pointer so that compositing workers can keep
// it alive; never copied.
class AlphaMask {
public:
    // Throws std::bad_alloc when the bytes cannot be allocated. Without zeroFill the content is
    // undefined until written.
    AlphaMask(unsigned int width, unsigned int height, bool zeroFill);
    ~AlphaMask();

    AlphaMask(AlphaMask const&) = delete;
    AlphaMask& operator=(AlphaMask const&) = delete;

    std::uint64_t BufferSize() const { return std::uint64_t(m_width) * m_height; }
    unsigned int Width() const { return m_width; }
    unsigned int Height() const { return m_height; }
    unsigned char* Buffer() { return m_buffer.get(); }
    unsigned char const* Buffer() const { return m_buffer.get(); }

private:
    std::unique_ptr<unsigned char[]> m_buffer;
    unsigned int m_width;
    unsigned int m_height;
};

} // namespace tsr::app
