#pragma once

#include "KvImageEngine/Core/KvAbstractImage.h"

#include <memory>

namespace kvn::image {

using KvImagePtr = std::shared_ptr<KvAbstractImage>;

// Wraps memory the caller owns; the shared pointer deletes the image, never the buffer.
KvImagePtr CreateImage(unsigned char* buffer, unsigned int width, unsigned int height, KvPixelChannelOrder order);

// Equal width, height, channel order and bit depth; pixels are not compared.
bool DoKvAbstractImagesMatch(const KvAbstractImage* first, const KvAbstractImage* second);
bool DoKvAbstractImagesMatch(const KvImagePtr& first, const KvImagePtr& second);

// Copies every pixel: 1000 when the images do not match, 10 for a depth other than 8 bits.
int CopyPixels(const KvImagePtr& source, const KvImagePtr& destination);

} // namespace kvn::image

namespace kvtl::image {
int CopyImagePixels(const kvn::image::KvAbstractImage* source, kvn::image::KvAbstractImage* destination);
} // namespace kvtl::image
