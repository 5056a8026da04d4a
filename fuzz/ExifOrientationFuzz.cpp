// Feeds arbitrary bytes to the EXIF orientation reader as if they were an image file. The reader
// must return 0..8 and never touch memory outside what it read.

#include "Modules/App/Model/ExifOrientationReader.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<char const*>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    int const orientation = tsr::app::ExifOrientationReader::Read(buffer);
    if (orientation < 0 || orientation > 8)
        std::abort();
    return 0;
}
