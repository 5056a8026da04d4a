#include "KvImageEngine/Filters/HsvSaturationStep.h"

#include <limits>

namespace kvn::image {

void HsvSaturationStep::Fill()
{
    // The zero entries are never read; they hold what 1 / 0 would be without dividing by zero.
    constexpr double infinity = std::numeric_limits<double>::infinity();
    for (int d = -255; d <= 255; ++d)
        m_reciprocalDelta[d + 255] = d == 0 ? infinity : 1.0 / double(d);
    m_reciprocalValue[0] = infinity;
    for (int v = 1; v <= 255; ++v)
        m_reciprocalValue[v] = 1.0 / double(v);
}

} // namespace kvn::image
