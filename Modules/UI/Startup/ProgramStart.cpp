/*
 * Takes a built Application through start-up to a process exit status. RunProgram sets the plug-in
 * path and style, records a project path from the command line, and shows the splash screen under
 * a wait cursor. It then creates the first project, builds the main window and runs the event
 * loop. Each start-up failure restores the cursor, shows a critical message and returns 1.
 * RunEventLoop turns caught exceptions and the out-of-memory exit code into messages that offer to
 * save the project.
 */
#include "Modules/UI/Startup/ProgramStart.h"

#include "Modules/UI/Application/Application.h"
#include "Modules/UI/MainWindow/MainWindow.h"
#include "Modules/UI/Startup/SplashScreen.h"

#include "Modules/App/Model/TSerr.h"

#include <QDir>
#include <QFileInfo>
#include <QStyleFactory>

#include <exception>
#include <memory>
#include <new>

namespace tsr::ui {

namespace {

constexpr int kFailureStatus = 1;

QString MemoryText()
{
    return QObject::tr("%1 has to exit because there is not enough available memory to complete the task.")
        .arg(Application::APP_TITLE);
}

QString UnexpectedErrorText(QString const& description)
{
    return QObject::tr("%1 has to exit because an unexpected error occurred.\n\n%2")
        .arg(Application::APP_TITLE, description);
}

// Runs the event loop and reports how it ended; true when it ended normally.
bool RunEventLoop(Application& application, MainWindow* window)
{
    try {
        int const exitCode = QApplication::exec();
        // An exception an event handler let escape ended the loop; it is thrown again here.
        application.RethrowEscapedException();
        // An exit code equal to OutOfMemoryExitCode gets the same message and save offer as a
        // caught bad_alloc, and counts as an abnormal end.
        if (exitCode == Application::OutOfMemoryExitCode) {
            DisplayCriticalError(window, Application::APP_TITLE, MemoryText(), true);
            return false;
        }
        return true;
    } catch (std::bad_alloc const&) {
        // bad_alloc derives from std::exception, so it has to be caught first or it would get the
        // generic message.
        DisplayCriticalError(window, Application::APP_TITLE, MemoryText(), true);
    } catch (std::exception const& error) {
        DisplayCriticalError(window, Application::APP_TITLE, UnexpectedErrorText(QString::fromLocal8Bit(error.what())),
                             true);
    } catch (...) {
        // A non-standard exception also ends in a message and a failure status instead of escaping
        // RunProgram.
        DisplayCriticalError(window, Application::APP_TITLE, UnexpectedErrorText(QObject::tr("Unknown error")), true);
    }
    return false;
}

} // namespace

QString ProjectPathFromArguments(QStringList const& arguments)
{
    // Index 0 is the program itself, so the walk starts at 1, skipping empty arguments and
    // anything starting with '-'. Example: {"tsr", "-v", "a.tsr", "b.tsr"} gives a.tsr resolved
    // against the current directory, and b.tsr is ignored.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        QString const& argument = arguments.at(i);
        if (argument.isEmpty() || argument.startsWith(QLatin1Char('-')))
            continue;
        return QFileInfo(argument).absoluteFilePath();
    }
    return QString();
}

bool InitialiseProject(Application& application, QSplashScreen* splash)
{
    app::TSerr const status = application.InitialiseProject(QString());
    if (status == app::TSSuccess)
        return true;
    // The wait cursor set by RunProgram is dropped first so the message box shows a normal
    // pointer.
    QApplication::restoreOverrideCursor();
    // Only TSOutOfMemory gets the memory text; every other failure status gets the reinstall text.
    QString const text = status == app::TSOutOfMemory
        ? Application::tr("There is not enough memory available to start the application.\n\n"
                          "Exiting other programs may solve this problem.")
        : Application::tr("There was a problem starting the application.\n\nPlease re-install the program.");
    QMessageBox::critical(splash, Application::APP_TITLE, text, QMessageBox::Ok);
    return false;
}

QMessageBox::StandardButton DisplayCriticalError(MainWindow* window, QString const& title, QString const& text,
                                                 bool offerToSave)
{
    // The box is parented to the window's top-level widget; with no window it has no parent.
    QWidget* parent = window ? window->window() : nullptr;
    // Without a window there is nothing to save from, so the offer is dropped and a plain Ok box
    // is shown even when offerToSave is true.
    if (offerToSave && window) {
        QMessageBox::StandardButton const answer = QMessageBox::critical(
            parent, title, text + QObject::tr("\n\nWould you like to save this project before exiting?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (answer == QMessageBox::Yes)
            window->SlotSaveProjectAs();
        return answer;
    }
    return QMessageBox::critical(parent, title, text, QMessageBox::StandardButtons(QMessageBox::Ok), QMessageBox::NoButton);
}

void BringWindowToForeground(QWidget* window)
{
    if (!window)
        return;
    window->raise();
    window->activateWindow();
}

int RunProgram(Application& application)
{
    // Closing the last window quits the loop, which makes exec in RunEventLoop return.
    QObject::connect(&application, &QGuiApplication::lastWindowClosed, &application, &QCoreApplication::quit);
    // Qt's own plug-in folder serves; a Plugins folder shipped beside the program comes first.
    QString const bundledPlugins = QCoreApplication::applicationDirPath() + QStringLiteral("/../Plugins");
    if (QDir(bundledPlugins).exists())
        QCoreApplication::addLibraryPath(bundledPlugins);
    // Set before the splash screen and the main window are built.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    // The desktop hands a project to open as the first argument; the main window opens it.
    QString const projectToOpen = ProjectPathFromArguments(QCoreApplication::arguments());
    if (!projectToOpen.isEmpty())
        application.SetProjectToOpen(projectToOpen);

    QApplication::setOverrideCursor(Qt::WaitCursor);
    SplashScreen splash;
    splash.setVisible(true);
    // The event loop has not started yet, so events are processed by hand to let the splash screen
    // paint before the blocking start-up work below.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    BringWindowToForeground(&splash);

    if (!InitialiseProject(application, &splash))
        return kFailureStatus;

    std::shared_ptr<MainWindow> window;
    try {
        // The splash screen is still up and no window exists yet, so a failing constructor gets a
        // parentless box with no save offer.
        window = std::make_shared<MainWindow>(QString());
    } catch (std::exception const& error) {
        QApplication::restoreOverrideCursor();
        DisplayCriticalError(nullptr, Application::APP_TITLE,
                             QObject::tr("%1 has to exit because of the following error:\n\n%2")
                                 .arg(Application::APP_TITLE, QString::fromLocal8Bit(error.what())),
                             false);
        return kFailureStatus;
    }
    // The window is shown and raised first; finish then closes the splash screen once the window
    // is visible, and only then does the wait cursor go.
    window->setVisible(true);
    BringWindowToForeground(window.get());
    splash.finish(window.get());
    QApplication::restoreOverrideCursor();

    bool const normalEnd = RunEventLoop(application, window.get());
    window.reset();
    return normalEnd ? 0 : kFailureStatus;
}

} // namespace tsr::ui
