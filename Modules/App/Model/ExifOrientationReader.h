#pragma once

class QIODevice;

namespace tsr::app {

// Reads the EXIF Orientation tag (274) of the first image in a JPEG (APP1 "Exif"), TIFF (IFD0)
// or PNG (eXIf chunk). Only the few bytes it needs are read, each through a bounds check
// against the block that holds it, so truncated or hostile files cannot make it read elsewhere.
class ExifOrientationReader {
public:
    // 1 to 8, or 0 when the device holds no such tag, another value, or no image this reader
    // knows. The device must be open for reading and random-access.
    static int Read(QIODevice& device);
};

} // namespace tsr::app
