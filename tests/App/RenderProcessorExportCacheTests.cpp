/*
 * Tests how RenderProcessor swaps its caches around an export, and how it lays a picture over
 * white. The fixture builds a project whose layers each get a 12×8 source picture, then marks
 * every cache flag valid. Through the inspector it can read the processor's private state.
 * RemoveCacheBeforeExport is checked to empty the intermediate image tables while keeping source
 * images, canvas images and flags. RestoreCacheAfterExport is checked to rebuild zero-filled
 * window images only for layers the project still composites, and to lower the flags so each layer
 * type restarts at its own level. Scribble marks existing images, so a rebuilt one can be told
 * from a kept one.
 */
#include "Modules/App/Render/RenderProcessor.h"

#include "Modules/App/Model/Layers/ForegroundImageLayer.h"
#include "Modules/App/Model/Layers/ImageLayerList.h"
#include "Modules/App/Model/Layers/LayerManager.h"
#include "Modules/App/Model/Project/Project.h"
#include "Modules/App/Render/RenderCaches.h"

#include "App/RenderProcessorInspector.h"

#include "KvCommon/KvSystem.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace tsr::app {
namespace {

using namespace rendertest;

// The built-in default project (a background, the foreground slot and an overlay) with an extra
// layer above the slot, an id that names no layer, and two foregrounds, the first one current.
class RenderProcessorExportCacheTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The status starts as an error so that the assertion proves the Project constructor
        // itself reported success.
        TSerr status = TSContentError;
        project = std::make_shared<Project>(status);
        ASSERT_EQ(status, TSSuccess);
        manager = project->GetLayerManager();
        background = manager->GetBackground();
        overlay = manager->GetOverlay();
        ASSERT_TRUE(background && overlay);
        extra = MakeLayer(LayerTypeImage);
        ASSERT_EQ(manager->AddLayer(extra), TSSuccess);
        foreground = std::make_shared<ForegroundImageLayer>(QStringLiteral("f"), QString());
        other = std::make_shared<ForegroundImageLayer>(QStringLiteral("g"), QString());
        ASSERT_EQ(manager->AddForegroundLayer(foreground), TSSuccess);
        ASSERT_EQ(manager->AddForegroundLayer(other), TSSuccess);
        manager->SetCurrentForegroundId(foreground->Id());
        QUuid const slot = manager->LayerList()->StaticForegroundId();
        // The order holds the background, the static foreground slot, an id that names no layer,
        // and the extra layer. The restore must rebuild the real layers and step over the unknown
        // id.
        manager->UpdateCompositionOrderList({background->Id(), slot, QUuid::createUuid(), extra->Id()});

        processor = MakeProcessor(project);
        ASSERT_TRUE(processor);
        // A 12×8 source makes the quarter-scale images 3×2, the sizes checked after a restore.
        QImage picture(12, 8, QImage::Format_ARGB32);
        picture.fill(qRgba(10, 200, 30, 255));
        for (auto const& layer : Layers())
            ASSERT_EQ(processor->SetLayer(layer, picture), TSSuccess);
        // Starting with every flag true lets each test see exactly which flags a call lowers.
        SetEveryFlag();
    }

    void SetEveryFlag()
    {
        // The level loop walks the RenderLevel values as plain integers from KeyLevel to
        // MaskLevel, covering both scales of every layer.
        for (auto const& layer : Layers())
            for (int level = KeyLevel; level <= MaskLevel; ++level)
                for (auto factor : {kFull, kQuarter})
                    processor->SetCacheValid(layer, level, factor, true);
        // Shadow validity is a single per-scale hash rather than a per-layer flag, so it is set
        // apart from the loop.
        State().m_shadowValid = CreateBoolHash(true);
    }

    RenderProcessorImpl& State() { return RenderProcessorInspector::State(*processor); }

    std::vector<std::shared_ptr<ImageLayer>> Layers() const { return {background, overlay, extra, other, foreground}; }

    // Dirty every window image so that a rebuilt one can be told from a kept one.
    void Scribble()
    {
        // Writes 9 into the first byte of each window image. A rebuilt image is zero-filled, so
        // AllZero separates it from one that was kept.
        auto scribble = [](ImageCache const& cache) {
            for (RenderImagePtr const& image : cache)
                kvn::image::AsImage8(*image).Buffer()[0] = 9;
        };
        for (ImageCache const& cache : State().m_layerImages)
            scribble(cache);
        for (ImageCache const& cache : State().m_transformedImages)
            scribble(cache);
        scribble(State().m_keyedImages);
        scribble(State().m_foregroundWorkImages);
    }

    // Both the full and the quarter image must be present and all zero. A layer missing from the
    // table yields an empty cache, so the check returns false.
    bool Rebuilt(LayerImageCache const& table, std::shared_ptr<ImageLayer> const& layer)
    {
        ImageCache const cache = table.value(layer->Id());
        return cache.size() == 2 && AllZero(cache.value(kFull)) && AllZero(cache.value(kQuarter));
    }

    RenderLevel Restart(std::shared_ptr<ImageLayer> const& layer)
    {
        // IsCacheValid writes into this variable the level at which rendering must restart. With
        // every flag set, the tests expect it to stay at 0.
        RenderLevel restart = RenderLevel(0);
        processor->IsCacheValid(layer, kQuarter, restart);
        return restart;
    }

    std::shared_ptr<Project> project;
    std::shared_ptr<LayerManager> manager;
    std::shared_ptr<ImageLayer> background, overlay, extra;
    std::shared_ptr<ForegroundImageLayer> foreground, other;
    std::unique_ptr<RenderProcessor> processor;
};

TEST_F(RenderProcessorExportCacheTest, RemoveEmptiesTheIntermediateCachesAndKeepsTheRest)
{
    // The canvas pointer is captured first, so the pointer comparison shows the canvas images are
    // kept rather than reallocated.
    RenderImagePtr const canvas = State().m_canvasImages.value(kFull);
    // A second round shows that emptying caches that are already empty changes nothing.
    for (int round = 0; round < 2; ++round) {
        processor->RemoveCacheBeforeExport();
        EXPECT_TRUE(State().m_layerImages.isEmpty());
        EXPECT_TRUE(State().m_transformedImages.isEmpty());
        EXPECT_TRUE(State().m_keyedImages.isEmpty());
        EXPECT_TRUE(State().m_shadowImages.isEmpty());
        EXPECT_TRUE(State().m_foregroundWorkImages.isEmpty());
        EXPECT_TRUE(State().m_alphaWindowCache.isEmpty());
        // Five source images, one for each layer in Layers(), stay in place because the export
        // renders from them.
        EXPECT_EQ(State().m_sourceImages.size(), 5);
        EXPECT_EQ(State().m_canvasImages.value(kFull), canvas);
        for (auto const& layer : Layers())
            EXPECT_EQ(Restart(layer), 0); // the flags are not touched
    }
}

TEST_F(RenderProcessorExportCacheTest, RestoreRebuildsTheLayersOfTheProjectStaleAndZeroFilled)
{
    for (bool removedFirst : {false, true}) {
        SCOPED_TRACE(removedFirst ? "after RemoveCacheBeforeExport" : "without RemoveCacheBeforeExport");
        Scribble();
        // A shadow image is planted so that the restore's clearing of the shadow table can be
        // seen.
        State().m_shadowImages[kFull] = CreateRenderCache(State().m_keyedImages.value(kFull), kvn::image::KvChannelOrderBGRA);
        if (removedFirst)
            processor->RemoveCacheBeforeExport();
        ASSERT_EQ(processor->RestoreCacheAfterExport(), TSSuccess);

        // The extra layer gets its layer images back. Only the background and the foreground get
        // transformed images, as the check on extra's absence confirms.
        for (auto const& layer : {background, overlay, extra, std::shared_ptr<ImageLayer>(foreground)})
            EXPECT_TRUE(Rebuilt(State().m_layerImages, layer)) << layer->Type();
        EXPECT_TRUE(Rebuilt(State().m_transformedImages, background));
        EXPECT_TRUE(Rebuilt(State().m_transformedImages, foreground));
        EXPECT_FALSE(State().m_transformedImages.contains(extra->Id()));
        EXPECT_EQ(SizeOf(State().m_keyedImages.value(kFull)), QSize(12, 8));
        EXPECT_EQ(SizeOf(State().m_keyedImages.value(kQuarter)), QSize(3, 2));
        EXPECT_TRUE(AllZero(State().m_keyedImages.value(kFull)));
        EXPECT_EQ(SizeOf(State().m_foregroundWorkImages.value(kFull)), QSize(9, 7));
        EXPECT_TRUE(AllZero(State().m_foregroundWorkImages.value(kFull)));
        EXPECT_EQ(State().m_alphaWindowCache.size(), 2);
        EXPECT_TRUE(State().m_shadowImages.isEmpty());
        EXPECT_EQ(State().m_shadowValid, CreateBoolHash(false));

        // The restart level differs by layer: FilterLevel for the background, TransformLevel for
        // the overlay and the extra layer, KeyLevel for the current foreground.
        EXPECT_EQ(Restart(background), FilterLevel);
        EXPECT_EQ(Restart(overlay), TransformLevel);
        EXPECT_EQ(Restart(extra), TransformLevel);
        EXPECT_EQ(Restart(foreground), KeyLevel);
        EXPECT_EQ(State().m_maskValid, CreateBoolHash(false));
        // Only the current foreground is rebuilt; the other one keeps its flags.
        EXPECT_TRUE(State().m_transformValid.value(other->Id()).value(kQuarter));
        // The restore does not touch the non-current foreground. Its layer images survive only
        // when RemoveCacheBeforeExport has not already emptied the table.
        EXPECT_EQ(State().m_layerImages.contains(other->Id()), !removedFirst);
        // Resetting the flags makes the second round start from the same state as the first.
        SetEveryFlag();
    }
}

TEST_F(RenderProcessorExportCacheTest, WithoutACurrentForegroundItsSlotIsSkipped)
{
    // A null id and an id naming no layer must both count as "no current foreground".
    for (QUuid const& current : {QUuid(), QUuid::createUuid()}) {
        SCOPED_TRACE(current.isNull() ? "null id" : "unknown id");
        manager->SetCurrentForegroundId(current);
        processor->RemoveCacheBeforeExport();
        ASSERT_EQ(processor->RestoreCacheAfterExport(), TSSuccess);
        EXPECT_TRUE(State().m_keyedImages.isEmpty());
        EXPECT_TRUE(State().m_foregroundWorkImages.isEmpty());
        EXPECT_FALSE(State().m_layerImages.contains(foreground->Id()));
        // With no foreground slot rebuilt, the key flags keep the true values set by SetEveryFlag.
        EXPECT_EQ(State().m_keyValid, CreateBoolHash(true));
        EXPECT_TRUE(Rebuilt(State().m_layerImages, background));
        EXPECT_TRUE(Rebuilt(State().m_layerImages, extra));
        EXPECT_TRUE(Rebuilt(State().m_layerImages, overlay));
        SetEveryFlag();
    }
}

TEST_F(RenderProcessorExportCacheTest, ACurrentForegroundWithoutAPictureGetsNoKeyedImages)
{
    // This foreground never goes through SetLayer, so it has no source picture. It still gets
    // zeroed layer images and a KeyLevel restart, but no keyed images.
    auto const unseen = std::make_shared<ForegroundImageLayer>(QStringLiteral("u"), QString());
    ASSERT_EQ(manager->AddForegroundLayer(unseen), TSSuccess);
    manager->SetCurrentForegroundId(unseen->Id());
    processor->RemoveCacheBeforeExport();
    ASSERT_EQ(processor->RestoreCacheAfterExport(), TSSuccess);
    EXPECT_TRUE(State().m_keyedImages.isEmpty());
    EXPECT_TRUE(Rebuilt(State().m_layerImages, unseen));
    EXPECT_EQ(Restart(unseen), KeyLevel);
}

TEST_F(RenderProcessorExportCacheTest, ABackgroundWithoutAPictureIsRebuiltAllTheSame)
{
    // Removing the background drops its source image, yet it stays in the composition order, so
    // the restore rebuilds it anyway.
    ASSERT_EQ(processor->RemoveLayer(background), TSSuccess);
    processor->RemoveCacheBeforeExport();
    ASSERT_EQ(processor->RestoreCacheAfterExport(), TSSuccess);
    EXPECT_TRUE(Rebuilt(State().m_layerImages, background));
    EXPECT_TRUE(Rebuilt(State().m_transformedImages, background));
    EXPECT_FALSE(State().m_sourceImages.contains(background->Id()));
    EXPECT_EQ(State().m_filterValid.value(background->Id()), CreateBoolHash(false));
}

TEST(RenderProcessorExportCacheNotBuiltTest, AnObjectThatWasNotBuiltDoesNothing)
{
    TSerr status = TSSuccess;
    // A null project makes construction fail with TSImageStoreFailed. Every later call must then
    // do nothing: the restore returns the same code and the picture keeps its zero pixel.
    RenderProcessor processor(nullptr, kvn::image::KvChannelOrderBGRA, QRect(), status);
    ASSERT_EQ(status, TSImageStoreFailed);
    processor.RemoveCacheBeforeExport();
    EXPECT_EQ(processor.RestoreCacheAfterExport(), TSImageStoreFailed);
    QImage picture(2, 2, QImage::Format_ARGB32);
    picture.fill(0);
    processor.CompositeOntoWhite(picture);
    EXPECT_EQ(picture.pixel(0, 0), 0U);
}

TEST(RenderProcessorCompositeOntoWhiteTest, LaysThePictureOverOpaqueWhite)
{
    auto processor = MakeProcessor();
    ASSERT_TRUE(processor);
    // Odd sizes, so that the workers' ranges split unevenly.
    QImage source(37, 23, QImage::Format_ARGB32);
    // The pattern spreads alpha across many values on a 37×23 grid.
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            source.setPixel(x, y, qRgba(x * 7 % 256, y * 11 % 256, (x + y) % 256, (x * 13 + y * 5) % 256));
    // Two fixed pixels pin the extremes: an opaque pixel keeps its colour, and a fully transparent
    // one turns white.
    source.setPixel(0, 0, qRgba(10, 20, 30, 255));
    source.setPixel(1, 0, qRgba(10, 20, 30, 0));

    std::vector<QImage> results;
    for (int workers : {1, 5}) {
        // The worker count is forced to 1 and then 5. It is set back to 0 after the loop so the
        // override does not reach later tests.
        kvn::KvSystem::SetCPUCoreCountOverride(workers);
        QImage picture = source.copy();
        uchar const* const before = picture.constBits();
        processor->CompositeOntoWhite(picture);
        ASSERT_EQ(picture.format(), QImage::Format_ARGB32);
        ASSERT_EQ(picture.size(), source.size());
        // The result lives in a different buffer from the one passed in.
        EXPECT_NE(picture.constBits(), before);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                QRgb const in = source.pixel(x, y);
                QRgb const out = picture.pixel(x, y);
                ASSERT_EQ(qAlpha(out), 255) << x << "," << y;
                // colour × alpha + white × the rest, to within rounding
                int const a = qAlpha(in);
                // Blends each channel with white. For example, c = 100 and a = 128 give (12800 +
                // 32385) / 255 ≈ 177.2, and the test allows ±1 for rounding.
                auto mixed = [a](int c) { return (c * a + 255 * (255 - a)) / 255.0; };
                ASSERT_NEAR(qRed(out), mixed(qRed(in)), 1.0) << x << "," << y;
                ASSERT_NEAR(qGreen(out), mixed(qGreen(in)), 1.0) << x << "," << y;
                ASSERT_NEAR(qBlue(out), mixed(qBlue(in)), 1.0) << x << "," << y;
            }
        EXPECT_EQ(picture.pixel(0, 0), qRgba(10, 20, 30, 255));  // opaque keeps its colour
        EXPECT_EQ(picture.pixel(1, 0), qRgba(255, 255, 255, 255)); // transparent becomes white
        results.push_back(picture);
    }
    kvn::KvSystem::SetCPUCoreCountOverride(0);
    // Both worker counts must give identical pictures, not merely close ones.
    EXPECT_EQ(results[0], results[1]);
}

TEST(RenderProcessorCompositeOntoWhiteTest, OtherFormatsAreConvertedFirst)
{
    auto processor = MakeProcessor();
    ASSERT_TRUE(processor);
    // A premultiplied input must come back as straight ARGB32. Its transparent pixels become
    // white, and the opaque pixel keeps its colour because premultiplying at alpha 255 leaves it
    // unchanged.
    QImage picture(3, 2, QImage::Format_ARGB32_Premultiplied);
    picture.fill(qRgba(0, 0, 0, 0));
    picture.setPixel(2, 1, qPremultiply(qRgba(40, 80, 120, 255)));
    processor->CompositeOntoWhite(picture);
    EXPECT_EQ(picture.format(), QImage::Format_ARGB32);
    EXPECT_EQ(picture.pixel(0, 0), qRgba(255, 255, 255, 255));
    EXPECT_EQ(picture.pixel(2, 1), qRgba(40, 80, 120, 255));

    // A null image is left null rather than converted or filled.
    QImage empty;
    processor->CompositeOntoWhite(empty);
    EXPECT_TRUE(empty.isNull());
}

} // namespace
} // namespace tsr::app
