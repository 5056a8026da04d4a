#pragma once

namespace kvn::image {
class KvImage8;
}

namespace tsr::app {

// Every pixel of a new, full-size picture becomes the bytes blue, green, red, alpha, on all
// processor cores, so that the pages of a picture just allocated are first touched by every core
// at once rather than one after the other. The same result as helper::FillImage for an 8-bit image
// in channel order 1; any other image is handed to it. Throws std::runtime_error when a worker
// thread cannot be started or joined.
void ParallelFill(kvn::image::KvImage8& image, unsigned char red, unsigned char green, unsigned char blue,
                  unsigned char alpha);

} // namespace tsr::app
