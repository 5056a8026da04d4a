#pragma once

namespace kvn::image {

// A worker's share of an image: ceil(total / count) per worker, clipped to the image, so the
// ranges of one step never overlap and together cover the image.
void GetBufferSizePerThread(unsigned int width, unsigned int height, unsigned char threadIndex,
                            unsigned char threadCount, unsigned long& byteOffset, unsigned long& byteCount);
void GetPixelsPerThread(unsigned int width, unsigned int height, unsigned char threadIndex,
                        unsigned char threadCount, unsigned long& pixelOffset, unsigned long& pixelCount);
// The same split applied to whole rows, for operations that work row by row.
void GetRowsPerThread(unsigned int height, unsigned char threadIndex, unsigned char threadCount,
                      unsigned int& firstRow, unsigned int& rowCount);

} // namespace kvn::image
