#include "UI/UiTestSupport.h"

#include <QImageReader>
#include <QStandardPaths>
#include <QStyleFactory>

#include <gtest/gtest.h>

// The UI tests need an application object before any widget exists, so this program has its own
// main: it makes the recording application and then runs the tests.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings and standard folders go to a test location, never the user's.
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    tsr::ui::test::RecordingApplication application(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    return RUN_ALL_TESTS();
}
