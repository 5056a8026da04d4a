/*
 * Tests the application object's own behaviour apart from rendering: what it owns, the sizes of
 * window furniture, screen-derived rectangles, file-open events, the batch selection list and how
 * exceptions escaping event handlers end the event loop. Each test runs on the ApplicationTest
 * fixture, so it starts with a fresh blank project and its own settings store. The exception tests
 * drive the real event loop through RunEventLoop, whose guard timer ends a loop that would
 * otherwise never return.
 */
#include "Modules/UI/Application/Application.h"

#include "UI/ApplicationTestSupport.h"

#include "Modules/UI/Application/TsrDocument.h"
#include "Modules/UI/Import/BatchSortProxyModel.h"

#include "Modules/App/Model/Project/Project.h"

#include <QFileOpenEvent>
#include <QGuiApplication>
#include <QImageReader>
#include <QItemSelectionModel>
#include <QScreen>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace tsr::ui {
namespace {

using namespace shelltest;

TEST_F(ApplicationTest, OwnsTheDocumentTheBatchModelsAndTheStyleSheet)
{
    // Checks the fixed application name, the version string and the short name used for the
    // settings store.
    EXPECT_EQ(Application::applicationName(), QStringLiteral("Kelvane Tessaro 4"));
    EXPECT_EQ(Application::applicationVersion(), QStringLiteral("4.1.0003"));
    EXPECT_EQ(Application::APP_SHORT_NAME, QStringLiteral("Tessaro4"));
    ASSERT_NE(app.Document(), nullptr);
    EXPECT_FALSE(app.GetApplicationCSS().isEmpty());
    EXPECT_NE(app.GetApplicationPrinter(), nullptr);

    QStandardItemModel* const batch = app.BatchModel();
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->rowCount(), 0);
    // The batch model starts empty with seven columns and is parented to the application. The sort
    // proxy wraps it, and the selection model works on the proxy, not the source.
    EXPECT_EQ(batch->columnCount(), 7);
    EXPECT_EQ(batch->parent(), &app);
    EXPECT_EQ(app.BatchSortModel()->sourceModel(), batch);
    EXPECT_TRUE(app.BatchSortModel()->dynamicSortFilter());
    EXPECT_EQ(app.SelectionModel()->model(), app.BatchSortModel());
    // Layer pictures up to 6500 x 6500 decode, also from 16-bit files.
    EXPECT_GE(QImageReader::allocationLimit(), 6500 * 6500 * 8 / (1024 * 1024));
}

TEST_F(ApplicationTest, FurnitureSettersAddTheirMarginAndTheToolsetWidthResetsWithEachProject)
{
    app.SetNavigationHeight(30);
    app.SetZoomHeight(0);
    app.SetToolsetWidth(100);
    // Each setter stores its value plus a 4-pixel margin: 30 gives 34, 0 gives 4 and 100 gives
    // 104.
    EXPECT_EQ(app.GetNavigationHeight(), 34);
    EXPECT_EQ(app.GetZoomHeight(), 4);
    EXPECT_EQ(app.GetToolsetWidth(), 104);
    EXPECT_EQ(app.GetCanvasPadding(), 20);

    ASSERT_EQ(app.InitialiseProject(QString()), app::TSSuccess);
    // A new project resets the toolset width to -1 but keeps the navigation height.
    EXPECT_EQ(app.GetToolsetWidth(), -1);
    EXPECT_EQ(app.GetNavigationHeight(), 34);
}

TEST_F(ApplicationTest, WindowCachesFollowThePrimaryScreen)
{
    QScreen const* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // The screen and window-cache rectangles are anchored at the origin with the screen's size,
    // while the desktop rect keeps the screen's full geometry, offset included.
    QRect const expected(QPoint(0, 0), screen->size());
    EXPECT_EQ(app.GetScreenDimensions(), expected);
    EXPECT_EQ(app.WindowCacheRect(), expected);
    EXPECT_EQ(app.GetDesktopRect(), screen->geometry());
}

TEST_F(ApplicationTest, FileOpenEventsOnlyStoreThePath)
{
    EXPECT_TRUE(app.ProjectToOpen().isNull());
    QFileOpenEvent first(QStringLiteral("/tmp/first.tsr4"));
    QCoreApplication::sendEvent(&app, &first);
    QFileOpenEvent second(QStringLiteral("/tmp/second.tsr4"));
    QCoreApplication::sendEvent(&app, &second);
    // A later event replaces the stored path instead of queueing a second one.
    EXPECT_EQ(app.ProjectToOpen(), QStringLiteral("/tmp/second.tsr4"));
    // The path is reset, so later tests start with no project waiting to be opened.
    app.SetProjectToOpen(QString());
}

TEST_F(ApplicationTest, BatchSelectionKeepsDuplicatesAndIgnoresInvalidIndexes)
{
    QStandardItemModel model(3, 2);
    QModelIndex const row1 = model.index(1, 0);
    app.BatchClearSelectionList();
    ASSERT_TRUE(app.IsBatchSelectionEmpty());

    // An invalid index is ignored, while the same row appended twice is kept twice, which gives
    // three entries.
    app.BatchAppendToSelection(QModelIndex());
    EXPECT_TRUE(app.IsBatchSelectionEmpty());
    app.BatchAppendToSelection(row1);
    app.BatchAppendToSelection(row1);
    app.BatchAppendToSelection(model.index(2, 1));
    EXPECT_EQ(app.BatchPreviousSelections().size(), 3);

    app.RemoveOneFromBatchSelection(QModelIndex());
    EXPECT_EQ(app.BatchPreviousSelections().size(), 3);
    EXPECT_FALSE(app.DoesBatchListSelectionContain(QModelIndex()));
    // Only one copy of row1 is removed, so the list still contains it.
    app.RemoveOneFromBatchSelection(row1);
    EXPECT_EQ(app.BatchPreviousSelections().size(), 2);
    EXPECT_TRUE(app.DoesBatchListSelectionContain(row1));
    EXPECT_FALSE(app.DoesBatchListSelectionContain(model.index(0, 0)));

    // The signal carries the current selection list unchanged.
    QSignalSpy spy(&app, &Application::UpdateBatchThumbnail);
    app.UpdateBatchExportThumbnail();
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy[0][0].value<QList<QPersistentModelIndex>>(), app.BatchPreviousSelections());
    app.BatchClearSelectionList();
}

TEST_F(ApplicationTest, UnknownThumbnailsAndUnsetCanvasAreEmpty)
{
    // Tests start with no canvas because TearDown clears it; the stack-allocated view set here is
    // cleared again by that same TearDown.
    EXPECT_EQ(app.Canvas(), nullptr);
    EXPECT_EQ(app.GetThumbnail(QUuid::createUuid()), nullptr);
    RecordingCanvasView view;
    app.SetCanvas(&view);
    EXPECT_EQ(app.Canvas(), &view);
}

// An object whose event handler throws what the test asks for.
class ThrowingObject : public QObject {
public:
    std::function<void()> thrower;
    bool event(QEvent* event) override
    {
        // Only QEvent::User runs the thrower, so the object's other events reach QObject
        // unchanged.
        if (event->type() == QEvent::User)
            thrower();
        return QObject::event(event);
    }
};

// Runs the event loop; a loop the application failed to end is ended after 5 seconds with -7.
int RunEventLoop()
{
    QTimer guard;
    guard.setSingleShot(true);
    // -7 matches neither exit code the tests expect, so a loop the application failed to end shows
    // up as a failure instead of a hang.
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(-7); });
    guard.start(5000);
    return QCoreApplication::exec();
}

TEST_F(ApplicationTest, ExceptionsFromEventHandlersEndTheEventLoopAndAreThrownAgainAfterIt)
{
    struct Case {
        char const* name;
        std::function<void()> thrower;
        int exitCode;
    };
    Case const cases[] = {
        {"bad_alloc", [] { throw std::bad_alloc(); }, Application::OutOfMemoryExitCode},
        {"runtime_error", [] { throw std::runtime_error("disk on fire"); }, Application::EscapedExceptionExitCode},
    };
    for (Case const& c : cases) {
        ThrowingObject object;
        object.thrower = c.thrower;
        // The zero-delay timer fires only once exec() is running, so the throwing event is posted
        // and handled inside the loop.
        QTimer::singleShot(0, &object, [&] { QCoreApplication::postEvent(&object, new QEvent(QEvent::User)); });
        EXPECT_EQ(RunEventLoop(), c.exitCode) << c.name;

        if (c.exitCode == Application::OutOfMemoryExitCode)
            EXPECT_THROW(app.RethrowEscapedException(), std::bad_alloc);
        else
            try {
                app.RethrowEscapedException();
                ADD_FAILURE() << "nothing thrown";
            } catch (std::runtime_error const& error) {
                EXPECT_STREQ(error.what(), "disk on fire");
            }
        EXPECT_NO_THROW(app.RethrowEscapedException()) << "thrown only once";
    }

    // Outside an event loop the next loop ends as soon as it runs.
    ThrowingObject object;
    object.thrower = [] { throw std::runtime_error("early"); };
    QEvent early(QEvent::User);
    // sendEvent delivers the event at once, so the exception escapes before any loop runs; the
    // application keeps it and ends the next loop straight away.
    QCoreApplication::sendEvent(&object, &early);
    EXPECT_EQ(RunEventLoop(), Application::EscapedExceptionExitCode);
    EXPECT_THROW(app.RethrowEscapedException(), std::runtime_error);
}

} // namespace
} // namespace tsr::ui
