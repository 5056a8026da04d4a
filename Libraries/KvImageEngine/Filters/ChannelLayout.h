#pragma once

namespace kvn::image {

// Where the bytes of a pixel sit, for the filters that honour both channel orders; a pixel loop
// is instantiated per layout so the offsets are constants.
struct BgraLayout
{
    static constexpr int blue = 0, green = 1, red = 2, alpha = 3;
};

struct ArgbLayout
{
    static constexpr int alpha = 0, red = 1, green = 2, blue = 3;
};

} // namespace kvn::image
