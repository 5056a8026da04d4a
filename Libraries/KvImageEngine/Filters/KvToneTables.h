#pragma once

#include "KvImageEngine/Core/KvImageTypes.h"

#include <array>

namespace kvn::image {

// The colours of nine photographic toning processes, indexed by grey level 0..255. Every table
// takes black to black and white to white; in between each follows the process's own curve.
using ToneTableRows = std::array<KvPixel8_RGB, 256>;

extern const ToneTableRows BronzeToneLT;
extern const ToneTableRows CyanotypeToneLT;
extern const ToneTableRows EmeraldToneLT;
extern const ToneTableRows GoldToneLT;
extern const ToneTableRows PalladiumToneLT;
extern const ToneTableRows PlatinumToneLT;
extern const ToneTableRows PlatinumPalladiumToneLT;
extern const ToneTableRows SeleniumToneLT;
extern const ToneTableRows SilverToneLT;

} // namespace kvn::image
