/*
 * Checks KvImage8, the 8-bit four-channel image, and the free functions around it. An image either
 * owns a buffer of width x height x 4 bytes or wraps memory the caller keeps, and its rows are
 * packed with no padding. Matching compares only size, channel order and depth, and both copy
 * functions refuse images that do not match or are not 8-bit. The remaining tests pin the
 * downsample values, the truncation in ScaleToPreview and the inclusive bounds of IsOutside.
 */
#include "KvImageEngine/EngineTestSupport.h"

#include "KvImageEngine/Core/KvEngineStatus.h"
#include "KvImageEngine/Core/KvImageFunctions.h"

#include <gtest/gtest.h>

#include <limits>
#include <new>

using namespace kvn::image;
using enginetest::Bytes;

TEST(KvImage8, OwnedImageReportsItsSizeAndIsZeroFilled)
{
    KvImage8 image(5, 3, KvChannelOrderBGRA, true);
    EXPECT_EQ(image.Width(), 5u);
    EXPECT_EQ(image.Height(), 3u);
    EXPECT_EQ(image.PixelChannelOrder(), KvChannelOrderBGRA);
    EXPECT_EQ(image.BitsPerChannel(), KvBitsPerChannel8);
    // 5 x 3 pixels x 4 bytes = 60; with 8-bit channels the element size and the byte size agree.
    EXPECT_EQ(image.BufferSize(), 60u);
    EXPECT_EQ(image.BufferByteSize(), 60u);
    EXPECT_EQ(enginetest::Pixels(image), Bytes(60, 0));
}

TEST(KvImage8, ScanLinesAreContiguousRowsWithoutPadding)
{
    KvImage8 image(3, 4, KvChannelOrderBGRA, true);
    EXPECT_EQ(image.ScanLine(0), image.Buffer());
    // Each row of 3 pixels is 12 bytes, so row 3 starts 36 bytes in.
    EXPECT_EQ(image.ScanLine(3), image.Buffer() + 3 * 12);
    const KvImage8& constant = image;
    EXPECT_EQ(constant.ScanLine(2), constant.Buffer() + 24);
}

TEST(KvImage8DeathTest, ScanLinePastTheLastRowStopsTheProgram)
{
    KvImage8 image(2, 2, KvChannelOrderBGRA, true);
    // Index 2 equals the height, the first invalid row; the check aborts the program rather than
    // returning a pointer.
    EXPECT_DEATH(image.ScanLine(2), "Invalid scan line index");
}

TEST(KvImage8, WrappedImageNeitherWritesNorFreesTheMemory)
{
    Bytes memory(2 * 2 * 4, 0xAB);
    {
        // Wraps the caller's 16 bytes of 0xAB; the image must neither change them nor free them
        // when it goes out of scope.
        auto image = CreateImage(memory.data(), 2, 2, KvChannelOrderARGB);
        EXPECT_EQ(AsImage8(*image).Buffer(), memory.data());
        EXPECT_EQ(image->PixelChannelOrder(), KvChannelOrderARGB);
        EXPECT_EQ(image->BufferSize(), 16u);
    }
    // Still ours, still intact (AddressSanitizer would report a free of foreign memory).
    EXPECT_EQ(memory, Bytes(16, 0xAB));
}

TEST(KvImage8, EmptyImagesHaveNoBytesAndCopy)
{
    // A zero in either dimension gives a zero-byte buffer that still matches and copies with
    // success.
    for (auto [width, height] : {std::pair{0u, 0u}, std::pair{0u, 5u}, std::pair{7u, 0u}}) {
        auto source = std::make_shared<KvImage8>(width, height, KvChannelOrderBGRA, true);
        auto destination = std::make_shared<KvImage8>(width, height, KvChannelOrderBGRA, false);
        EXPECT_EQ(source->BufferSize(), 0u);
        EXPECT_TRUE(DoKvAbstractImagesMatch(source, destination));
        EXPECT_EQ(CopyPixels(source, destination), kvn::KvSuccess);
    }
}

TEST(KvImage8, ImagesTooLargeForThirtyTwoBitSizesAreRefused)
{
    // 65536 x 16384 x 4 bytes is exactly 2^32: one byte too many for the 32-bit size fields.
    EXPECT_THROW(KvImage8(65536, 16384, KvChannelOrderBGRA, true), std::bad_alloc);
    unsigned char byte = 0;
    // The wrapping constructor refuses an overflowing size as well: width UINT_MAX times height 2,
    // with only one byte behind the pointer.
    EXPECT_THROW(KvImage8(&byte, std::numeric_limits<unsigned int>::max(), 2, KvChannelOrderBGRA), std::bad_alloc);
}

TEST(KvImageMatching, ComparesSizeOrderAndDepthButNotPixels)
{
    auto base = enginetest::MakeNoiseImage(4, 3, 1);
    struct Case { const char* name; KvImagePtr other; bool match; };
    const Case cases[] = {
        {"other pixels", enginetest::MakeNoiseImage(4, 3, 2), true},
        {"wider", std::make_shared<KvImage8>(5, 3, KvChannelOrderBGRA, true), false},
        {"taller", std::make_shared<KvImage8>(4, 4, KvChannelOrderBGRA, true), false},
        {"transposed", std::make_shared<KvImage8>(3, 4, KvChannelOrderBGRA, true), false},
        {"other order", std::make_shared<KvImage8>(4, 3, KvChannelOrderARGB, true), false},
        {"other depth", std::make_shared<enginetest::DeepImageStandIn>(4, 3), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both overloads are checked, shared and raw, with the arguments swapped, so the result
        // must not depend on argument order.
        EXPECT_EQ(DoKvAbstractImagesMatch(KvImagePtr(base), c.other), c.match);
        EXPECT_EQ(DoKvAbstractImagesMatch(c.other.get(), base.get()), c.match);
    }
}

TEST(KvImageCopy, CopiesEveryByteOfMatchingImages)
{
    auto source = enginetest::MakeNoiseImage(5, 3);
    auto destination = std::make_shared<KvImage8>(5, 3, KvChannelOrderBGRA, true);
    EXPECT_EQ(CopyPixels(source, destination), kvn::KvSuccess);
    EXPECT_EQ(enginetest::Pixels(*destination), enginetest::Pixels(*source));

    auto other = std::make_shared<KvImage8>(5, 3, KvChannelOrderBGRA, true);
    EXPECT_EQ(kvtl::image::CopyImagePixels(source.get(), other.get()), kvn::KvSuccess);
    EXPECT_EQ(enginetest::Pixels(*other), enginetest::Pixels(*source));
    // An image copied onto itself stays as it was.
    EXPECT_EQ(CopyPixels(source, source), kvn::KvSuccess);
    EXPECT_EQ(enginetest::Pixels(*source), enginetest::Pixels(*other));
}

TEST(KvImageCopy, RefusesMismatchedImagesAndOtherDepthsWithoutCopying)
{
    auto source = enginetest::MakeNoiseImage(4, 4);
    auto reordered = enginetest::MakeFilledImage(4, 4, {9, 9, 9, 9}, KvChannelOrderARGB);
    EXPECT_EQ(CopyPixels(source, reordered), kvn::KvImagesDoNotMatch);
    EXPECT_EQ(kvtl::image::CopyImagePixels(source.get(), reordered.get()), kvn::KvImagesDoNotMatch);
    // The refused copy wrote nothing: every byte is still 9.
    EXPECT_EQ(enginetest::Pixels(*reordered), Bytes(64, 9));

    // The stand-ins have no pixels: a copy that reached them would crash.
    auto deepSource = std::make_shared<enginetest::DeepImageStandIn>(4, 4);
    auto deepDestination = std::make_shared<enginetest::DeepImageStandIn>(4, 4);
    // Two matching images of another depth give KvNotImplemented from both copy functions.
    EXPECT_EQ(CopyPixels(deepSource, deepDestination), kvn::KvNotImplemented);
    EXPECT_EQ(kvtl::image::CopyImagePixels(deepSource.get(), deepDestination.get()), kvn::KvNotImplemented);
}

TEST(KvImageTypes, DownsampleValueAndPreviewScaling)
{
    struct Case { int factor; double value; unsigned int radius3; unsigned int radius100; };
    // Factors 0 to 3 give 1, 0.5, 0.33 and 0.25, and 7 and -1 fall back to 0.25. The third is
    // exactly 0.33, so 3 x 0.33 = 0.99 truncates to 0 and 100 x 0.33 gives 33.
    const Case cases[] = {
        {0, 1.0, 3, 100}, {1, 0.5, 1, 50}, {2, 0.33, 0, 33}, {3, 0.25, 0, 25}, {7, 0.25, 0, 25}, {-1, 0.25, 0, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        const auto factor = static_cast<KvDownsampleFactor>(c.factor);
        EXPECT_EQ(DownsampleValue(factor), c.value);
        EXPECT_EQ(ScaleToPreview(3u, factor), c.radius3);
        EXPECT_EQ(ScaleToPreview(100u, factor), c.radius100);
    }
    // Signed distances truncate toward zero as well.
    EXPECT_EQ(ScaleToPreview(3, KvDownsampleThird), 0);
    // -10 x 0.25 = -2.5 becomes -2, not -3.
    EXPECT_EQ(ScaleToPreview(-10, KvDownsampleQuarter), -2);
    EXPECT_EQ(NumberOfChannels(KvChannelOrderBGRA), 4);
    EXPECT_EQ(NumberOfChannels(KvChannelOrderARGB), 4);
}

TEST(KvImageTypes, IsOutsideAllowsBothBoundsAndRefusesNaN)
{
    EXPECT_FALSE(IsOutside(0.0, 0.0, 1.0));
    EXPECT_FALSE(IsOutside(1.0, 0.0, 1.0));
    EXPECT_TRUE(IsOutside(1.0000001, 0.0, 1.0));
    EXPECT_TRUE(IsOutside(-1e-9, 0.0, 1.0));
    // NaN compares false against both bounds, yet it still counts as outside.
    EXPECT_TRUE(IsOutside(std::numeric_limits<double>::quiet_NaN(), 0.0, 1.0));
}
