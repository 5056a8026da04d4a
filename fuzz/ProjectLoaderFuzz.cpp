// Feeds arbitrary bytes to the project loader as if they were a project file, then writes
// whatever was loaded. Neither may crash, hang or touch memory it does not own, whatever the
// statuses say.

#include "Modules/App/Model/Project/Project.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <unistd.h>

namespace {

QString const& InputPath()
{
    static QString const path = [] {
        QString const file = QDir(QDir::tempPath()).filePath(QStringLiteral("ProjectLoaderFuzz-%1.tsr4").arg(getpid()));
        std::atexit([] { QFile::remove(InputPath()); });
        return file;
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    {
        QFile input(InputPath());
        if (!input.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        if (input.write(reinterpret_cast<char const*>(data), static_cast<qint64>(size)) != static_cast<qint64>(size))
            std::abort();
    }

    tsr::app::Project project;
    project.LoadFromXml(InputPath());

    QString const output = InputPath() + QStringLiteral(".out");
    project.SaveToXml(output, QStringLiteral("fuzz"), QStringLiteral("4.0"));
    QFile::remove(output);
    return 0;
}
