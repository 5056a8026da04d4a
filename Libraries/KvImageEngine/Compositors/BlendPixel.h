#pragma once

#include "KvImageEngine/Core/KvImageTypes.h"

namespace kvn {
class KvLookupTables;
}

namespace kvn::image {

// Moves base toward its blend with top by strength / 256: base + ((strength x (blend - base)) >> 8),
// the shift rounding toward negative infinity. BlendReplace returns top whatever the strength;
// modes above BlendReplace act as BlendNormal. Values are 0..255 and strength 0..256; the result
// is not limited.
int BlendPixel(int base, int top, KvBlendMode mode, int strength, KvLookupTables& tables);

} // namespace kvn::image
