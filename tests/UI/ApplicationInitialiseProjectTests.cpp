/*
 * Checks that InitialiseProject swaps in a new project and render pipeline, empties the batch list
 * and resets the application's per-project state. A blank project takes canvas and export defaults
 * from the "Canvas" and "Export" settings groups, but only when the stored group is complete and
 * holds values the canvas panel would store. A loaded project file keeps its own values. Each test
 * writes settings with StoreSettings, fills the batch list, calls InitialiseProject and compares
 * the canvas as a CanvasValues snapshot. A file that fails to load gives one warning and a blank
 * project, while a pipeline that cannot be built leaves the old project in place.
 */
#include "Modules/UI/Application/Application.h"

#include "UI/ApplicationTestSupport.h"

#include "Modules/UI/Application/TsrDocument.h"
#include "Modules/UI/Import/BatchSortProxyModel.h"

#include "Modules/App/Model/Canvas.h"
#include "Modules/App/Model/ExportSettings.h"
#include "Modules/App/Model/Project/Project.h"

#include <QFile>
#include <QItemSelectionModel>
#include <QSettings>
#include <QStandardItemModel>

#include <gtest/gtest.h>

namespace tsr::ui {
namespace {

using namespace shelltest;

// The canvas of the built-in default project.
struct CanvasValues {
    unsigned actualWidth, actualHeight, width, height;
    int orientation, dpi;
    bool card;
    // The comparison is defaulted, so one EXPECT_EQ checks all seven fields.
    bool operator==(CanvasValues const&) const = default;
};
CanvasValues const kDefaultCanvas{1200, 1800, 1200, 1800, app::CanvasPortrait, 300, false};
// A stored card canvas whose sizes follow the card rule: landscape 3000 x 1000 gives width 1000
// and height 3000 / 2 = 1500.
CanvasValues const kStoredCanvas{3000, 1000, 1000, 1500, app::CanvasLandscape, 150, true};

CanvasValues CanvasOf(app::Project const& project)
{
    app::Canvas const& c = *project.GetCanvas();
    return {c.ActualWidth(), c.ActualHeight(), c.Width(), c.Height(), c.Orientation(), c.DPI(), c.PrintAsCard()};
}

// Returns the seven canvas keys, each holding its kStoredCanvas value.
QVariantMap StoredCanvasGroup()
{
    return {{"ActualWidth", kStoredCanvas.actualWidth}, {"ActualHeight", kStoredCanvas.actualHeight},
            {"Width", kStoredCanvas.width},             {"Height", kStoredCanvas.height},
            {"Orientation", kStoredCanvas.orientation}, {"DPI", kStoredCanvas.dpi},
            {"PrintAsCard", kStoredCanvas.card}};
}

class InitialiseProjectTest : public ApplicationTest {
protected:
    // Adds two rows and selects the first one through the sort proxy, so emptying can be seen on
    // both the rows and the selection.
    void FillBatchModel()
    {
        app.BatchModel()->appendRow(new QStandardItem(QStringLiteral("a.jpg")));
        app.BatchModel()->appendRow(new QStandardItem(QStringLiteral("b.jpg")));
        app.SelectionModel()->select(app.BatchSortModel()->index(0, 0), QItemSelectionModel::Select);
    }
    void ExpectBatchModelEmptied()
    {
        // The rows go but the seven columns stay.
        EXPECT_EQ(app.BatchModel()->rowCount(), 0);
        EXPECT_EQ(app.BatchModel()->columnCount(), 7);
        EXPECT_FALSE(app.SelectionModel()->hasSelection());
    }
};

TEST_F(InitialiseProjectTest, ABlankProjectAndItsPipelineReplaceTheOldOnesAndTheBatchListEmpties)
{
    // Held weakly, so expiry shows that nothing else keeps the old project alive once it is
    // replaced.
    std::weak_ptr<app::Project> const oldProject = CurrentProject();
    auto const oldProcessor = ApplicationInspector::Processor(app).get();
    QUuid const documentId = app.Document()->Id();
    FillBatchModel();
    // This per-project state is moved away from its reset values, which the checks below expect
    // back as -1, false and true.
    app.SetToolsetWidth(50);
    app.SetExportingFlag(true);
    app.SetIsPreviousSelectedForegroundUnique(false);

    ASSERT_EQ(app.InitialiseProject(QString()), app::TSSuccess);

    EXPECT_TRUE(oldProject.expired()) << "the document and the old pipeline both let go";
    ASSERT_NE(CurrentProject(), nullptr);
    EXPECT_NE(ApplicationInspector::Processor(app).get(), oldProcessor);
    // The document keeps its id across the replacement.
    EXPECT_EQ(app.Document()->Id(), documentId);
    ExpectBatchModelEmptied();
    auto const& state = ApplicationInspector::State(app);
    EXPECT_EQ(state.toolsetWidth, -1);
    EXPECT_FALSE(state.exporting);
    EXPECT_TRUE(state.previousForegroundUnique);
    EXPECT_EQ(CanvasOf(*CurrentProject()), kDefaultCanvas);
}

TEST_F(InitialiseProjectTest, StoredCanvasDefaultsApplyOnlyWhenAllSevenKeysHoldPanelValues)
{
    StoreSettings(QStringLiteral("Canvas"), StoredCanvasGroup());
    ASSERT_EQ(app.InitialiseProject(QString()), app::TSSuccess);
    EXPECT_EQ(CanvasOf(*CurrentProject()), kStoredCanvas);
    // Stored defaults are applied as a preset dimension type.
    EXPECT_EQ(CurrentProject()->GetCanvas()->DimensionType(), app::CanvasDimensionPreset);

    // One key missing: none of them is applied.
    for (QString const& key : StoredCanvasGroup().keys()) {
        // The whole group is removed before each round, so the key dropped in this round cannot
        // survive from the previous round.
        QSettings(QStringLiteral("Kelvane"), Application::APP_SHORT_NAME).remove(QStringLiteral("Canvas"));
        QVariantMap group = StoredCanvasGroup();
        group.remove(key);
        StoreSettings(QStringLiteral("Canvas"), group);
        ASSERT_EQ(app.InitialiseProject(QString()), app::TSSuccess);
        EXPECT_EQ(CanvasOf(*CurrentProject()), kDefaultCanvas) << key.toStdString();
    }

    // Values the canvas panel never stores: none of them is applied either.
    QVariantMap const strays[] = {
        {{"Width", 0}},
        {{"Width", -1000}},
        {{"Height", "tall"}},
        {{"ActualWidth", 7000}, {"ActualHeight", 7000}}, // more pixels than any canvas
        {{"Orientation", 2}},
        {{"DPI", 0}},
    };
    for (QVariantMap const& stray : strays) {
        // insert() overwrites the matching keys of a complete group, so each round keeps all seven
        // keys with one or two bad values.
        QVariantMap group = StoredCanvasGroup();
        group.insert(stray);
        StoreSettings(QStringLiteral("Canvas"), group);
        ASSERT_EQ(app.InitialiseProject(QString()), app::TSSuccess);
        EXPECT_EQ(CanvasOf(*CurrentProject()), kDefaultCanvas) << stray.firstKey().toStdString();
    }
}

TEST_F(InitialiseProjectTest, StoredExportDefaultsNeedFormatAndQuality)
{
    struct Case {
        QVariantMap stored;
        app::ExportFormat format;
        int quality;
    };
    // A stored format or quality on its own is ignored, and the blank project keeps PNG at quality
    // 100.
    Case const cases[] = {
        {{{"Format", int(app::ExportJPEG)}, {"Quality", 80}}, app::ExportJPEG, 80},
        {{{"Format", int(app::ExportJPEG)}}, app::ExportPNG, 100},
        {{{"Quality", 80}}, app::ExportPNG, 100},
    };
    for (Case const& c : cases) {
        // The group is cleared first, so a key from the previous case cannot complete the pair.
        QSettings(QStringLiteral("Kelvane"), Application::APP_SHORT_NAME).remove(QStringLiteral("Export"));
        StoreSettings(QStringLiteral("Export"), c.stored);
        ASSERT_EQ(app.InitialiseProject(QString()), app::TSSuccess);
        app::ExportSettings const& settings = *CurrentProject()->GetExportSettings();
        EXPECT_EQ(settings.Format(), c.format) << c.stored.size();
        EXPECT_EQ(settings.Quality(), c.quality) << c.stored.size();
    }
}

TEST_F(InitialiseProjectTest, AProjectFileKeepsItsOwnCanvasAndExportSettings)
{
    QTemporaryDir dir;
    QString const path = dir.filePath(QStringLiteral("saved.tsr4"));
    {
        app::TSerr status = app::TSSuccess;
        app::Project saved(status);
        ASSERT_EQ(status, app::TSSuccess);
        saved.GetCanvas()->SetDimensions(640, 480);
        saved.GetCanvas()->SetActualDimensions(640, 480);
        saved.GetExportSettings()->SetQuality(42);
        ASSERT_EQ(saved.SaveToXml(path, Application::APP_VERSION, QStringLiteral("4.0")), app::TSSuccess);
    }
    // The stored defaults differ from the file's values to show that the file wins: width 640
    // rather than 1000, quality 42 rather than 80, and the format stays PNG although JPEG is
    // stored.
    StoreSettings(QStringLiteral("Canvas"), StoredCanvasGroup());
    StoreSettings(QStringLiteral("Export"), {{"Format", int(app::ExportJPEG)}, {"Quality", 80}});
    FillBatchModel();

    ASSERT_EQ(app.InitialiseProject(path), app::TSSuccess);
    EXPECT_EQ(CurrentProject()->GetCanvas()->Width(), 640u);
    EXPECT_EQ(CurrentProject()->GetCanvas()->ActualHeight(), 480u);
    EXPECT_EQ(CurrentProject()->GetExportSettings()->Quality(), 42);
    EXPECT_EQ(CurrentProject()->GetExportSettings()->Format(), app::ExportPNG);
    ExpectBatchModelEmptied();
}

TEST_F(InitialiseProjectTest, AFileThatDoesNotLoadIsReplacedByABlankProjectAfterAWarning)
{
    QTemporaryDir dir;
    QString const garbage = dir.filePath(QStringLiteral("garbage.tsr4"));
    {
        QFile file(garbage);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("this is no project");
    }
    StoreSettings(QStringLiteral("Canvas"), StoredCanvasGroup());
    // A file with bad contents, a file that does not exist and a path of one space all fail the
    // same way, with the path quoted in the message.
    for (QString const& path : {garbage, dir.filePath(QStringLiteral("missing.tsr4")), QStringLiteral(" ")}) {
        FillBatchModel();
        std::shared_ptr<app::Project> const before = CurrentProject();
        MessageBoxCatcher catcher;
        EXPECT_NE(app.InitialiseProject(path), app::TSSuccess) << path.toStdString();
        ASSERT_EQ(catcher.Boxes().size(), 1u) << path.toStdString();
        EXPECT_EQ(catcher.Boxes()[0].text,
                  QStringLiteral("The project cannot be opened because its contents are invalid.\n\n%1\n\n"
                                 "An empty project will be created instead.")
                      .arg(path));
        EXPECT_EQ(catcher.Boxes()[0].title, Application::APP_TITLE);
        // A new blank project replaces the current one even though loading failed.
        EXPECT_NE(CurrentProject(), before);
        EXPECT_EQ(CanvasOf(*CurrentProject()), kStoredCanvas) << "a blank project gets the stored defaults";
        ExpectBatchModelEmptied();
    }
}

TEST_F(InitialiseProjectTest, APipelineThatCannotBeBuiltLeavesTheOldProjectAndPipelineInPlace)
{
    std::shared_ptr<app::Project> const before = CurrentProject();
    auto const processor = ApplicationInspector::Processor(app);
    FillBatchModel();
    StoreSettings(QStringLiteral("Canvas"), StoredCanvasGroup());
    // The pipeline gets a cache rectangle whose right edge lies left of its left edge, so building
    // it fails with TSImageStoreFailed.
    ApplicationInspector::State(app).windowCacheRectOverride = QRect(QPoint(100, 0), QPoint(99, 10));

    EXPECT_EQ(app.InitialiseProject(QString()), app::TSImageStoreFailed);
    EXPECT_EQ(CurrentProject(), before);
    EXPECT_EQ(ApplicationInspector::Processor(app), processor);
    // On this failure the batch list keeps its two rows, and the kept project keeps the default
    // canvas rather than the stored one.
    EXPECT_EQ(app.BatchModel()->rowCount(), 2);
    EXPECT_EQ(CanvasOf(*CurrentProject()), kDefaultCanvas);
}

} // namespace
} // namespace tsr::ui
