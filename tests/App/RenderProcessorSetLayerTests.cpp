/*
 * Checks what RenderProcessor::SetLayer builds for a layer from a QImage and what it resets. The
 * fixture makes a processor over the 9 x 7 kWindow and reads its tables through
 * RenderProcessorInspector. SetLayer is expected to store full and quarter source images in blue,
 * green, red, alpha order, turned upright by the file's EXIF orientation. It also makes zeroed
 * window images at both scales and clear per-type flag tables, and for a foreground it sizes the
 * shared keyed and work tables from the picture and measures its dominant screen colour. A null
 * picture, an undrawn type, a second foreground and setting the same layer twice are covered too.
 */
#include "Modules/App/Render/RenderProcessor.h"

#include "Modules/App/Render/RenderCaches.h"

#include "App/RenderProcessorInspector.h"

#include "KvCommon/KvSystem.h"
#include "KvImageEngine/Keyers/ColorDifferenceKeyer.h"

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tsr::app {
namespace {

using namespace rendertest;

// A picture whose every pixel is different: red x * 20, green y * 20, blue 7, alpha 100 + x + y.
QImage Pattern(int width, int height, QImage::Format format = QImage::Format_ARGB32)
{
    // Always drawn in ARGB32 and converted afterwards, so every format starts from the same
    // values. For 13 x 9 the alpha tops out at 100 + 12 + 8 = 120, and % 256 keeps red and green
    // in range for wide pictures.
    QImage picture(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgba(x * 20 % 256, y * 20 % 256, 7, 100 + x + y));
    return format == QImage::Format_ARGB32 ? picture : picture.convertToFormat(format);
}

// QRgb holds alpha, red, green and blue; this reorders them into the memory order PixelAt returns.
Bytes Expected(QRgb pixel)
{
    return {std::uint8_t(qBlue(pixel)), std::uint8_t(qGreen(pixel)), std::uint8_t(qRed(pixel)),
            std::uint8_t(qAlpha(pixel))};
}

// A JPEG file whose EXIF block records the orientation; only its metadata is ever read.
QString JpegWithOrientation(QTemporaryDir const& dir, int orientation)
{
    // Writes a 16-bit value high byte first, as the "MM" TIFF byte order requires.
    auto put16 = [](QByteArray& bytes, unsigned value) {
        bytes.append(char(value >> 8)).append(char(value & 0xFF));
    };
    QByteArray tiff("MM");
    // 42 is the TIFF marker; the next two writes are the 32-bit offset of the first directory, in
    // two halves.
    put16(tiff, 42);
    put16(tiff, 0);
    put16(tiff, 8); // IFD0 at offset 8
    put16(tiff, 1); // one entry: orientation, SHORT, count 1
    // Tag 274 is orientation and type 3 is SHORT. The count 1 fills 32 bits as 0 then 1, and the
    // value takes the first half of the 4-byte value field, with 0 after it.
    for (unsigned value : {274U, 3U, 0U, 1U, unsigned(orientation), 0U})
        put16(tiff, value);
    put16(tiff, 0);
    put16(tiff, 0); // no next IFD
    // The explicit size keeps the two NUL bytes of the EXIF header.
    QByteArray const payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment;
    // FF E1 is the APP1 marker that carries EXIF.
    segment.append(char(0xFF)).append(char(0xE1));
    // The segment length counts its own two bytes and the payload, but not the marker.
    put16(segment, unsigned(payload.size() + 2));
    segment += payload;

    // Start of image, the EXIF segment, end of image: no pixels are needed.
    QByteArray const jpeg = QByteArray("\xFF\xD8", 2) + segment + QByteArray("\xFF\xD9", 2);

    QString const path = dir.filePath(QStringLiteral("o%1.jpg").arg(orientation));
    QFile file(path);
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(jpeg);
    return path;
}

class RenderProcessorSetLayerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Also called inside table tests, so that each case starts from a fresh processor.
        processor = MakeProcessor();
        ASSERT_TRUE(processor);
    }
    // Puts the core count override back to 0, so the worker counts set by the colour test do not
    // carry over.
    void TearDown() override { kvn::KvSystem::SetCPUCoreCountOverride(0); }

    RenderProcessorImpl& State() { return RenderProcessorInspector::State(*processor); }
    RenderImagePtr Source(std::shared_ptr<ImageLayer> const& layer, kvn::image::KvDownsampleFactor factor)
    {
        // value() on a missing layer or scale gives a null pointer, which SizeOf reports as -1 x
        // -1.
        return State().m_sourceImages.value(layer->Id()).value(factor);
    }

    std::unique_ptr<RenderProcessor> processor;
};

TEST_F(RenderProcessorSetLayerTest, EachLayerTypeGetsItsCachesWithEveryFlagClear)
{
    struct Case {
        int type;
        // Whether transformed images, filter flags and the foreground's shared tables should exist
        // for the type.
        bool transformed, filterFlags, foregroundTables;
    };
    std::vector<Case> const cases = {
        {LayerTypeBackground, true, true, false},
        {LayerTypeForeground, true, true, true},
        {LayerTypeOverlay, false, false, false},
        {LayerTypeImage, false, false, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        // A fresh processor per case, since the shared foreground tables would otherwise remain
        // from earlier cases.
        SetUp();
        auto const layer = MakeLayer(c.type);
        ASSERT_EQ(processor->SetLayer(layer, Pattern(12, 8)), TSSuccess);
        QUuid const& id = layer->Id();

        EXPECT_EQ(SizeOf(Source(layer, kFull)), QSize(12, 8));
        // 12 / 4 = 3 wide, and 8 * 3 / 12 = 2 high.
        EXPECT_EQ(SizeOf(Source(layer, kQuarter)), QSize(3, 2));
        ImageCache const window = State().m_layerImages.value(id);
        // Window images take the window's size, not the picture's: 9 x 7, and 3 x 2 at quarter
        // scale from 9 and 7 divided by four and rounded up.
        EXPECT_EQ(SizeOf(window.value(kFull)), QSize(9, 7));
        EXPECT_EQ(SizeOf(window.value(kQuarter)), QSize(3, 2));
        EXPECT_TRUE(AllZero(window.value(kFull)) && AllZero(window.value(kQuarter)));
        EXPECT_EQ(State().m_transformedImages.contains(id), c.transformed);
        // Every type gets transform flags, all false.
        EXPECT_EQ(State().m_transformValid.value(id), CreateBoolHash(false));
        EXPECT_EQ(State().m_filterValid.contains(id), c.filterFlags);
        // Foreground-only tables hold one entry per scale, two in all.
        EXPECT_EQ(State().m_keyedImages.size(), c.foregroundTables ? 2 : 0);
        EXPECT_EQ(State().m_foregroundWorkImages.size(), c.foregroundTables ? 2 : 0);
        EXPECT_EQ(State().m_alphaWindowCache.size(), c.foregroundTables ? 2 : 0);
        EXPECT_EQ(State().m_keyValid.size(), c.foregroundTables ? 2 : 0);
        EXPECT_EQ(State().m_maskValid.size(), c.foregroundTables ? 2 : 0);
        EXPECT_EQ(State().m_shadowValid.size(), c.foregroundTables ? 2 : 0);
        RenderLevel restart = RenderLevel(0);
        // Right after SetLayer, IsCacheValid reports nothing valid.
        EXPECT_FALSE(processor->IsCacheValid(layer, kQuarter, restart));
        if (c.foregroundTables) {
            EXPECT_EQ(SizeOf(State().m_keyedImages.value(kFull)), QSize(12, 8));
            EXPECT_EQ(SizeOf(State().m_keyedImages.value(kQuarter)), QSize(3, 2));
            EXPECT_EQ(SizeOf(State().m_foregroundWorkImages.value(kQuarter)), QSize(3, 2));
            // The alpha window cache follows the window width, 9, while the keyed image follows
            // the picture.
            EXPECT_EQ(State().m_alphaWindowCache.value(kFull)->Width(), 9U);
            EXPECT_TRUE(AllZero(State().m_keyedImages.value(kFull)));
        }
    }
}

TEST_F(RenderProcessorSetLayerTest, SourcePixelsAreThePictureInBlueGreenRedAlphaOrder)
{
    struct Case {
        QImage::Format format;
        bool opaque; // a format without alpha comes out with alpha 255
    };
    std::vector<Case> const cases = {
        {QImage::Format_ARGB32, false},
        {QImage::Format_ARGB32_Premultiplied, false}, // straight again: alpha kept, colours rounded
        {QImage::Format_RGB32, true},
        {QImage::Format_RGB888, true},
        {QImage::Format_Indexed8, false}, // its colour table keeps the alpha
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "format " << int(c.format));
        auto const layer = MakeLayer(LayerTypeBackground);
        QImage const picture = Pattern(13, 9, c.format);
        ASSERT_EQ(processor->SetLayer(layer, picture), TSSuccess);
        RenderImagePtr const full = Source(layer, kFull);
        ASSERT_EQ(SizeOf(full), QSize(13, 9));
        EXPECT_EQ(full->PixelChannelOrder(), kvn::image::KvChannelOrderBGRA);
        // Expected values come from converting back to straight ARGB32, which carries the same
        // rounding a premultiplied format brings.
        QImage const straight = picture.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 13; ++x) {
                Bytes const bytes = PixelAt(full, unsigned(x), unsigned(y));
                ASSERT_EQ(bytes, Expected(straight.pixel(x, y))) << x << "," << y;
                if (c.opaque) {
                    // Formats without alpha must give 255.
                    ASSERT_EQ(bytes[3], 255);
                }
            }
        // The quarter samples the nearest pixel: 13 wide gives 3 x 2.
        RenderImagePtr const quarter = Source(layer, kQuarter);
        ASSERT_EQ(SizeOf(quarter), QSize(3, 2));
        // The quarter must equal Qt's nearest-pixel scaling to width 3, which keeps 2 of the 9
        // rows.
        QImage const sampled = straight.scaledToWidth(3, Qt::FastTransformation);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(PixelAt(quarter, unsigned(x), unsigned(y)), Expected(sampled.pixel(x, y)));
    }
}

TEST_F(RenderProcessorSetLayerTest, QuarterSourcesAreTruncatedInWidthButNeverEmpty)
{
    struct Case {
        QSize picture;
        QSize quarter;
    };
    // Width is divided by four and truncated, then raised to 1 if it is zero. Height is the
    // picture height scaled by the same ratio, rounded and at least 1. For 3 x 5, width 0 becomes
    // 1 and 5 * 1 / 3 = 1.67 rounds to 2; for 1001 x 1 the height 0.25 rounds to 0 and becomes 1.
    std::vector<Case> const cases = {
        {QSize(1001, 4), QSize(250, 1)}, {QSize(16, 12), QSize(4, 3)}, {QSize(3, 5), QSize(1, 2)},
        {QSize(1, 1), QSize(1, 1)},      {QSize(1001, 1), QSize(250, 1)}, // proportional height rounds to 0
        {QSize(2, 40), QSize(1, 20)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture.width() << " x " << c.picture.height());
        auto const layer = MakeLayer(LayerTypeForeground);
        ASSERT_EQ(processor->SetLayer(layer, Pattern(c.picture.width(), c.picture.height())), TSSuccess);
        EXPECT_EQ(SizeOf(Source(layer, kFull)), c.picture);
        EXPECT_EQ(SizeOf(Source(layer, kQuarter)), c.quarter);
        // The foreground's keyed image follows the same quarter size.
        EXPECT_EQ(SizeOf(State().m_keyedImages.value(kQuarter)), c.quarter);
    }
}

TEST_F(RenderProcessorSetLayerTest, ExifQuarterTurnsAreTurnedUpright)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage const picture = Pattern(8, 4);
    struct Case {
        int orientation;
        QSize size;
    };
    // Orientation 6: a quarter turn clockwise, so the bottom-left pixel lands top-left.
    // Orientation 8: counter-clockwise, so the top-right pixel lands top-left.
    for (Case const& c : std::vector<Case>{{6, QSize(4, 8)}, {8, QSize(4, 8)}, {3, QSize(8, 4)}, {0, QSize(8, 4)}}) {
        SCOPED_TRACE(testing::Message() << "orientation " << c.orientation);
        // Orientation 0 points at a file that is never written, and the picture must come through
        // as given.
        QString const path = c.orientation ? JpegWithOrientation(dir, c.orientation) : dir.filePath("none.jpg");
        auto const layer = MakeLayer(LayerTypeBackground, path);
        ASSERT_EQ(processor->SetLayer(layer, picture), TSSuccess);
        RenderImagePtr const full = Source(layer, kFull);
        ASSERT_EQ(SizeOf(full), c.size);
        // Turned to 4 x 8, the quarter is 1 x 2 (4 / 4 = 1, 8 * 1 / 4 = 2); upright 8 x 4 gives 2
        // x 1.
        EXPECT_EQ(SizeOf(Source(layer, kQuarter)), c.orientation == 6 || c.orientation == 8 ? QSize(1, 2) : QSize(2, 1));
        for (unsigned y = 0; y < unsigned(c.size.height()); ++y)
            for (unsigned x = 0; x < unsigned(c.size.width()); ++x) {
                QRgb source = 0;
                if (c.orientation == 6)
                    source = picture.pixel(int(y), 3 - int(x));
                else if (c.orientation == 8)
                    source = picture.pixel(7 - int(y), int(x));
                else
                    source = picture.pixel(int(x), int(y));
                // Orientation 3 is a half turn, yet the loop expects the picture unchanged, as
                // with no EXIF at all.
                ASSERT_EQ(PixelAt(full, x, y), Expected(source)) << x << "," << y;
            }
    }
}

TEST_F(RenderProcessorSetLayerTest, ForegroundsGetTheirDominantScreenColour)
{
    struct Case {
        int blue;  // blue-dominant pixels of 15
        int green; // green-dominant pixels (the rest are red)
        int type;
        kvn::image::KvKeyColor expected;
    };
    std::vector<Case> const cases = {
        {8, 7, LayerTypeForeground, kvn::image::KvKeyColorBlue},
        {7, 7, LayerTypeForeground, kvn::image::KvKeyColorGreen}, // a tie is green
        {3, 12, LayerTypeForeground, kvn::image::KvKeyColorGreen},
        {15, 0, LayerTypeBackground, kvn::image::KvKeyColorAuto}, // only foregrounds are measured
    };
    // Runs with one worker and with four, so the result must not depend on how the picture is
    // split.
    for (int workers : {1, 4}) {
        kvn::KvSystem::SetCPUCoreCountOverride(workers);
        for (Case const& c : cases) {
            SCOPED_TRACE(testing::Message() << workers << " workers, " << c.blue << " blue, " << c.green << " green");
            QImage picture(5, 3, QImage::Format_RGB32);
            // The first c.blue pixels are blue-dominant, the next c.green green-dominant and the
            // rest red.
            for (int i = 0; i < 15; ++i)
                picture.setPixel(i % 5, i / 5,
                                 i < c.blue ? qRgb(10, 20, 200) : i < c.blue + c.green ? qRgb(10, 200, 20) : qRgb(200, 0, 0));
            auto const layer = MakeLayer(c.type);
            // Reset to Auto so that the colour read back comes from this SetLayer.
            layer->SetDominantKeyColor(kvn::image::KvKeyColorAuto);
            ASSERT_EQ(processor->SetLayer(layer, picture), TSSuccess);
            EXPECT_EQ(layer->DominantKeyColor(), c.expected);
        }
    }
}

TEST_F(RenderProcessorSetLayerTest, ANullPictureReplacesOnlyTheWindowImages)
{
    auto const layer = MakeLayer(LayerTypeForeground);
    ASSERT_EQ(processor->SetLayer(layer, Pattern(8, 8)), TSSuccess);
    processor->SetCacheValid(layer, KeyLevel, kFull, true);
    RenderImagePtr const source = Source(layer, kFull);
    RenderImagePtr const window = State().m_layerImages.value(layer->Id()).value(kFull);
    RenderImagePtr const keyed = State().m_keyedImages.value(kFull);

    // A null picture fails with TSImageStoreFailed but still replaces the window image, while the
    // source, the keyed image and the key flag are kept.
    EXPECT_EQ(processor->SetLayer(layer, QImage()), TSImageStoreFailed);
    EXPECT_NE(State().m_layerImages.value(layer->Id()).value(kFull), window);
    EXPECT_EQ(Source(layer, kFull), source);
    EXPECT_EQ(State().m_keyedImages.value(kFull), keyed);
    EXPECT_TRUE(State().m_keyValid.value(kFull));

    auto const other = MakeLayer(4);
    // Type 4 is refused but still gets its two window images; no source images or transform flags
    // are made for it.
    EXPECT_EQ(processor->SetLayer(other, Pattern(8, 8)), TSLayerTypeNotDrawn);
    EXPECT_EQ(State().m_layerImages.value(other->Id()).size(), 2);
    EXPECT_FALSE(State().m_sourceImages.contains(other->Id()));
    EXPECT_FALSE(State().m_transformValid.contains(other->Id()));
    // A null layer is refused the same way.
    EXPECT_EQ(processor->SetLayer(nullptr, Pattern(8, 8)), TSLayerTypeNotDrawn);
}

TEST_F(RenderProcessorSetLayerTest, ASecondForegroundBecomesTheCurrentOne)
{
    auto const first = MakeLayer(LayerTypeForeground);
    auto const second = MakeLayer(LayerTypeForeground);
    ASSERT_EQ(processor->SetLayer(first, Pattern(8, 8)), TSSuccess);
    for (int level = KeyLevel; level <= MaskLevel; ++level)
        processor->SetCacheValid(first, level, kFull, true);
    // Puts a shadow image in place so its removal below can be seen.
    State().m_shadowImages[kFull] = CreateRenderCache(Source(first, kFull), kvn::image::KvChannelOrderBGRA);

    ASSERT_EQ(processor->SetLayer(second, Pattern(20, 12)), TSSuccess);
    // The shared tables now follow the second picture: 20 x 12, and 5 x 3 at quarter scale.
    EXPECT_EQ(SizeOf(State().m_keyedImages.value(kFull)), QSize(20, 12));
    EXPECT_EQ(SizeOf(State().m_keyedImages.value(kQuarter)), QSize(5, 3));
    // Shadow images are dropped, and the key, mask and shadow flags are reset to false.
    EXPECT_TRUE(State().m_shadowImages.isEmpty());
    EXPECT_EQ(State().m_keyValid, CreateBoolHash(false));
    EXPECT_EQ(State().m_maskValid, CreateBoolHash(false));
    EXPECT_EQ(State().m_shadowValid, CreateBoolHash(false));
    // The first layer keeps its own source and transform flags.
    EXPECT_EQ(SizeOf(Source(first, kFull)), QSize(8, 8));
    EXPECT_TRUE(State().m_transformValid.value(first->Id()).value(kFull)); // its own flags stay
}

TEST_F(RenderProcessorSetLayerTest, ThePictureAgainRenewsEveryImageAndFlag)
{
    auto const layer = MakeLayer(LayerTypeForeground);
    ASSERT_EQ(processor->SetLayer(layer, Pattern(8, 8)), TSSuccess);
    RenderProcessorImpl& state = State();
    // Pointers, so comparing before and after shows whether new images were made.
    std::vector<RenderImagePtr> const before = {
        Source(layer, kFull), Source(layer, kQuarter), state.m_layerImages.value(layer->Id()).value(kFull),
        state.m_transformedImages.value(layer->Id()).value(kFull), state.m_keyedImages.value(kFull),
        state.m_foregroundWorkImages.value(kFull)};
    for (int level = KeyLevel; level <= MaskLevel; ++level)
        for (auto factor : {kFull, kQuarter})
            processor->SetCacheValid(layer, level, factor, true);

    // Same size again, yet every image is replaced and every flag cleared.
    ASSERT_EQ(processor->SetLayer(layer, Pattern(8, 8)), TSSuccess);
    std::vector<RenderImagePtr> const after = {
        Source(layer, kFull), Source(layer, kQuarter), state.m_layerImages.value(layer->Id()).value(kFull),
        state.m_transformedImages.value(layer->Id()).value(kFull), state.m_keyedImages.value(kFull),
        state.m_foregroundWorkImages.value(kFull)};
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_NE(before[i], after[i]) << i;
    RenderLevel restart = RenderLevel(0);
    EXPECT_FALSE(processor->IsCacheValid(layer, kFull, restart));
    // The restart point comes back as KeyLevel, the first stage of a foreground.
    EXPECT_EQ(restart, KeyLevel);
    EXPECT_EQ(state.m_transformValid.value(layer->Id()), CreateBoolHash(false));
    EXPECT_EQ(state.m_filterValid.value(layer->Id()), CreateBoolHash(false));
    EXPECT_EQ(state.m_keyValid, CreateBoolHash(false));
}

} // namespace
} // namespace tsr::app
