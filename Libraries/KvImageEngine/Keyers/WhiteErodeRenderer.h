#pragma once

#include "KvImageEngine/Core/AbstractRenderer.h"
#include "KvImageEngine/Core/KvImageTypes.h"

#include <cstdint>
#include <memory>

namespace kvn::image {

class KvImage8;

// Shape of the erosion window for an erode distance d; every value other than 0 and 1 means
// leading.
enum KvWhiteErodeDirection : int {
    KvErodeCentred = 0,  // columns x - d .. x + d and rows y - d .. y + d: a square
    KvErodeTrailing = 1, // columns x - 2d .. x, along rows only
    KvErodeLeading = 2,  // columns x .. x + 2d, along rows only
};

// Erodes the opaque (white) part of the matte: every alpha becomes the minimum alpha of the window
// around its pixel, which shrinks the subject's edge and removes thin fringes. Positions outside
// the image never lower the minimum. The erosion is separable: Setup erodes along rows on its own
// threads, Render along columns on the engine's workers. Colours are never changed.
class WhiteErodeRenderer : public AbstractRenderer
{
public:
    // distance >= 0 (KvImageKeyer checks it), in pixels at the render's scale.
    WhiteErodeRenderer(KvWhiteErodeDirection direction, int distance);
    ~WhiteErodeRenderer() override;

    int Type() const override;
    void Setup(KvAbstractImage* input) override;
    void Render(KvAbstractImage* source, KvAbstractImage* destination, unsigned char threadIndex,
                unsigned char threadCount) override;

    void Render8(const KvImage8& source, KvImage8& destination, unsigned char threadIndex,
                 unsigned char threadCount) const;

private:
    void ErodeRows(const KvImage8& input, unsigned int firstRow, unsigned int rowCount);
    void ErodeColumns(const KvImage8& source, KvImage8& destination, unsigned int firstColumn,
                      unsigned int columnCount) const;
    void CopyRows(const KvImage8& source, KvImage8& destination, unsigned int firstRow, unsigned int rowCount) const;

    KvWhiteErodeDirection m_direction;
    int m_distance;
    // The input's alpha eroded along rows, one byte per pixel, made by Setup.
    std::unique_ptr<unsigned char[]> m_rowEroded;
    unsigned int m_width = 0;
    unsigned int m_height = 0;
};

} // namespace kvn::image
