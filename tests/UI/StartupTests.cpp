/*
 * Tests how the program starts and ends: reading the project path from the command line, what
 * happens when the compiled-in default project is missing, exit statuses, and the offer to save
 * when the event loop ends through the out-of-memory exit code or an exception, plus the critical
 * error box and the about box. AnsweringCatcher polls for the active modal message box, records it
 * and answers it, so modal calls return without a user. RunWith runs RunProgram on the shared test
 * application and uses a polling timer to run a callback once the main window is visible and no
 * splash screen is; the callback usually closes the window or ends the loop. Tests remove the
 * default project resource around the code under test and register it again straight after.
 */
#include "UI/ApplicationTestSupport.h"

#include "Modules/UI/MainWindow/MainWindow.h"
#include "Modules/UI/Startup/AboutWidget.h"
#include "Modules/UI/Startup/ProgramStart.h"
#include "Modules/UI/Startup/SplashScreen.h"

#include "Modules/App/Model/Project/Project.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QDir>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

// The built-in default project is compiled into the project library; the tests take it away for
// a moment to start without it.
int qCleanupResources_DefaultProject();
// Calling the cleanup function unregisters the resource and this one registers it again. Tests
// call them in that order around the code under test, so later tests still find the resource.
int qInitResources_DefaultProject();

namespace tsr::ui {
namespace {

using shelltest::ApplicationTest;

// Records every message box shown while it lives and answers it with the given button (or the
// box's only button).
class AnsweringCatcher {
public:
    struct Shown {
        QString text;
        QMessageBox::StandardButtons buttons;
        // Holds NoButton when the box had no default button.
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        QWidget* parent = nullptr;
    };
    // The default answer is No. When a box has no such button, the timer clicks Ok instead, and
    // with neither it rejects the box.
    explicit AnsweringCatcher(QMessageBox::StandardButton answer = QMessageBox::No)
    {
        // Polls every 5 ms, which works because a modal box runs its own event loop, in which this
        // timer keeps firing.
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this, answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Skips ticks before a box appears and ticks where the modal widget is not a visible
            // message box.
            if (!box || !box->isVisible())
                return;
            QPushButton* defaultButton = box->defaultButton();
            boxes.push_back({box->text(), box->standardButtons(),
                             defaultButton ? box->standardButton(defaultButton) : QMessageBox::NoButton,
                             box->parentWidget()});
            QAbstractButton* button = box->button(answer);
            if (!button)
                button = box->button(QMessageBox::Ok);
            if (button)
                button->click();
            else
                box->reject();
        });
        // The timer starts at construction, so the catcher must exist before the code that shows a
        // box. It stops when the catcher is destroyed.
        m_timer.start();
    }
    std::vector<Shown> boxes;

private:
    QTimer m_timer;
};

// Throws from its event handler, as a faulty slot would.
class ThrowingObject : public QObject {
public:
    explicit ThrowingObject(std::function<void()> thrower)
        : m_thrower(std::move(thrower))
    {
    }
    bool event(QEvent* event) override
    {
        // Only QEvent::User runs the thrower, so an exception leaves from inside the event loop
        // rather than from the RunWith callback.
        if (event->type() == QEvent::User)
            m_thrower();
        return QObject::event(event);
    }

private:
    std::function<void()> m_thrower;
};

MainWindow* FindMainWindow()
{
    // Returns the first top-level MainWindow, or null when none exists, for example after the
    // window has closed and been deleted.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<MainWindow*>(widget))
            return window;
    return nullptr;
}

// Runs the program on the test application; `whileRunning` runs once, when the main window is
// up and the splash screen has gone.
int RunWith(std::function<void(MainWindow*)> whileRunning, bool* sawWindow = nullptr)
{
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        MainWindow* window = FindMainWindow();
        // Waits while any splash screen is still visible, so the callback never runs during
        // start-up.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<QSplashScreen*>(widget) && widget->isVisible())
                return;
        if (!window || !window->isVisible())
            return;
        // The timer is stopped before the callback, so the callback runs at most once even if it
        // spins the event loop.
        poll.stop();
        if (sawWindow)
            *sawWindow = true;
        whileRunning(window);
    });
    poll.start();
    // Resets the flag before the run, so a run that never shows a window leaves it false.
    if (sawWindow)
        *sawWindow = false;
    // Returns the exit status of RunProgram, which runs until the event loop ends.
    return RunProgram(shelltest::App());
}

TEST(ProjectPathFromArguments, TakesTheFirstArgumentThatIsNoOption)
{
    QString const absolute = QDir::current().absoluteFilePath(QStringLiteral("Studio.tsr4"));
    struct Case {
        QStringList arguments;
        QString expected;
    };
    // No arguments or only an option give an empty path. A relative name becomes absolute against
    // the current directory, the first argument that is not an option wins, and an absolute path
    // with spaces and an apostrophe comes back unchanged.
    for (Case const& c : {
             Case{{"Tessaro"}, QString()},
             Case{{"Tessaro", "--verbose"}, QString()},
             Case{{"Tessaro", "Studio.tsr4"}, absolute},
             Case{{"Tessaro", "-x", "Studio.tsr4", "Other.tsr4"}, absolute},
             Case{{"Tessaro", "/tmp/a b/It's.tsr3"}, QStringLiteral("/tmp/a b/It's.tsr3")},
         })
        EXPECT_EQ(ProjectPathFromArguments(c.arguments), c.expected) << c.arguments.join(' ').toStdString();
}

using StartupTest = ApplicationTest;

TEST_F(StartupTest, MissingDefaultProjectSaysSoOverTheSplashScreen)
{
    SplashScreen splash;
    AnsweringCatcher catcher;
    qCleanupResources_DefaultProject();
    // With the resource removed, InitialiseProject returns false after showing one box, parented
    // on the splash screen and offering only Ok.
    bool const started = InitialiseProject(app, &splash);
    qInitResources_DefaultProject();

    EXPECT_FALSE(started);
    ASSERT_EQ(catcher.boxes.size(), 1u);
    EXPECT_EQ(catcher.boxes[0].text,
              QStringLiteral("There was a problem starting the application.\n\nPlease re-install the program."));
    EXPECT_EQ(catcher.boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(catcher.boxes[0].parent, &splash);
}

TEST_F(StartupTest, MissingDefaultProjectStartsNoMainWindow)
{
    AnsweringCatcher catcher;
    qCleanupResources_DefaultProject();
    bool sawWindow = true;
    int const status = RunWith([](MainWindow*) {}, &sawWindow);
    qInitResources_DefaultProject();

    // Failing to initialise ends with status 1 before any main window exists, and the override
    // cursor is restored.
    EXPECT_EQ(status, 1);
    EXPECT_EQ(FindMainWindow(), nullptr);
    ASSERT_EQ(catcher.boxes.size(), 1u);
    EXPECT_TRUE(catcher.boxes[0].text.startsWith(QStringLiteral("There was a problem starting the application.")));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(StartupTest, NormalCloseEndsWithStatusZeroAndNoMessage)
{
    AnsweringCatcher catcher;
    bool sawWindow = false;
    // Closing the only window ends the loop with status 0 and no message box.
    int const status = RunWith([](MainWindow* window) { window->close(); }, &sawWindow);
    EXPECT_TRUE(sawWindow);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(catcher.boxes.empty());
    EXPECT_EQ(FindMainWindow(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(StartupTest, ProjectOnTheCommandLineIsSetBeforeTheWindowIsBuilt)
{
    // RunProgram reads the real arguments; the main window opens what the application holds.
    QString const path = settingsDir.filePath(QStringLiteral("Evening.tsr4"));
    ASSERT_EQ(shelltest::CurrentProject()->SaveToXml(path, Application::APP_VERSION, QStringLiteral("4.0")),
              app::TSSuccess);
    // The path is set on the application directly, and the window opens it as it is built.
    app.SetProjectToOpen(path);
    QString opened;
    int const status = RunWith([&](MainWindow* window) {
        opened = window->CurrentProjectFile();
        window->close();
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(opened, path);
}

TEST_F(StartupTest, LoopEndingBadlyOffersToSaveAndEndsWithFailure)
{
    struct Case {
        char const* name;
        std::function<void()> thrower;
        int exitCode;
        QString text;
    };
    QString const memory = QStringLiteral(
        "Kelvane Tessaro 4 has to exit because there is not enough available memory to complete the task.");
    QString const question = QStringLiteral("\n\nWould you like to save this project before exiting?");
    for (Case const& c : {
             // The first case has no thrower and ends the loop with OutOfMemoryExitCode. A
             // bad_alloc shows the same memory text, while any other exception shows its what()
             // text after the general error sentence.
             Case{"out of memory exit code", nullptr, Application::OutOfMemoryExitCode, memory},
             Case{"bad_alloc", [] { throw std::bad_alloc(); }, 0, memory},
             Case{"runtime_error", [] { throw std::runtime_error("disk on fire"); }, 0,
                  QStringLiteral("Kelvane Tessaro 4 has to exit because an unexpected error occurred.\n\ndisk on fire")},
         }) {
        SCOPED_TRACE(c.name);
        AnsweringCatcher catcher(QMessageBox::No);
        // In the exit-code case the thrower holds an empty function, but it is never posted to.
        ThrowingObject thrower(c.thrower);
        int const status = RunWith([&](MainWindow*) {
            // Posting defers the throw to the event loop, so it leaves through RunProgram's loop
            // and not through the polling timer's slot.
            if (c.thrower)
                QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
            else
                QCoreApplication::exit(c.exitCode);
        });
        // Whatever the cause, the box offers Yes and No with Yes as the default; the catcher
        // answers No, and the run ends with status 1 and no window left.
        EXPECT_EQ(status, 1);
        ASSERT_EQ(catcher.boxes.size(), 1u);
        EXPECT_EQ(catcher.boxes[0].text, c.text + question);
        EXPECT_EQ(catcher.boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(catcher.boxes[0].defaultButton, QMessageBox::Yes);
        EXPECT_EQ(FindMainWindow(), nullptr);
    }
}

TEST_F(StartupTest, CriticalErrorWithoutWindowHasOnlyOk)
{
    AnsweringCatcher catcher;
    // With a null parent and false as the last argument, the box offers only Ok. The catcher's
    // default answer No is missing, so it clicks Ok, and that is the value returned.
    QMessageBox::StandardButton const answer =
        DisplayCriticalError(nullptr, Application::APP_TITLE, QStringLiteral("Broken"), false);
    EXPECT_EQ(answer, QMessageBox::Ok);
    ASSERT_EQ(catcher.boxes.size(), 1u);
    EXPECT_EQ(catcher.boxes[0].text, QStringLiteral("Broken"));
    EXPECT_EQ(catcher.boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

TEST(AboutWidget, SitsCentredAndClosesOnALeftClickOnly)
{
    QWidget parent;
    AboutWidget about(&parent);
    EXPECT_EQ(about.size(), QSize(560, 490));
    QSize const screen = QGuiApplication::primaryScreen()->size();
    // The box is 560 by 490 and centred on the primary screen, so it is offset by half of each
    // size: 280 and 245.
    EXPECT_EQ(about.pos(), QPoint(screen.width() / 2 - 280, screen.height() / 2 - 245));
    EXPECT_TRUE(about.windowFlags().testFlag(Qt::FramelessWindowHint));

    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    // Right and middle clicks leave the box open; only a left click closes it.
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        QTest::mouseClick(&about, button, Qt::NoModifier, QPoint(100, 100));
        EXPECT_TRUE(about.isVisible()) << button;
    }
    QTest::mouseClick(&about, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    EXPECT_FALSE(about.isVisible());
}

// The version line is drawn over the picture at (40, 430): the box and the splash screen differ
// from the bare picture there, and from each other only by the word "Version".
TEST(AboutWidget, DrawsTheVersionWhereTheSplashScreenDoes)
{
    QWidget parent;
    AboutWidget about(&parent);
    SplashScreen splash;
    QImage const aboutImage = about.grab().toImage();
    QImage const splashImage = splash.grab().toImage();
    // The bare picture is painted at the about box's size onto a transparent image, to compare
    // both widgets against.
    QImage bare(about.size(), QImage::Format_ARGB32_Premultiplied);
    bare.fill(Qt::transparent);
    {
        QPainter painter(&bare);
        painter.drawPixmap(0, 0, QPixmap(QStringLiteral(":/Splashscreen/SplashScreen_TS.png")));
    }
    // Counts pixels in the band x 40 to 199, y 415 to 434 that are more than 60 lighter than the
    // bare picture, which is where drawn text shows up.
    auto changedInTextBand = [&](QImage const& drawn) {
        int changed = 0;
        for (int y = 415; y < 435; ++y)
            for (int x = 40; x < 200; ++x)
                changed += drawn.pixelColor(x, y).lightness() > bare.pixelColor(x, y).lightness() + 60;
        return changed;
    };
    // More than 20 changed pixels means the version line was drawn in both widgets.
    EXPECT_GT(changedInTextBand(aboutImage), 20);
    EXPECT_GT(changedInTextBand(splashImage), 20);
    // The same 160 by 20 band is not identical in the two widgets.
    EXPECT_NE(aboutImage.copy(40, 415, 160, 20), splashImage.copy(40, 415, 160, 20));
}

} // namespace
} // namespace tsr::ui
