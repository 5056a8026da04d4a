/*
 * Builds JPEG, PNG and bare TIFF byte streams around a hand-made TIFF block and checks that
 * ExifOrientationReader::Read on a memory buffer and EXIF::CameraOrientation on a written file
 * return the Orientation value. Tiff lays out IFD0 from a TiffSpec, ExifSegment wraps it in an
 * APP1 segment, and Jpeg or Png splice it into a 4 x 4 picture that Qt encodes. Malformed,
 * truncated or out-of-range input must read as 0, and every prefix of a good file must read as 0
 * or the full value.
 */
#include "Modules/App/Model/EXIF.h"
#include "Modules/App/Model/ExifOrientationReader.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using tsr::app::EXIF;
using tsr::app::ExifOrientationReader;

// Writes the low 16 bits of value as two bytes in the chosen order, so 274 becomes 12 01
// little-endian and 01 12 big-endian.
void Put16(QByteArray& bytes, std::uint32_t value, bool little)
{
    char const a = static_cast<char>(value & 0xFF);
    char const b = static_cast<char>((value >> 8) & 0xFF);
    bytes.append(little ? a : b).append(little ? b : a);
}

// Writes the low 16-bit half first for little-endian and the high half first for big-endian, so 8
// becomes 08 00 00 00 or 00 00 00 08.
void Put32(QByteArray& bytes, std::uint32_t value, bool little)
{
    Put16(bytes, little ? value & 0xFFFF : value >> 16, little);
    Put16(bytes, little ? value >> 16 : value & 0xFFFF, little);
}

// The defaults describe a valid little-endian block whose Orientation is 6, stored as one SHORT;
// each case changes one or two fields to get its variant.
struct TiffSpec {
    bool little = true;
    bool withOrientation = true;
    std::uint32_t orientation = 6;
    std::uint16_t type = 3; // SHORT
    std::uint32_t count = 1;
    // Counted from the start of the TIFF header; 8 points just past the 8-byte header written
    // first, at the entry count.
    std::uint32_t ifdOffset = 8;
    std::uint16_t magic = 42;
    std::uint16_t entryCount = 0; // 0: the entries actually written
};

// A TIFF structure with IFD0 holding a Make entry and, optionally, the Orientation entry.
QByteArray Tiff(TiffSpec const& spec)
{
    QByteArray bytes(spec.little ? "II" : "MM");
    Put16(bytes, spec.magic, spec.little);
    Put32(bytes, spec.ifdOffset, spec.little);
    std::uint16_t const written = spec.withOrientation ? 2 : 1;
    // A nonzero entryCount claims that many entries while only the written ones follow, so 0xFFFF
    // points far past the data.
    Put16(bytes, spec.entryCount ? spec.entryCount : written, spec.little);
    Put16(bytes, 271, spec.little); // Make, ASCII, "Cam"
    Put16(bytes, 2, spec.little);
    Put32(bytes, 4, spec.little);
    // The four bytes of "Cam" and its terminating zero fill the entry's 4-byte value field inline,
    // so each entry stays 12 bytes long.
    bytes.append("Cam", 4);
    if (spec.withOrientation) {
        Put16(bytes, 274, spec.little);
        Put16(bytes, spec.type, spec.little);
        Put32(bytes, spec.count, spec.little);
        // A LONG fills the whole 4-byte value field; a SHORT takes 2 bytes plus 2 bytes of
        // padding.
        if (spec.type == 4) {
            Put32(bytes, spec.orientation, spec.little);
        } else {
            Put16(bytes, spec.orientation, spec.little);
            Put16(bytes, 0, spec.little);
        }
    }
    Put32(bytes, 0, spec.little); // no next IFD
    return bytes;
}

// The expectation fails the test if Qt cannot write the requested format.
QByteArray Encoded(char const* format)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(QColor(0, 200, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    return bytes;
}

QByteArray Segment(std::uint8_t marker, QByteArray const& payload)
{
    QByteArray segment;
    segment.append(static_cast<char>(0xFF)).append(static_cast<char>(marker));
    // Big-endian, counting its own 2 bytes plus the payload but not the marker.
    Put16(segment, static_cast<std::uint32_t>(payload.size() + 2), false);
    return segment + payload;
}

QByteArray ExifSegment(QByteArray const& tiff)
{
    return Segment(0xE1, QByteArray("Exif\0\0", 6) + tiff);
}

// A real 4 x 4 JPEG with the given segments inserted after its start-of-image marker.
QByteArray Jpeg(QByteArray const& segments)
{
    QByteArray bytes = Encoded("JPG");
    return bytes.insert(2, segments);
}

// The bitwise CRC-32 that PNG computes over a chunk's type and data; 0u - (crc & 1u) is all ones
// only when the low bit is set, so the polynomial is applied only then.
std::uint32_t Crc32(QByteArray const& bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char const c : bytes) {
        crc ^= static_cast<std::uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A real 4 x 4 PNG with an eXIf chunk after IHDR; declaredLength overrides the chunk's length.
QByteArray Png(QByteArray const& tiff, std::uint32_t declaredLength = 0)
{
    QByteArray chunk;
    // The CRC still covers the real body, so a declared length that differs from the data is the
    // only fault such a chunk carries.
    Put32(chunk, declaredLength ? declaredLength : static_cast<std::uint32_t>(tiff.size()), false);
    QByteArray const body = "eXIf" + tiff;
    chunk += body;
    Put32(chunk, Crc32(body), false);
    QByteArray bytes = Encoded("PNG");
    // 33 is the 8-byte signature plus IHDR's 4-byte length, 4-byte type, 13 data bytes and 4-byte
    // CRC.
    return bytes.insert(8 + 25, chunk); // signature, IHDR
}

int ReadBytes(QByteArray const& bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return ExifOrientationReader::Read(buffer);
}

class ExifOrientationTest : public ::testing::Test {
protected:
    QString WriteFile(QString const& name, QByteArray const& bytes)
    {
        QString const path = m_dir.filePath(name);
        // WriteOnly truncates, so reusing a name replaces the earlier contents; the file is closed
        // when it leaves scope, before the path is returned.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir m_dir;
};

struct Case {
    char const* name;
    QByteArray bytes;
    int expected;
};

TEST_F(ExifOrientationTest, ReadsTheTagOfEachFormat)
{
    // An APP1 segment that is not EXIF, which the reader has to step over; with the lone 0xFF fill
    // byte in its case it shows the EXIF block need not come first.
    QByteArray const xmp = Segment(0xE1, QByteArray("http://ns.adobe.com/xap/1.0/\0<x/>", 34));
    // Values a valid file would not hold must read as 0: orientation 0 or 9, a LONG with high bits
    // set (0x10006), a count of 2 and an ASCII type.
    std::vector<Case> const cases = {
        {"jpeg 6", Jpeg(ExifSegment(Tiff({}))), 6},
        {"jpeg big-endian 3", Jpeg(ExifSegment(Tiff({.little = false, .orientation = 3}))), 3},
        {"jpeg LONG 5", Jpeg(ExifSegment(Tiff({.orientation = 5, .type = 4}))), 5},
        {"jpeg after XMP and fill bytes", Jpeg(xmp + QByteArray(1, '\xFF') + ExifSegment(Tiff({.orientation = 8}))), 8},
        {"jpeg 1", Jpeg(ExifSegment(Tiff({.orientation = 1}))), 1},
        {"jpeg without tag", Jpeg(ExifSegment(Tiff({.withOrientation = false}))), 0},
        {"jpeg without exif", Encoded("JPG"), 0},
        {"jpeg 0", Jpeg(ExifSegment(Tiff({.orientation = 0}))), 0},
        {"jpeg 9", Jpeg(ExifSegment(Tiff({.orientation = 9}))), 0},
        {"jpeg LONG 0x10006", Jpeg(ExifSegment(Tiff({.orientation = 0x10006, .type = 4}))), 0},
        {"jpeg two values", Jpeg(ExifSegment(Tiff({.count = 2}))), 0},
        {"jpeg ASCII type", Jpeg(ExifSegment(Tiff({.type = 2}))), 0},
        {"png 8", Png(Tiff({.orientation = 8})), 8},
        {"png big-endian 2", Png(Tiff({.little = false, .orientation = 2})), 2},
        {"png without exif", Encoded("PNG"), 0},
        {"tiff 6", Tiff({}), 6},
        {"tiff big-endian 7", Tiff({.little = false, .orientation = 7}), 7},
        {"bmp", Encoded("BMP"), 0},
        {"text", QByteArray("Mostly harmless.\n"), 0},
        {"empty", QByteArray(), 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadBytes(c.bytes), c.expected);
        // Each case also goes through a file on disk, written under one name that the next case
        // overwrites.
        EXPECT_EQ(EXIF::CameraOrientation(WriteFile(QStringLiteral("image"), c.bytes)), c.expected);
    }
}

TEST_F(ExifOrientationTest, HostileBlocksGiveZero)
{
    QByteArray shortSegment = Jpeg(ExifSegment(Tiff({})));
    // Segment length covering the header, the count and the Make entry only: the Orientation
    // entry still lies in the file, but outside its segment.
    shortSegment[4] = 0;
    // Bytes 4 and 5 hold the APP1 length, big-endian, after FF D8 and FF E1; 2 + 6 + 8 + 2 + 12 =
    // 30 falls short of the 46 bytes of the whole segment.
    shortSegment[5] = static_cast<char>(2 + 6 + 8 + 2 + 12);

    QByteArray zeroLength = Jpeg(ExifSegment(Tiff({})));
    zeroLength[4] = 0;
    // A length of 1 is smaller than the 2 bytes the length field itself fills.
    zeroLength[5] = 1;

    QByteArray const full = Jpeg(ExifSegment(Tiff({})));
    // "APP1 cut short" keeps everything up to the end of the Make entry plus 6 bytes of the
    // Orientation entry, ending inside it; a PNG length of 12 covers the TIFF header, the count
    // and 2 bytes of the first entry.
    std::vector<Case> const cases = {
        {"IFD offset far beyond", Jpeg(ExifSegment(Tiff({.ifdOffset = 0xFFFFFFF0u}))), 0},
        {"IFD offset into the header", Jpeg(ExifSegment(Tiff({.ifdOffset = 2}))), 0},
        {"entry count beyond the block", Jpeg(ExifSegment(Tiff({.entryCount = 0xFFFF}))), 0},
        {"orientation entry outside its segment", shortSegment, 0},
        {"segment length 1", zeroLength, 0},
        {"wrong TIFF magic", Jpeg(ExifSegment(Tiff({.magic = 43}))), 0},
        {"APP1 cut short", full.left(2 + 4 + 6 + 8 + 2 + 12 + 6), 0},
        {"png chunk too short for its IFD", Png(Tiff({}), 12), 0},
        {"png chunk length above 2^31", Png(Tiff({}), 0xFFFFFFF0u), 0},
        {"tiff IFD beyond the end", Tiff({.ifdOffset = 4000}), 0},
        {"only a start marker", QByteArray("\xFF\xD8", 2), 0},
        {"only fill bytes", QByteArray("\xFF\xD8") + QByteArray(64, '\xFF'), 0},
        {"one byte", QByteArray("\xFF", 1), 0},
        {"byte order only", QByteArray("II"), 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadBytes(c.bytes), c.expected);
    }

    // Every truncation of a good file reads as nothing or as the full value.
    for (QByteArray const& whole : {full, Png(Tiff({})), Tiff({.little = false})}) {
        // Every proper prefix, from empty to one byte short.
        for (qsizetype length = 0; length < whole.size(); ++length) {
            int const orientation = ReadBytes(whole.left(length));
            EXPECT_TRUE(orientation == 0 || orientation == 6) << "length " << length;
        }
    }
}

TEST_F(ExifOrientationTest, PathsThatHoldNoImageGiveZero)
{
    QByteArray const jpeg = Jpeg(ExifSegment(Tiff({})));
    EXPECT_EQ(EXIF::CameraOrientation(WriteFile(QStringLiteral("plain.jpg"), jpeg)), 6);
    EXPECT_EQ(EXIF::CameraOrientation(WriteFile(QStringLiteral("Grüße_日本_ørst.jpg"), jpeg)), 6);
    EXPECT_EQ(EXIF::CameraOrientation(m_dir.filePath(QStringLiteral("missing.jpg"))), 0);
    EXPECT_EQ(EXIF::CameraOrientation(QString()), 0);
    EXPECT_EQ(EXIF::CameraOrientation(m_dir.path()), 0);
}

} // namespace
