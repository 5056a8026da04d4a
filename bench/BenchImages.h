#pragma once

#include "KvCommon/KvLookupTables.h"
#include "KvImageEngine/Core/KvImage8.h"

#include <cstdint>
#include <memory>

// The benchmark picture: a 6000 x 4000 (24-megapixel) green-screen photograph stand-in with a
// soft subject in the middle, so keyers and blurs see realistic data rather than a flat colour.
namespace bench {

constexpr unsigned int kWidth = 6000;
constexpr unsigned int kHeight = 4000;

inline std::shared_ptr<kvn::image::KvImage8> MakeBenchImage()
{
    auto image = std::make_shared<kvn::image::KvImage8>(kWidth, kHeight, kvn::image::KvChannelOrderBGRA, false);
    std::uint32_t seed = 12345;
    for (unsigned int y = 0; y < kHeight; ++y) {
        unsigned char* row = image->ScanLine(y);
        for (unsigned int x = 0; x < kWidth; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = int(seed >> 28);
            const int dx = int(x) - int(kWidth / 2), dy = int(y) - int(kHeight / 2);
            const bool subject = dx * dx / 4 + dy * dy < 1400 * 1400;
            row[4 * x + 0] = static_cast<unsigned char>(subject ? 60 + noise : 40 + noise);   // blue
            row[4 * x + 1] = static_cast<unsigned char>(subject ? 90 + noise : 200 + noise);  // green
            row[4 * x + 2] = static_cast<unsigned char>(subject ? 170 + noise : 50 + noise);  // red
            row[4 * x + 3] = 255;
        }
    }
    return image;
}

inline std::shared_ptr<kvn::image::KvImage8> MakeBlankImage()
{
    return std::make_shared<kvn::image::KvImage8>(kWidth, kHeight, kvn::image::KvChannelOrderBGRA, true);
}

inline kvn::KvLookupTables& SharedTables()
{
    static kvn::KvLookupTables tables(true);
    return tables;
}

} // namespace bench
