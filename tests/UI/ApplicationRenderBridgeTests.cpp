/*
 * Checks how the application passes layer invalidations, refresh requests, canvas renders and
 * export calls on to its render pipeline. The fixture builds a project with pictures in the
 * background, the overlay, one extra image layer and the foreground, then reads the pipeline's
 * private state through the inspector. Invalidation tests follow one pattern: SetAllFlags marks
 * every stage valid, a single call is made, and ClearedFlags is compared with the expected set of
 * "layer.stage.factor" names. Refresh tests watch the two SignalCanvasRefreshRequested overloads
 * with signal spies instead of reading flags.
 */
#include "Modules/UI/Application/Application.h"

#include "UI/ApplicationTestSupport.h"

#include "App/RenderProcessorInspector.h"

#include "Modules/UI/Application/TsrDocument.h"

#include "Modules/App/Model/Layers/ForegroundImageLayer.h"
#include "Modules/App/Model/Layers/ImageLayer.h"
#include "Modules/App/Model/Layers/ImageLayerList.h"
#include "Modules/App/Model/Layers/LayerManager.h"
#include "Modules/App/Model/Project/Project.h"

#include "KvImageEngine/Core/KvImage8.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace tsr::ui {
namespace {

using namespace shelltest;
using app::RenderProcessorInspector;
using kvn::image::KvDownsampleFactor;

// These are the only two scales the tests use. The expected flag names show that std::to_string
// prints kFull as 0 and kQuarter as 3.
constexpr KvDownsampleFactor kFull = kvn::image::KvDownsampleNone;
constexpr KvDownsampleFactor kQuarter = kvn::image::KvDownsampleQuarter;

// One small picture of a single colour, used both as layer content and as a target whose pixels
// must stay untouched.
QImage Picture(QColor const& colour)
{
    QImage image(16, 12, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

using FlagSet = std::set<std::string>;

// A project with a picture in the background, the overlay, one extra layer and the foreground.
class RenderBridgeTest : public ApplicationTest {
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        project = CurrentProject();
        manager = project->GetLayerManager();
        extra = std::make_shared<app::ImageLayer>(app::LayerTypeImage, QStringLiteral("extra"), QString());
        ASSERT_EQ(manager->AddLayer(extra), app::TSSuccess);
        // Appending the extra layer's id puts it last in the composite order, which is the list
        // the render walk and InvalidateAllRenderEngineLayers go through.
        QList<QUuid> order = manager->LayerList()->CompositeOrder();
        order.append(extra->Id());
        manager->UpdateCompositionOrderList(order);

        // Background, overlay and foreground are addressed by type with a null id, while the image
        // type also needs the extra layer's id. The overlay picture is fully transparent.
        ASSERT_TRUE(app.SetLayerImage(app::LayerTypeBackground, Write("bg.png", Qt::blue), QUuid()));
        ASSERT_TRUE(app.SetLayerImage(app::LayerTypeOverlay, Write("ov.png", Qt::transparent), QUuid()));
        ASSERT_TRUE(app.SetLayerImage(app::LayerTypeImage, Write("ex.png", Qt::yellow), extra->Id()));
        ASSERT_TRUE(app.SetLayerImage(app::LayerTypeForeground, Write("fg.png", Qt::green), QUuid()));
        background = manager->GetBackground();
        overlay = manager->GetOverlay();
        foreground = manager->GetForeground(manager->CurrentForegroundId());
        ASSERT_TRUE(background && overlay && foreground);
        // Refresh requests name the foreground by this slot id rather than by the loaded
        // foreground's own id, and the cases below check both ids.
        foregroundSlot = manager->LayerList()->StaticForegroundId();
        // Short labels for ClearedFlags. A layer id that is missing from this map is never
        // inspected.
        names = {{background->Id(), "bg"}, {overlay->Id(), "ov"}, {extra->Id(), "ex"}, {foreground->Id(), "fg"}};
    }

    QString Write(char const* name, QColor const& colour)
    {
        return WritePicture(pictures, QString::fromLatin1(name), Picture(colour), "PNG");
    }

    // Reaches the processor's private implementation, so tests can set and read its validity
    // flags, source images and canvas images directly.
    app::RenderProcessorImpl& Pipeline() { return RenderProcessorInspector::State(*ApplicationInspector::Processor(app)); }

    // Every stage flag of every layer at both scales.
    void SetAllFlags()
    {
        app::RenderProcessorImpl& state = Pipeline();
        for (KvDownsampleFactor f : {kFull, kQuarter}) {
            for (auto const& [id, name] : names) {
                state.m_transformValid[id][f] = true;
                state.m_filterValid[id][f] = true;
            }
            // Key, mask and shadow flags are kept per scale, not per layer, so each is set once
            // for each factor.
            state.m_keyValid[f] = true;
            state.m_maskValid[f] = true;
            state.m_shadowValid[f] = true;
        }
    }

    // The flags that are not set, named "layer.stage.factor".
    FlagSet ClearedFlags()
    {
        app::RenderProcessorImpl& state = Pipeline();
        FlagSet cleared;
        for (KvDownsampleFactor f : {kFull, kQuarter}) {
            std::string const suffix = "." + std::to_string(f);
            for (auto const& [id, name] : names) {
                // value() yields false for an absent layer or factor, so a flag that was never set
                // also counts as cleared.
                if (!state.m_transformValid.value(id).value(f))
                    cleared.insert(name + ".transform" + suffix);
                if (!state.m_filterValid.value(id).value(f))
                    cleared.insert(name + ".filter" + suffix);
            }
            // Key and mask are reported under "fg" even though they are not stored per layer.
            // Shadow has no layer prefix at all.
            if (!state.m_keyValid.value(f))
                cleared.insert("fg.key" + suffix);
            if (!state.m_maskValid.value(f))
                cleared.insert("fg.mask" + suffix);
            if (!state.m_shadowValid.value(f))
                cleared.insert("shadow" + suffix);
        }
        return cleared;
    }

    QTemporaryDir pictures;
    std::shared_ptr<app::Project> project;
    std::shared_ptr<app::LayerManager> manager;
    std::shared_ptr<app::ImageLayer> background, overlay, extra, foreground;
    QUuid foregroundSlot;
    std::map<QUuid, std::string> names;
};

TEST_F(RenderBridgeTest, InvalidationByIdReachesBackgroundOverlayAndExtraLayersOnly)
{
    struct Case {
        QUuid id;
        app::RenderLevel level;
        KvDownsampleFactor factor;
        FlagSet cleared;
    };
    // An invalidation by id clears exactly one stage of one layer at one factor; for example a
    // background FilterLevel call leaves bg.transform set. The foreground slot id, the
    // foreground's own id and an unknown id all clear nothing.
    Case const cases[] = {
        {background->Id(), app::TransformLevel, kQuarter, {"bg.transform.3"}},
        {background->Id(), app::FilterLevel, kFull, {"bg.filter.0"}},
        {overlay->Id(), app::TransformLevel, kFull, {"ov.transform.0"}},
        {extra->Id(), app::TransformLevel, kQuarter, {"ex.transform.3"}},
        {foregroundSlot, app::KeyLevel, kQuarter, {}},
        {foreground->Id(), app::TransformLevel, kQuarter, {}},
        {QUuid::createUuid(), app::TransformLevel, kQuarter, {}},
    };
    for (Case const& c : cases) {
        // Flags are reset before each case, so the cleared set holds only what that case's call
        // removed.
        SetAllFlags();
        app.InvalidateRenderEngineLayer(c.id, c.level, c.factor);
        EXPECT_EQ(ClearedFlags(), c.cleared) << c.id.toString().toStdString() << " level " << c.level;
    }
}

TEST_F(RenderBridgeTest, InvalidationByTypePicksTheLayerOfThatTypeExceptWhileEffectsAreShown)
{
    struct Case {
        app::LayerType type;
        app::RenderLevel level;
        bool selectExtra;
        FlagSet cleared;
    };
    // Each foreground level clears one flag: KeyLevel clears key, TransformLevel clears the
    // foreground transform, MaskLevel clears mask. The image type needs a selection to act, and
    // the cast value LayerType(5) clears nothing.
    Case const cases[] = {
        {app::LayerTypeBackground, app::FilterLevel, false, {"bg.filter.3"}},
        {app::LayerTypeForeground, app::KeyLevel, false, {"fg.key.3"}},
        {app::LayerTypeForeground, app::TransformLevel, false, {"fg.transform.3"}},
        {app::LayerTypeForeground, app::MaskLevel, false, {"fg.mask.3"}},
        {app::LayerTypeOverlay, app::TransformLevel, false, {"ov.transform.3"}},
        {app::LayerTypeImage, app::TransformLevel, true, {"ex.transform.3"}},
        {app::LayerTypeImage, app::TransformLevel, false, {}},
        {app::LayerType(5), app::TransformLevel, false, {}},
    };
    // Every case runs once in the canvas section and again in the effects section, where nothing
    // at all may be cleared.
    for (app::ToolsetSections section : {app::CanvasToolset, app::EffectsToolset}) {
        project->SetCurrentToolset(section);
        for (Case const& c : cases) {
            // The image type is resolved through the current selection: with the extra layer
            // selected its transform clears, and with a null selection nothing does.
            manager->LayerList()->SetCurrentlySelectedLayer(c.selectExtra ? extra->Id() : QUuid());
            SetAllFlags();
            // The test program's application records this call; the real one is asked here.
            app.Application::InvalidateRenderEngineLayer(c.type, c.level, kQuarter);
            EXPECT_EQ(ClearedFlags(), section == app::EffectsToolset ? FlagSet{} : c.cleared)
                << "section " << section << " type " << c.type << " level " << c.level;
        }
    }
}

TEST_F(RenderBridgeTest, InvalidatingAllLayersRestartsTheForegroundKeyAndEveryOtherTransform)
{
    // An extra layer without a picture is marked too.
    auto empty = std::make_shared<app::ImageLayer>(app::LayerTypeImage, QStringLiteral("empty"), QString());
    ASSERT_EQ(manager->AddLayer(empty), app::TSSuccess);
    QList<QUuid> order = manager->LayerList()->CompositeOrder();
    order.append(empty->Id());
    order.append(QUuid::createUuid()); // an id that names no layer is passed over
    manager->UpdateCompositionOrderList(order);
    names[empty->Id()] = "em";

    // Invalidating all layers clears the foreground's key rather than its transform, plus the
    // transform of every other layer in the composite order, the empty one included. Filter, mask
    // and shadow flags stay set.
    SetAllFlags();
    app.InvalidateAllRenderEngineLayers(kQuarter);
    EXPECT_EQ(ClearedFlags(), (FlagSet{"fg.key.3", "bg.transform.3", "ov.transform.3", "ex.transform.3", "em.transform.3"}));

    // The spy is attached only here, so its count reflects UpdateAllRenderEngineLayers alone. That
    // call clears the same flags at kFull and emits one whole-canvas refresh carrying that factor.
    QSignalSpy all(&app, qOverload<KvDownsampleFactor>(&Application::SignalCanvasRefreshRequested));
    SetAllFlags();
    app.UpdateAllRenderEngineLayers(kFull);
    EXPECT_EQ(ClearedFlags(), (FlagSet{"fg.key.0", "bg.transform.0", "ov.transform.0", "ex.transform.0", "em.transform.0"}));
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0][0].value<KvDownsampleFactor>(), kFull);
}

TEST_F(RenderBridgeTest, RefreshRequestsNameTheLayerOfTheTypeAndIgnoreTheEffectsSection)
{
    // The effects section is set first to show that refresh requests, unlike invalidations, still
    // go out there.
    project->SetCurrentToolset(app::EffectsToolset);
    QSignalSpy one(&app, qOverload<QUuid, app::RenderLevel, KvDownsampleFactor>(&Application::SignalCanvasRefreshRequested));
    QSignalSpy all(&app, qOverload<KvDownsampleFactor>(&Application::SignalCanvasRefreshRequested));

    struct Case {
        app::LayerType type;
        bool selectExtra;
        QUuid expected; // null: no request
    };
    // The foreground is named by its slot id. The image type names the selected extra layer, and
    // it emits nothing without a selection, as does LayerType(4).
    Case const cases[] = {
        {app::LayerTypeBackground, false, background->Id()}, {app::LayerTypeForeground, false, foregroundSlot},
        {app::LayerTypeOverlay, false, overlay->Id()},       {app::LayerTypeImage, true, extra->Id()},
        {app::LayerTypeImage, false, QUuid()},               {app::LayerType(4), false, QUuid()},
    };
    for (Case const& c : cases) {
        manager->LayerList()->SetCurrentlySelectedLayer(c.selectExtra ? extra->Id() : QUuid());
        // Only the per-layer spy is cleared between cases. The whole-canvas spy keeps counting, so
        // its final count of 1 shows that no per-layer update emitted it.
        one.clear();
        app.UpdateRenderEngineLayer(c.type, app::FilterLevel, kQuarter);
        if (c.expected.isNull()) {
            EXPECT_EQ(one.size(), 0) << c.type;
            continue;
        }
        ASSERT_EQ(one.size(), 1) << c.type;
        EXPECT_EQ(one[0][0].toUuid(), c.expected) << c.type;
        EXPECT_EQ(one[0][1].value<app::RenderLevel>(), app::FilterLevel);
        EXPECT_EQ(one[0][2].value<KvDownsampleFactor>(), kQuarter);
    }

    // The foreground slot is named even when no foreground is loaded.
    manager->Clear(app::LayerTypeForeground);
    one.clear();
    app.UpdateRenderEngineLayer(app::LayerTypeForeground, app::KeyLevel, kFull);
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0][0].toUuid(), foregroundSlot);

    app.UpdateAllTransformRenderEngineLayers(kQuarter);
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0][0].value<KvDownsampleFactor>(), kQuarter);
}

TEST_F(RenderBridgeTest, RemovingALayerDropsItsImagesAndRedrawsTheWholeCanvas)
{
    QSignalSpy all(&app, qOverload<KvDownsampleFactor>(&Application::SignalCanvasRefreshRequested));
    // The extra layer's source images were loaded by SetLayerImage in SetUp. Removing the layer
    // drops them and asks for a redraw of the whole canvas at kFull.
    ASSERT_TRUE(Pipeline().m_sourceImages.contains(extra->Id()));
    app.RemoveRenderEngineLayer(extra);
    EXPECT_FALSE(Pipeline().m_sourceImages.contains(extra->Id()));
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0][0].value<KvDownsampleFactor>(), kFull);
}

TEST_F(RenderBridgeTest, ShadowAndMatteForwardsReachThePipeline)
{
    SetAllFlags();
    app.InvalidateRenderEngineShadowCache(kQuarter);
    EXPECT_EQ(ClearedFlags(), FlagSet{"shadow.3"});
    // Flags are not reset between the two calls, so the second set still contains shadow.3 next to
    // the newly cleared shadow.0.
    app.InvalidateAllRenderEngineShadowCache();
    EXPECT_EQ(ClearedFlags(), (FlagSet{"shadow.0", "shadow.3"}));

    app.EnableMatteView(true);
    EXPECT_TRUE(Pipeline().m_matteView);
    app.EnableMatteView(false);
    EXPECT_FALSE(Pipeline().m_matteView);
}

TEST_F(RenderBridgeTest, CanvasRendersAreRefusedWhileExporting)
{
    QImage image = Picture(Qt::red);
    QImage const before = image;
    // TearDown clears this flag again for the tests that follow.
    app.SetExportingFlag(true);
    EXPECT_EQ(app.RenderCanvasImage(image, kFull), app::TSCanvasRenderRefused);
    EXPECT_EQ(app.RenderCanvasImage(image, background->Id(), app::FilterLevel, kQuarter), app::TSCanvasRenderRefused);
    // Equal pixels and an unchanged buffer address together show that the refused renders neither
    // wrote into image nor replaced it.
    EXPECT_EQ(image, before);
    EXPECT_EQ(image.constBits(), before.constBits());
}

TEST_F(RenderBridgeTest, CanvasRendersComposeIntoThePipelinesOwnPixels)
{
    QRect const window = app.WindowCacheRect();
    struct Case {
        KvDownsampleFactor factor;
        QSize size;
    };
    // The quarter size rounds up. A width of 1921 gives (1921 + 3) / 4 = 481, and a width of 1920
    // gives 480.
    Case const cases[] = {
        {kFull, window.size()},
        {kQuarter, QSize((window.width() + 3) / 4, (window.height() + 3) / 4)},
    };
    for (Case const& c : cases) {
        QImage image;
        ASSERT_EQ(app.RenderCanvasImage(image, c.factor), app::TSSuccess) << c.factor;
        EXPECT_EQ(image.size(), c.size);
        auto const& canvas = kvn::image::AsImage8(*Pipeline().m_canvasImages.value(c.factor));
        EXPECT_EQ(image.constBits(), canvas.Buffer()) << "shared, not copied";
        // A whole-canvas render leaves the background's filter and the transforms of the overlay
        // and the extra layer marked valid at the factor it rendered.
        EXPECT_TRUE(Pipeline().m_filterValid.value(background->Id()).value(c.factor));
        EXPECT_TRUE(Pipeline().m_transformValid.value(extra->Id()).value(c.factor));
        EXPECT_TRUE(Pipeline().m_transformValid.value(overlay->Id()).value(c.factor));
    }

    // One named layer, a foreign id and the foreground's own id: each still composes.
    for (QUuid const& id : {background->Id(), foregroundSlot, QUuid::createUuid(), foreground->Id()}) {
        QImage image;
        EXPECT_EQ(app.RenderCanvasImage(image, id, app::FilterLevel, kQuarter), app::TSSuccess);
        EXPECT_EQ(image.size(), cases[1].size);
    }
}

TEST_F(RenderBridgeTest, ALayerThatFailsStopsTheWalkBeforeTheComposite)
{
    // The background keeps its valid flag but loses its pictures: its render runs out of sources.
    Pipeline().m_sourceImages.remove(background->Id());
    QImage image = Picture(Qt::red);
    QImage const before = image;
    // The failure comes back as TSOutOfMemory and image is left untouched. The extra layer's
    // transform flag staying false shows the walk never reached it.
    EXPECT_EQ(app.RenderCanvasImage(image, kFull), app::TSOutOfMemory);
    EXPECT_EQ(image.constBits(), before.constBits());
    EXPECT_FALSE(Pipeline().m_transformValid.value(extra->Id()).value(kFull)) << "the layers above were not rendered";

    // A per-layer render that starts at the background fails the same way and also leaves the
    // image alone.
    EXPECT_EQ(app.RenderCanvasImage(image, background->Id(), app::TransformLevel, kQuarter), app::TSOutOfMemory);
    EXPECT_EQ(image.constBits(), before.constBits());
}

TEST_F(RenderBridgeTest, ExportForwardsRenderTheForegroundAndFlattenOntoWhite)
{
    QImage exported;
    // Export is bracketed by RemoveCacheBeforeExport and RestoreCacheAfterExport. Between them the
    // shown foreground renders to a non-null image.
    app.RemoveCacheBeforeExport();
    EXPECT_TRUE(app.GetExportImage(foreground->Id(), exported));
    EXPECT_FALSE(exported.isNull());
    // A foreground of the batch that is not shown is read again from its file.
    auto other = std::make_shared<app::ForegroundImageLayer>(QStringLiteral("other"), pictures.filePath("gone.png"));
    ASSERT_EQ(manager->AddForegroundLayer(other), app::TSSuccess);
    QImage unreadable;
    EXPECT_FALSE(app.GetExportImage(other->Id(), unreadable));
    EXPECT_EQ(app.RestoreCacheAfterExport(), app::TSSuccess);

    // Flattening fully transparent pixels onto white yields opaque white. Pixel (2, 1) is the
    // bottom-right corner of the 3 x 2 image.
    QImage clear(3, 2, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    app.CompositeOntoWhite(clear);
    EXPECT_EQ(clear.pixel(2, 1), qRgba(255, 255, 255, 255));
}

} // namespace
} // namespace tsr::ui
