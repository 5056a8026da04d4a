/*
 * Shared helpers for the render step tests. MakeStepProject loads a project from generated XML,
 * then resets it to known item lists and canvas settings. Small helpers copy images and set item
 * flags, and a runner repeats a step for every worker count and checks that the results agree.
 * StepProjectXml assembles the XML from StepLayer and the layertest pieces, the layer manager
 * loads it, and tests reach the foreground settings through ForegroundSettingsOf.
 */
#pragma once

// Fixtures of the render step tests: a project with a background, an overlay and one current
// foreground whose lists start empty, and small images.

#include "Modules/App/Model/Canvas.h"
#include "Modules/App/Model/Items/FitTransformItem.h"
#include "Modules/App/Model/Items/TransformList.h"
#include "Modules/App/Model/Items/TransformationTransformItem.h"
#include "Modules/App/Model/Layers/ForegroundImageLayer.h"
#include "Modules/App/Model/Layers/ForegroundImageLayerSettings.h"
#include "Modules/App/Model/Layers/ImageLayer.h"
#include "Modules/App/Model/Layers/ImageLayerSettings.h"
#include "Modules/App/Model/Layers/LayerManager.h"
#include "Modules/App/Model/Lists/CompositeList.h"
#include "Modules/App/Model/Lists/FilterList.h"
#include "Modules/App/Model/Lists/KeyList.h"
#include "Modules/App/Model/Project/Project.h"
#include "Modules/App/Model/Text/TextList.h"

#include "App/LayerTestSupport.h"
#include "KvImageEngine/EngineTestSupport.h"

#include <QTransform>

#include <gtest/gtest.h>

#include <memory>

namespace tsr::app::steptest {

using namespace enginetest;

// Puts n, zero-padded to eight decimal digits, in the first group of an otherwise fixed UUID.
// StepId(5) gives {00000005-0000-4000-8000-000000000000}, and distinct small n give distinct ids.
inline QUuid StepId(int n)
{
    return QUuid::fromString(QStringLiteral("{%1-0000-4000-8000-000000000000}").arg(n, 8, 10, QLatin1Char('0')));
}

// Written as the layer list's foregroundId attribute; the foreground image layer itself uses
// kForegroundId.
inline QUuid const kSlotId = StepId(5);
inline QUuid const kBackgroundId = StepId(10);
inline QUuid const kOverlayId = StepId(20);
inline QUuid const kForegroundId = StepId(1);

// XML for one enabled layer element with the given id, type and size, plus a fixed name, a fixed
// path and 72 dpi.
inline QString StepLayer(QUuid const& id, int type, int width, int height)
{
    return QStringLiteral(R"(<layer enabled="1" collapsed="1"><id><![CDATA[%1]]></id><type>%2</type>)"
                          R"(<name><![CDATA[L]]></name><path><![CDATA[/p/l.png]]></path><width>%3</width>)"
                          R"(<height>%4</height><dpiX>72</dpiX><dpiY>72</dpiY>)"
                          R"(<thumbnailFilename><![CDATA[l.png]]></thumbnailFilename></layer>)")
        .arg(layertest::IdText(id))
        .arg(type)
        .arg(width)
        .arg(height);
}

// The layer list holds the background (type 0, 8 x 6) and the overlay (type 2, 4 x 4). Its
// composite order lists the background before the slot. The default image settings carry layer
// settings for both layers, the overlay's with a transformation item and a fit item. The single
// foreground layer becomes current through currentForegroundId.
inline QString StepProjectXml()
{
    using namespace layertest;
    QString const fit = QStringLiteral(R"(<fitTransformItem collapsed="1" enabled="1"><fit>0</fit></fitTransformItem>)");
    QString const overlayLists = "<transformList>" + kTransformation + fit + "</transformList>";
    QString const layers =
        QStringLiteral(R"(<layerList foregroundId="%1" backgroundId="%2" overlayId="%3">)"
                       R"(<currentSelectedLayer><![CDATA[%4]]></currentSelectedLayer><layerSuffix>1</layerSuffix>)"
                       R"(<compositeOrder><id>%2</id><id>%1</id></compositeOrder>)")
            .arg(IdText(kSlotId), IdText(kBackgroundId), IdText(kOverlayId), IdText(QUuid()))
        + StepLayer(kBackgroundId, 0, 8, 6) + StepLayer(kOverlayId, 2, 4, 4) + "</layerList>";
    QString const foreground =
        QStringLiteral(R"(<foregroundImageLayer enabled="1" collapsed="1" viewed="0" batched="0" unique="0" )"
                       R"(exported="0"><id><![CDATA[%1]]></id><type>1</type><name><![CDATA[f]]></name>)"
                       R"(<path><![CDATA[/shoot/IMG_0042.JPG]]></path><dpiX>72</dpiX><dpiY>72</dpiY>)"
                       R"(<thumbnailFilename><![CDATA[]]></thumbnailFilename></foregroundImageLayer>)")
            .arg(IdText(kForegroundId));
    QString const foregrounds = R"(<foregroundImageLayerList collapsed="0" enabled="1"><defaultImageSettings>)"
        + ForegroundSettings() + "<layerSettings>" + LayerSetting(kBackgroundId) + LayerSetting(kOverlayId, overlayLists)
        + "</layerSettings></defaultImageSettings>" + foreground + "</foregroundImageLayerList>";
    return "<project><currentForegroundId><![CDATA[" + IdText(kForegroundId) + "]]></currentForegroundId>" + layers
        + foregrounds + "</project>";
}

// The project of the fixture. Every item list of the foreground starts empty; the background and
// the overlay hold one transformation item at its defaults (the overlay also a fit item), the
// background an empty filter list. The canvas is 1000 x 800 at zoom 1, centred at (0, 0).
inline std::shared_ptr<Project> MakeStepProject()
{
    auto project = std::make_shared<Project>();
    auto parsed = itemtest::Parse(StepProjectXml());
    // Uses EXPECT rather than ASSERT, because gtest's fatal assertions only work in functions
    // returning void.
    EXPECT_EQ(project->GetLayerManager()->LoadFromXml(parsed.root), TSSuccess);
    auto const manager = project->GetLayerManager();
    auto const settings = manager->GetForegroundSettings();
    EXPECT_NE(settings, nullptr);
    if (settings) {
        // Cleared after loading, so each test starts from empty lists whatever
        // ForegroundSettings() wrote.
        settings->Keys().Clear();
        settings->Filters().Clear();
        settings->Compositors().Clear();
        settings->Transforms().Clear();
        settings->TextItems().Clear();
    }
    auto const background = manager->GetLayerSettings(LayerTypeBackground);
    EXPECT_NE(background, nullptr);
    if (background) {
        background->Filters().Clear();
        // Rebuilt from default items, so the background and overlay transforms do not depend on
        // the XML.
        background->Transforms().Clear();
        background->Transforms().Add(std::make_shared<TransformationTransformItem>());
    }
    auto const overlay = manager->GetLayerSettings(LayerTypeOverlay);
    EXPECT_NE(overlay, nullptr);
    if (overlay) {
        overlay->Transforms().Clear();
        overlay->Transforms().Add(std::make_shared<TransformationTransformItem>());
        overlay->Transforms().Add(std::make_shared<FitTransformItem>(FitToCanvas));
    }
    // These canvas values are the ones the tests' worked numbers rely on.
    Canvas* canvas = project->GetCanvas();
    canvas->SetDimensions(1000, 800);
    canvas->SetScale(1.0f);
    canvas->SetCentre(0, 0);
    canvas->SetPosition(0, 0);
    return project;
}

inline std::shared_ptr<ForegroundImageLayerSettings> ForegroundSettingsOf(Project const& project)
{
    return project.GetLayerManager()->GetForegroundSettings();
}

// Returns null when the list has no transformation item, or when the found item is not a
// TransformationTransformItem, since dynamic_pointer_cast yields null on a mismatch.
inline std::shared_ptr<TransformationTransformItem> FirstTransformation(TransformList const& list)
{
    std::shared_ptr<AbstractTransformItem> item;
    list.GetFilterByType(TransformItemTransformation, item);
    return std::dynamic_pointer_cast<TransformationTransformItem>(item);
}

// Exact comparison of two transforms, element by element.
inline void ExpectSameTransform(QTransform const& actual, QTransform const& expected)
{
    // Only the six affine terms are compared; the perspective terms are not.
    EXPECT_DOUBLE_EQ(actual.m11(), expected.m11());
    EXPECT_DOUBLE_EQ(actual.m12(), expected.m12());
    EXPECT_DOUBLE_EQ(actual.m21(), expected.m21());
    EXPECT_DOUBLE_EQ(actual.m22(), expected.m22());
    EXPECT_DOUBLE_EQ(actual.dx(), expected.dx());
    EXPECT_DOUBLE_EQ(actual.dy(), expected.dy());
}

// An item flag pair in one call.
template <typename Item>
std::shared_ptr<Item> WithFlags(std::shared_ptr<Item> item, bool enabled, bool active)
{
    // Returns the same pointer, so the call can wrap a make_shared inline.
    item->SetEnabled(enabled);
    item->SetActive(active);
    return item;
}

// A copy of an engine image with its own buffer.
inline std::shared_ptr<KvImage8> CopyOf(KvImage8 const& image)
{
    auto copy = std::make_shared<KvImage8>(image.Width(), image.Height(), image.PixelChannelOrder(), false);
    // An empty image has no buffer, so there is nothing to copy.
    if (image.BufferSize())
        std::memcpy(copy->Buffer(), image.Buffer(), image.BufferSize());
    return copy;
}

// What a step gave: its status and the destination's pixels.
struct StepRun {
    TSerr status;
    Bytes pixels;
};

// Runs step(input, output) from a copy of source into a fresh destination filled with `fill`,
// once with every worker count; the status and pixels must not depend on the count. Returns the
// first run.
template <typename Step>
StepRun RunStepWithAllWorkerCounts(KvImage8 const& source, unsigned char fill, Step&& step)
{
    // Returned unchanged when WorkerCounts() is empty.
    StepRun first {TSSuccess, {}};
    for (int workers : WorkerCounts()) {
        ScopedWorkerCount forced(workers);
        // A fresh input for each run, so a step that changes its input in place cannot affect the
        // next run.
        auto const input = CopyOf(source);
        auto const output = MakeFilledImage(source.Width(), source.Height(), {fill, fill, fill, fill});
        TSerr const status = step(input, output);
        // The first worker count gives the reference, and every later run is compared against it.
        if (workers == WorkerCounts().front()) {
            first = {status, Pixels(*output)};
            continue;
        }
        EXPECT_EQ(status, first.status) << workers << " workers";
        EXPECT_TRUE(Pixels(*output) == first.pixels) << "pixels differ with " << workers << " workers";
    }
    return first;
}

} // namespace tsr::app::steptest
