#pragma once

#include <QString>

namespace tsr::app {

// The orientation a camera recorded for a photograph, so that callers can turn it upright.
class EXIF {
public:
    // The EXIF orientation 1 to 8 of the image file at path, or 0 when it has none, the value is
    // outside 1 to 8, or the file cannot be read. Reads metadata only, never pixels; safe to
    // call from several threads at once.
    static int CameraOrientation(QString const& path);
};

} // namespace tsr::app
