/*
 * Fills the 65,536-entry mix table for one keep factor, with original as the high byte of the
 * index and filtered as the low byte.
 */
#include "KvImageEngine/Filters/StrengthMixTable.h"

#include "KvImageEngine/Filters/ColorFilterRenderer.h"

namespace kvn::image {

void StrengthMixTable::Build(double keep)
{
    // For example, keep 0.25 with original 200 and filtered 100 gives 100 x 0.25 + 100 = 125.
    for (int original = 0; original < 256; ++original)
        for (int filtered = 0; filtered < 256; ++filtered)
            m_table[(original << 8) | filtered] =
                ColorFilterRenderer::ClampToByte(double(original - filtered) * keep + double(filtered));
}

} // namespace kvn::image
