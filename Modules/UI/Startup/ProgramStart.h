#pragma once

#include <QMessageBox>
#include <QString>

class QSplashScreen;
class QWidget;

namespace tsr::ui {

class Application;
class MainWindow;

// Runs the program on an application object that main has built: splash screen, first project,
// main window, event loop, and the messages for the ways the program can end badly. Returns the
// process exit status: 0 after a normal close, 1 when the program could not start or ended on
// an error.
int RunProgram(Application& application);

// The first command-line argument that is not an option, as an absolute path; empty when there
// is none. Qt has already taken its own options out of the arguments.
QString ProjectPathFromArguments(QStringList const& arguments);

// Creates the first (blank) project; on failure restores the cursor, says why over the splash
// screen and returns false.
bool InitialiseProject(Application& application, QSplashScreen* splash);

// A critical message; with offerToSave it asks whether to save first and, on Yes, runs the
// window's Save Project As. Returns the button pressed.
QMessageBox::StandardButton DisplayCriticalError(MainWindow* window, QString const& title, QString const& text,
                                                 bool offerToSave);

// Brings the starting program in front of whatever application was active.
void BringWindowToForeground(QWidget* window);

} // namespace tsr::ui
