/*
 * Implements the helpers the application tests share: access to the running application and its
 * project, a fixture that isolates settings and the current project, recorders for message boxes
 * and refresh signals, and writers for test pictures. ApplicationTest::SetUp swaps in a fresh
 * project and a temporary settings path, and TearDown undoes the shared application state the
 * tests change. WriteJpegWithOrientation saves a JPEG, then splices in a hand-built EXIF APP1
 * segment holding a minimal TIFF block.
 */
#include "UI/ApplicationTestSupport.h"

#include "UI/UiTestSupport.h"

#include "Modules/UI/Application/TsrDocument.h"

#include "Modules/App/Model/Project/Project.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include <cstdint>

namespace tsr::ui::shelltest {

// Every helper and test depends on the running QCoreApplication being this Application type, so
// the process aborts when it is not.
Application& App()
{
    auto* application = qobject_cast<Application*>(QCoreApplication::instance());
    if (!application)
        std::abort();
    return *application;
}

std::shared_ptr<app::Project> CurrentProject()
{
    return App().Document()->CurrentProject();
}

MessageBoxCatcher::MessageBoxCatcher()
{
    // A modal box runs its own nested event loop, so this 5 ms timer keeps firing while the box is
    // open and can answer it from inside that loop.
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // The box's text, title and parent are recorded before it is dismissed.
        m_boxes.push_back({box->text(), box->windowTitle(), box->parentWidget()});
        // OK is clicked when the box has that button; otherwise reject() closes the box as Escape
        // would.
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->reject();
    });
    m_timer.start();
}

MessageBoxCatcher::~MessageBoxCatcher() = default;

RefreshRecorder::RefreshRecorder()
{
    Application* const application = &App();
    // m_receiver is the context object for both connections, so they are dropped when the recorder
    // is destroyed and the lambdas never touch a dead this.
    QObject::connect(application,
                     qOverload<QUuid, app::RenderLevel, kvn::image::KvDownsampleFactor>(
                         &Application::SignalCanvasRefreshRequested),
                     &m_receiver, [this](QUuid id, app::RenderLevel level, kvn::image::KvDownsampleFactor factor) {
                         auto const named = names.find(id);
                         // An id the test did not name is written out in full, so an unexpected
                         // layer still shows up in the recorded request.
                         std::string const name = named != names.end() ? named->second : id.toString().toStdString();
                         requests.push_back(name + " " + std::to_string(level) + " " + std::to_string(factor));
                     });
    QObject::connect(application, qOverload<kvn::image::KvDownsampleFactor>(&Application::SignalCanvasRefreshRequested),
                     &m_receiver, [this](kvn::image::KvDownsampleFactor factor) {
                         requests.push_back("all " + std::to_string(factor));
                     });
}

void ApplicationTest::SetUp()
{
    ASSERT_TRUE(settingsDir.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    // The project in use is saved before InitialiseProject replaces it, so TearDown can put it
    // back for the other UI tests.
    m_previousProject = app.Document()->CurrentProject();
    ASSERT_EQ(app.InitialiseProject(QString()), app::TSSuccess);
    // The log is emptied, so each test sees only the entries its own calls produced.
    test::ProtocolLog().clear();
}

void ApplicationTest::TearDown()
{
    // Tests may hand the application a canvas view that lives on their stack, so the pointer is
    // cleared before that view is gone.
    app.SetCanvas(nullptr);
    app.SetExportingFlag(false);
    ApplicationInspector::State(app).windowCacheRectOverride.reset();
    app.Document()->SetCurrentProject(m_previousProject);
    // User-scope native settings are pointed back at the standard configuration location once the
    // temporary directory is discarded.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    test::ProtocolLog().clear();
}

void ApplicationTest::StoreSettings(QString const& group, QVariantMap const& values)
{
    QSettings settings(QStringLiteral("Kelvane"), Application::APP_SHORT_NAME);
    settings.beginGroup(group);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        settings.setValue(it.key(), it.value());
    settings.endGroup();
    // sync() writes the values out at once, so code that opens its own QSettings afterwards reads
    // them.
    settings.sync();
}

QString WritePicture(QTemporaryDir const& dir, QString const& name, QImage const& image, char const* format)
{
    QString const path = dir.filePath(name);
    // A failed save returns a null path, so callers can assert on it.
    return image.save(path, format) ? path : QString();
}

namespace {

// Writes the low 16 bits of value, high byte first; any higher bits are dropped.
void Put16(QByteArray& bytes, std::uint32_t value)
{
    bytes.append(char((value >> 8) & 0xFF)).append(char(value & 0xFF));
}

void Put32(QByteArray& bytes, std::uint32_t value)
{
    Put16(bytes, value >> 16);
    Put16(bytes, value & 0xFFFF);
}

// A big-endian TIFF header with IFD0 holding the one Orientation entry.
QByteArray OrientationTiff(int orientation)
{
    // A big-endian byte-order mark, the TIFF magic 42, and offset 8, which points at IFD0 directly
    // after this 8-byte header; a count of 1 entry follows.
    QByteArray tiff("MM");
    Put16(tiff, 42);
    Put32(tiff, 8);
    Put16(tiff, 1);
    Put16(tiff, 274); // Orientation, SHORT, one value
    Put16(tiff, 3);
    Put32(tiff, 1);
    // The SHORT value fills the first two bytes of the entry's four-byte value field, and the
    // Put16(0) pads the rest.
    Put16(tiff, std::uint32_t(orientation));
    Put16(tiff, 0);
    Put32(tiff, 0); // no next IFD
    return tiff;
}

} // namespace

QString WriteJpegWithOrientation(QTemporaryDir const& dir, QString const& name, QImage const& image, int orientation)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG"))
        return QString();
    // The APP1 marker is followed by a length that counts its own two bytes plus the payload but
    // not the marker, hence the + 2.
    QByteArray segment("\xFF\xE1", 2);
    QByteArray const payload = QByteArray("Exif\0\0", 6) + OrientationTiff(orientation);
    Put16(segment, std::uint32_t(payload.size() + 2));
    segment += payload;
    // Offset 2 skips the two-byte start-of-image marker, so the new APP1 segment becomes the first
    // segment of the file.
    jpeg.insert(2, segment); // right after the start-of-image marker

    QString const path = dir.filePath(name);
    QFile file(path);
    // A short write counts as failure, just like a file that cannot be opened.
    if (!file.open(QIODevice::WriteOnly) || file.write(jpeg) != jpeg.size())
        return QString();
    return path;
}

} // namespace tsr::ui::shelltest
