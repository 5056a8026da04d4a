/*
 * Checks the Project model in its two starting states. One is a plain constructed Project, which
 * holds empty text, zero window geometry, no layers and file format 9999. The other is the
 * populated project that DefaultProject builds, with canvas, export settings, fixed-id layers and
 * per-layer item lists. Setters are shown to store out-of-range enum values unchanged, and
 * FileFormatToInt to accept exact texts only. Further tests show that each DefaultProject call
 * builds its own objects, that the layer manager outlives its project, and that the mask and text
 * lookups follow the current foreground settings.
 */
#include "Modules/App/Model/Project/Project.h"

#include "Modules/App/Model/Items/CompositeItemType.h"
#include "Modules/App/Model/Items/TransformItemType.h"
#include "Modules/App/Model/Items/TransformList.h"
#include "Modules/App/Model/Lists/CompositeList.h"
#include "Modules/App/Model/Project/ProjectLookups.h"

#include "App/ProjectTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace tsr::app {
namespace {

using namespace projecttest;

// Fixed ids that DefaultProject gives the foreground slot, the background layer and the overlay
// layer; the tests compare against them rather than searching by type.
QUuid const kForegroundSlot = QUuid::fromString(QStringLiteral("{873e2647-0674-4972-ad43-9fc32b7d7267}"));
QUuid const kBackground = QUuid::fromString(QStringLiteral("{b42b335f-1c3c-4d23-bbec-fabd0f39ec9e}"));
QUuid const kOverlay = QUuid::fromString(QStringLiteral("{fdcc745d-4ce3-4a2c-8e0e-f7defc7776e9}"));

// Packs each item into one number so a whole list compares in a single expectation. For example,
// an item of type 5 that is enabled but not collapsed gives 5 * 4 + 2 = 22. Because the flags only
// add 0 to 3, the type is the number divided by four.
template <typename List>
std::vector<int> TypesAndFlags(List const& list)
{
    // type * 4 + enabled * 2 + collapsed: the order, the classes and the flags in one vector.
    std::vector<int> result;
    for (auto it = list.Begin(); it != list.End(); ++it)
        result.push_back((*it)->Type() * 4 + ((*it)->IsEnabled() ? 2 : 0) + ((*it)->IsCollapsed() ? 1 : 0));
    return result;
}

TEST(ProjectTest, NewProjectHoldsTheInitialValues)
{
    Project const project;
    EXPECT_EQ(project.CurrentToolset(), ImportToolset);
    EXPECT_EQ(project.CurrentLayerType(), LayerTypeForeground);
    EXPECT_EQ(project.ToolsetPosition(), ToolsetRight);
    EXPECT_EQ(project.ToolsetState(), ToolsetExpanded);
    EXPECT_EQ(project.WindowWidth(), 0u);
    EXPECT_EQ(project.WindowHeight(), 0u);
    EXPECT_EQ(project.WindowOffsetX(), 0);
    EXPECT_EQ(project.WindowOffsetY(), 0);
    EXPECT_TRUE(project.CurrentThumbnailFolder().isEmpty());
    EXPECT_TRUE(project.Name().isEmpty());
    EXPECT_TRUE(project.Path().isEmpty());
    // 9999 matches the value FileFormatToInt returns for text it does not accept, as the test
    // below shows.
    EXPECT_EQ(project.FileFormat(), 9999);
    std::shared_ptr<LayerManager> const layers = project.GetLayerManager();
    // The streamed type names the failing layer type if a count is not zero.
    for (LayerType type : {LayerTypeBackground, LayerTypeForeground, LayerTypeOverlay, LayerTypeImage})
        EXPECT_EQ(layers->Count(type), 0u) << type;
}

TEST(ProjectTest, SettersStoreWithoutChecks)
{
    // The casts make enum values that need not match any named enumerator, -1 among them; each
    // getter hands back the same number, so the setters neither clamp nor reject.
    Project project;
    project.SetName(QStringLiteral("n"));
    project.SetPath(QStringLiteral("/p.tsr4"));
    project.SetWindowWidth(800);
    project.SetWindowHeight(600);
    project.SetWindowOffsetX(-3);
    project.SetWindowOffsetY(4);
    project.SetCurrentToolset(ToolsetSections(12));
    project.SetCurrentLayerType(LayerType(7));
    project.SetToolsetPosition(ToolsetPositionID(5));
    project.SetToolsetState(ToolsetStateID(-1));
    project.SetCurrentThumbnailFolder(QStringLiteral("t"));
    EXPECT_EQ(project.Name(), QStringLiteral("n"));
    EXPECT_EQ(project.Path(), QStringLiteral("/p.tsr4"));
    EXPECT_EQ(project.WindowWidth(), 800u);
    EXPECT_EQ(project.WindowHeight(), 600u);
    EXPECT_EQ(project.WindowOffsetX(), -3);
    EXPECT_EQ(project.WindowOffsetY(), 4);
    EXPECT_EQ(project.CurrentToolset(), 12);
    EXPECT_EQ(project.CurrentLayerType(), 7);
    EXPECT_EQ(project.ToolsetPosition(), 5);
    EXPECT_EQ(project.ToolsetState(), -1);
    EXPECT_EQ(project.CurrentThumbnailFolder(), QStringLiteral("t"));
}

TEST(ProjectTest, FileFormatTextsMapExactly)
{
    Project const project;
    struct Case {
        char const* text;
        int number;
    };
    // Only the exact texts 1.0, 2.0 and 4.0 map to their numbers. 3.0, the empty text and near
    // misses all give 9999; the near misses are a missing fraction, a trailing space, a leading
    // zero and an extra zero.
    for (Case const c : {Case{"1.0", 1}, Case{"2.0", 2}, Case{"3.0", 9999}, Case{"4.0", 4}, Case{"", 9999},
                         Case{"4", 9999}, Case{"4.0 ", 9999}, Case{"04.0", 9999}, Case{"4.00", 9999}})
        EXPECT_EQ(project.FileFormatToInt(QString::fromLatin1(c.text)), c.number) << c.text;
}

TEST(ProjectTest, DefaultProjectHoldsTheBuiltInValues)
{
    // DefaultProject starts on the canvas toolset with file format 4, where a plain Project starts
    // on the import toolset with 9999.
    std::shared_ptr<Project> const project = DefaultProject();
    EXPECT_EQ(project->CurrentToolset(), CanvasToolset);
    EXPECT_EQ(project->CurrentLayerType(), LayerTypeForeground);
    EXPECT_EQ(project->ToolsetPosition(), ToolsetRight);
    EXPECT_EQ(project->ToolsetState(), ToolsetExpanded);
    EXPECT_TRUE(project->CurrentThumbnailFolder().isEmpty());
    EXPECT_EQ(project->FileFormat(), 4);

    Canvas const& canvas = *project->GetCanvas();
    EXPECT_EQ(canvas.DimensionType(), CanvasDimensionPreset);
    EXPECT_EQ(canvas.PrinterPageSize(), PageCustom);
    // At scale 1 the actual size equals the nominal 1200 by 1800.
    EXPECT_EQ(canvas.Width(), 1200u);
    EXPECT_EQ(canvas.Height(), 1800u);
    EXPECT_EQ(canvas.ActualWidth(), 1200u);
    EXPECT_EQ(canvas.ActualHeight(), 1800u);
    EXPECT_EQ(canvas.PositionX(), 0);
    EXPECT_EQ(canvas.PositionY(), 0);
    EXPECT_EQ(canvas.Scale(), 1.0f);
    EXPECT_EQ(canvas.Orientation(), CanvasPortrait);
    EXPECT_EQ(canvas.DPI(), 300);
    EXPECT_FALSE(canvas.PrintAsCard());
    EXPECT_FALSE(canvas.UseCanvasColor());
    EXPECT_EQ(canvas.CanvasColor(), QColor(255, 255, 255));

    ExportSettings const& exportSettings = *project->GetExportSettings();
    EXPECT_EQ(exportSettings.Format(), ExportPNG);
    EXPECT_EQ(exportSettings.Quality(), 100);
    EXPECT_TRUE(exportSettings.Path().empty());
    EXPECT_TRUE(exportSettings.Prefix().empty());
    EXPECT_TRUE(exportSettings.Suffix().empty());
    EXPECT_TRUE(exportSettings.IsCodecCollapsed());
    EXPECT_TRUE(exportSettings.IsSelectionCollapsed());

    std::shared_ptr<LayerManager> const layers = project->GetLayerManager();
    // No foreground layer exists yet, but the slot id is fixed and the composite order already
    // lists the background before that slot. The overlay is not in the order yet is still
    // reachable through GetLayer.
    EXPECT_TRUE(layers->CurrentForegroundId().isNull());
    EXPECT_EQ(layers->Count(LayerTypeForeground), 0u);
    EXPECT_EQ(layers->Count(LayerTypeImage), 0u);
    EXPECT_EQ(layers->LayerList()->StaticForegroundId(), kForegroundSlot);
    EXPECT_TRUE(layers->LayerList()->CurrentlySelectedLayer().isNull());
    EXPECT_EQ(layers->LayerList()->LayerSuffix(), 1u);
    EXPECT_EQ(layers->LayerList()->CompositeOrder(), (QList<QUuid>{kBackground, kForegroundSlot}));
    // Both fixed image layers start enabled, collapsed and without a file path.
    for (auto const& [id, type] : {std::pair(kBackground, LayerTypeBackground), std::pair(kOverlay, LayerTypeOverlay)}) {
        std::shared_ptr<ImageLayer> const layer = layers->GetLayer(id);
        ASSERT_TRUE(layer) << type;
        EXPECT_EQ(layer->Type(), type);
        EXPECT_TRUE(layer->IsEnabled());
        EXPECT_TRUE(layer->IsCollapsed());
        EXPECT_TRUE(layer->Path().isEmpty());
    }
    EXPECT_EQ(layers->GetBackground()->Id(), kBackground);
    EXPECT_EQ(layers->GetOverlay()->Id(), kOverlay);

    std::shared_ptr<ForegroundImageLayerSettings> const settings = layers->GetForegroundSettings();
    ASSERT_TRUE(settings);
    // Flags: yuv blur off, colour difference key on and collapsed, ... light spill on.
    EXPECT_EQ(TypesAndFlags(settings->Keys()),
              (std::vector<int>{KeyItemYuvBlur * 4, KeyItemAutoColorDifference * 4 + 3, KeyItemErode * 4,
                                KeyItemAlphaSuperContrast * 4, KeyItemAlphaBlur * 4, KeyItemCrop * 4,
                                KeyItemSpillSuppression * 4 + 3, KeyItemLightSpill * 4 + 3}));
    // Every foreground filter starts disabled and expanded, so each entry is its type times four.
    EXPECT_EQ(TypesAndFlags(settings->Filters()),
              (std::vector<int>{FilterItemTransparency * 4, FilterItemBrightness * 4, FilterItemContrast * 4,
                                FilterItemSaturation * 4, FilterItemSuperContrast * 4,
                                FilterItemColorTemperature * 4, FilterItemColorBalance * 4,
                                FilterItemHueColorize * 4, FilterItemBlur * 4, FilterItemSilhouette * 4}));
    EXPECT_EQ(TypesAndFlags(settings->Compositors()),
              (std::vector<int>{CompositeItemVignette * 4, CompositeItemTint * 4}));
    // The single foreground transform is enabled and collapsed, so 3 is added to its type times
    // four.
    EXPECT_EQ(TypesAndFlags(settings->Transforms()), (std::vector<int>{TransformItemTransformation * 4 + 3}));
    EXPECT_EQ(settings->Masks().Size(), 0u);
    EXPECT_EQ(settings->TextItems().Size(), 0u);
    EXPECT_EQ(LightSpillItem(settings->Keys())->Blur(), 10.0);

    std::shared_ptr<ImageLayerSettings> const background = layers->GetLayerSettings(kBackground);
    ASSERT_TRUE(background);
    // The background gets fewer filters than the foreground: transparency and silhouette are
    // absent.
    EXPECT_EQ(TypesAndFlags(background->Filters()),
              (std::vector<int>{FilterItemBrightness * 4, FilterItemContrast * 4, FilterItemSaturation * 4,
                                FilterItemSuperContrast * 4, FilterItemColorTemperature * 4,
                                FilterItemColorBalance * 4, FilterItemHueColorize * 4, FilterItemBlur * 4}));
    EXPECT_EQ(TypesAndFlags(background->Transforms()), (std::vector<int>{TransformItemTransformation * 4}));
    std::shared_ptr<ImageLayerSettings> const overlay = layers->GetLayerSettings(kOverlay);
    ASSERT_TRUE(overlay);
    // The overlay has no filters but two enabled, collapsed transforms.
    EXPECT_EQ(TypesAndFlags(overlay->Filters()), std::vector<int>{});
    EXPECT_EQ(TypesAndFlags(overlay->Transforms()),
              (std::vector<int>{TransformItemTransformation * 4 + 3, TransformItemFit * 4 + 3}));
}

TEST(ProjectTest, EveryDefaultProjectIsBuiltAfresh)
{
    // Changing the blur radius and DPI of one default project must leave a later one at 0 and 300;
    // this fails if DefaultProject hands out shared settings objects.
    std::shared_ptr<Project> const first = DefaultProject();
    BlurItem(first->GetLayerManager()->GetForegroundSettings()->Filters())->SetRadius(9);
    first->GetCanvas()->SetDPI(72);
    std::shared_ptr<Project> const second = DefaultProject();
    EXPECT_EQ(BlurItem(second->GetLayerManager()->GetForegroundSettings()->Filters())->Radius(), 0.0);
    EXPECT_EQ(second->GetCanvas()->DPI(), 300);
}

TEST(ProjectTest, LayerManagerIsSharedAndOutlivesItsProject)
{
    auto project = std::make_shared<Project>();
    std::shared_ptr<LayerManager> const first = project->GetLayerManager();
    // GetLayerManager returns the same pointer on each call. The weak pointer then shows the
    // caller's copy keeps the manager alive after the project is released.
    EXPECT_EQ(first, project->GetLayerManager());
    std::weak_ptr<LayerManager> const watch = first;
    project.reset();
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(first->Count(LayerTypeForeground), 0u);
}

TEST(ProjectTest, MaskAndTextListsAreThoseOfTheCurrentForeground)
{
    std::shared_ptr<Project> const project = DefaultProject();
    std::shared_ptr<LayerManager> const layers = project->GetLayerManager();
    // In the default project the lookups return the addresses of the lists inside the current
    // foreground settings, not copies.
    EXPECT_EQ(GetMaskList(project), &layers->GetForegroundSettings()->Masks());
    EXPECT_EQ(GetTextList(project), &layers->GetForegroundSettings()->TextItems());

    Enrich(*project);
    std::shared_ptr<ForegroundImageLayerSettings> const own = layers->GetForegroundSettings();
    // After Enrich, the settings reached with no id differ from those for a null id. The lookups
    // follow the no-argument settings, whose mask list now holds one entry.
    ASSERT_NE(own, layers->GetForegroundSettings(QUuid()));
    EXPECT_EQ(GetMaskList(project), &own->Masks());
    EXPECT_EQ(GetMaskList(project)->Size(), 1u);
    EXPECT_EQ(GetTextList(project), &own->TextItems());

    // A project that was never loaded has no foreground settings at all.
    EXPECT_EQ(GetMaskList(std::make_shared<Project>()), nullptr);
    EXPECT_EQ(GetTextList(std::make_shared<Project>()), nullptr);
    // A null project gives null rather than failing.
    EXPECT_EQ(GetMaskList(nullptr), nullptr);
    // For this project the crop and auto-key lookups both give null.
    EXPECT_EQ(GetCrop(project), nullptr);
    EXPECT_EQ(GetAutoKey(project, QStringLiteral("x")), nullptr);
}

} // namespace
} // namespace tsr::app
