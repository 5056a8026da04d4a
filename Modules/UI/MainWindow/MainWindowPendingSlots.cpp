#include "Modules/UI/MainWindow/MainWindow.h"


// The commands behind these slots (project files, recent projects, printing, help, user settings,
// arrive with their own parts of the program. Until then their menu entries stay
// disabled, and a slot reached another way does nothing and reports that nothing was done.

namespace tsr::ui {

void MainWindow::SlotNewProject()
{
}

void MainWindow::SlotNewGreetingCard()
{
}

void MainWindow::SlotOpenProject()
{
}

bool MainWindow::SlotSaveProject()
{
    return false;
}

bool MainWindow::SlotSaveProjectAs()
{
    return false;
}

bool MainWindow::SlotRevertProject()
{
    return false;
}

void MainWindow::SlotOpenRecentProject()
{
}

void MainWindow::SlotCheckRecentProjectLinks()
{
}

void MainWindow::UpdateRecentProjectActions()
{
}

void MainWindow::SlotRestoreDefaultSettings()
{
}

void MainWindow::SlotDeleteProjectCache()
{
}

void MainWindow::SlotOpenHelp(int)
{
}

void MainWindow::SlotOpenQuickStart()
{
}

void MainWindow::SlotOpenUrl(QString const&)
{
}

void MainWindow::SlotDisplayPageSetupDialog()
{
}

void MainWindow::SlotDisplayPrintPreviewDialog()
{
}

void MainWindow::SlotDisplayPrintDialog()
{
}

void MainWindow::SlotPrintPreviewPaintRequested(QPrinter*)
{
}

} // namespace tsr::ui
