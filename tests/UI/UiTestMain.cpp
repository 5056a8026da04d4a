#include "UI/UiTestSupport.h"

#include <QFile>
#include <QImageReader>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The UI tests need an application object before any widget exists, so this program has its own
// main: it makes the recording application and then runs the tests.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings and standard folders go to a test location, never the user's. ctest runs every test
    // in its own process, several at once: each process gets a home of its own so that one test's
    // stored settings never show up in another's.
    QTemporaryDir home;
    if (home.isValid()) {
        const QByteArray path = QFile::encodeName(home.path());
        qputenv("HOME", path);
        qputenv("XDG_CONFIG_HOME", path + "/config");
        qputenv("XDG_DATA_HOME", path + "/data");
        qputenv("XDG_CACHE_HOME", path + "/cache");
    }
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    tsr::ui::test::RecordingApplication application(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    return RUN_ALL_TESTS();
}
