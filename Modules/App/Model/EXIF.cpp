/*
 * Returns an image file's EXIF orientation, giving 0 for an empty path or a file that cannot be
 * opened.
 */
#include "Modules/App/Model/EXIF.h"

#include "Modules/App/Model/ExifOrientationReader.h"

#include <QFile>

namespace tsr::app {

int EXIF::CameraOrientation(QString const& path)
{
    if (path.isEmpty())
        return 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return ExifOrientationReader::Read(file);
}

} // namespace tsr::app
