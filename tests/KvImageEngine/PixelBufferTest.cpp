#include "KvImageEngine/Core/KvImage8.h"
#include "KvImageEngine/Core/PixelBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kvn::image;

// Small and large buffers (a large one has a mapping of its own): zero-filled when asked, every
// byte writable, and released again, many times over so that a leaked mapping would show.
TEST(PixelBuffer, ZeroFilledAndWritableAtEverySize)
{
    for (std::size_t bytes : {std::size_t(1), std::size_t(4096), std::size_t(9) << 20, (std::size_t(16) << 20) + 3}) {
        SCOPED_TRACE(bytes);
        for (int round = 0; round < 20; ++round) {
            PixelBuffer buffer(bytes, true);
            ASSERT_NE(buffer.Data(), nullptr);
            EXPECT_TRUE(std::all_of(buffer.Data(), buffer.Data() + bytes, [](unsigned char b) { return b == 0; }));
            std::fill(buffer.Data(), buffer.Data() + bytes, static_cast<unsigned char>(round));
            EXPECT_EQ(buffer.Data()[bytes - 1], round);
        }
    }
    // A zero-filled 24-megapixel image reads as clear.
    KvImage8 image(6000, 4000, KvChannelOrderBGRA, true);
    EXPECT_TRUE(std::all_of(image.Buffer(), image.Buffer() + image.BufferSize(), [](unsigned char b) { return b == 0; }));
}
