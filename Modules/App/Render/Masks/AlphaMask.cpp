/*
 * Allocates the coverage buffer of an AlphaMask: width times height bytes, zeroed only on request.
 */
#include "Modules/App/Render/Masks/AlphaMask.h"

#include <limits>
#include <new>

namespace tsr::app {

namespace {
std::unique_ptr<unsigned char[]> AllocateCoverage(std::uint64_t size, bool zeroFill)
{
    // Where size_t is 32 bits, a larger product cannot be allocated; it is reported as bad_alloc,
    // like any other failed allocation.
    if (size > std::numeric_limits<std::size_t>::max())
        throw std::bad_alloc();
    const auto bytes = static_cast<std::size_t>(size);
    // Value-initialisation only when asked: a full-window buffer is tens of megabytes.
    return zeroFill ? std::unique_ptr<unsigned char[]>(new unsigned char[bytes]())
                    : std::unique_ptr<unsigned char[]>(new unsigned char[bytes]);
}
} // namespace

// The product is taken in 64 bits because 70000 x 70000 would overflow a 32-bit unsigned int.
AlphaMask::AlphaMask(unsigned int width, unsigned int height, bool zeroFill)
    : m_buffer(AllocateCoverage(std::uint64_t(width) * height, zeroFill)), m_width(width), m_height(height)
{
}

AlphaMask::~AlphaMask() = default;

} // namespace tsr::app
