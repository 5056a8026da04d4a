/*
 * Finds the EXIF Orientation value of a JPEG, PNG or TIFF image held on a random-access device.
 * Read looks at the first bytes and hands off to a container walker. The JPEG walker steps over
 * marker segments to an APP1 Exif block, and the PNG walker steps over chunks to an eXIf chunk.
 * Both then parse the embedded TIFF structure with OrientationFromTiff, which a bare TIFF file
 * reaches directly. Every read goes through ReadAt, bounded by the end of the block being walked,
 * and each failed check returns 0.
 */
#include "Modules/App/Model/ExifOrientationReader.h"

#include <QIODevice>

#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

namespace tsr::app {

namespace {

// The TIFF tag number of Orientation and the TIFF field types SHORT (2 bytes) and LONG (4 bytes);
// each IFD entry is 12 bytes: tag, type, count, then the value or its offset.
constexpr std::uint16_t kOrientationTag = 274;
constexpr std::uint16_t kTypeShort = 3;
constexpr std::uint16_t kTypeLong = 4;
constexpr qint64 kIfdEntrySize = 12;

using Bytes = std::vector<std::uint8_t>;

// Exactly length bytes at offset, all inside [.., end) of the device, or nothing.
std::optional<Bytes> ReadAt(QIODevice& device, qint64 offset, qint64 length, qint64 end)
{
    // Written as length > end - offset rather than offset + length > end so a huge length cannot
    // overflow; e.g. offset 10, length 8, end 16 fails because 8 > 6.
    if (offset < 0 || length < 0 || offset > end || length > end - offset)
        return std::nullopt;
    if (!device.seek(offset))
        return std::nullopt;
    Bytes bytes(static_cast<std::size_t>(length));
    // A zero length reads nothing and yields an empty vector; a short read from a truncated device
    // yields nothing.
    if (length > 0 && device.read(reinterpret_cast<char*>(bytes.data()), length) != length)
        return std::nullopt;
    return bytes;
}

// Joins two bytes in the file's byte order; e.g. bytes 0x2A 0x00 give 42 little-endian and 10752
// big-endian. at() throws if the pair runs past the buffer.
std::uint16_t Get16(Bytes const& bytes, std::size_t at, bool littleEndian)
{
    std::uint16_t const a = bytes.at(at);
    std::uint16_t const b = bytes.at(at + 1);
    return littleEndian ? static_cast<std::uint16_t>(a | (b << 8)) : static_cast<std::uint16_t>((a << 8) | b);
}

// Builds the value from two 16-bit halves, taking the high half from at + 2 when little-endian and
// from at when big-endian; e.g. little-endian bytes 08 00 00 00 give 8.
std::uint32_t Get32(Bytes const& bytes, std::size_t at, bool littleEndian)
{
    std::uint32_t const high = Get16(bytes, littleEndian ? at + 2 : at, littleEndian);
    std::uint32_t const low = Get16(bytes, littleEndian ? at : at + 2, littleEndian);
    return (high << 16) | low;
}

// Only 1 to 8 are defined orientations; any other value maps to 0, the same answer as an absent
// tag.
int ValidOrientation(std::uint32_t value)
{
    return value >= 1 && value <= 8 ? static_cast<int>(value) : 0;
}

// A TIFF structure occupying [begin, end) of the device; its offsets count from begin.
int OrientationFromTiff(QIODevice& device, qint64 begin, qint64 end)
{
    // The 8-byte header holds the byte-order mark, the magic number 42 and the offset of the first
    // IFD.
    std::optional<Bytes> const header = ReadAt(device, begin, 8, end);
    if (!header)
        return 0;
    bool littleEndian = false;
    if ((*header)[0] == 'I' && (*header)[1] == 'I')
        littleEndian = true;
    else if ((*header)[0] != 'M' || (*header)[1] != 'M')
        return 0;
    if (Get16(*header, 2, littleEndian) != 42)
        return 0;

    // The IFD offset counts from begin, so inside a JPEG it counts from the byte after the Exif
    // identifier; ReadAt rejects it if it lands past end.
    qint64 const ifd = begin + Get32(*header, 4, littleEndian);
    std::optional<Bytes> const count = ReadAt(device, ifd, 2, end);
    if (!count)
        return 0;
    qint64 const entryCount = Get16(*count, 0, littleEndian);
    // All entries are read in one call; the 16-bit count keeps this under 786432 bytes, and ReadAt
    // refuses it if the block is shorter. A failed allocation throws bad_alloc, which Read
    // catches.
    std::optional<Bytes> const entries = ReadAt(device, ifd + 2, entryCount * kIfdEntrySize, end);
    if (!entries)
        return 0;

    // Only the first entry with tag 274 is examined: a count other than 1 or any other type ends
    // the search with 0 rather than looking further.
    for (qint64 index = 0; index < entryCount; ++index) {
        auto const at = static_cast<std::size_t>(index * kIfdEntrySize);
        if (Get16(*entries, at, littleEndian) != kOrientationTag)
            continue;
        std::uint16_t const type = Get16(*entries, at + 2, littleEndian);
        std::uint32_t const valueCount = Get32(*entries, at + 4, littleEndian);
        if (valueCount != 1)
            return 0;
        // A single SHORT or LONG sits in the entry's own value field.
        if (type == kTypeShort)
            return ValidOrientation(Get16(*entries, at + 8, littleEndian));
        if (type == kTypeLong)
            return ValidOrientation(Get32(*entries, at + 8, littleEndian));
        return 0;
    }
    return 0;
}

int OrientationFromJpeg(QIODevice& device, qint64 size)
{
    static constexpr std::uint8_t kExifId[6] = {'E', 'x', 'i', 'f', 0, 0};
    // position always points at the 0xFF byte of the next marker.
    qint64 position = 2; // after the start-of-image marker
    while (true) {
        std::optional<Bytes> const marker = ReadAt(device, position, 2, size);
        if (!marker || (*marker)[0] != 0xFF)
            return 0;
        std::uint8_t const code = (*marker)[1];
        if (code == 0xFF) { // fill byte before a marker
            position += 1;
            continue;
        }
        if (code == 0xDA || code == 0xD9) // image data or end of image: no metadata follows
            return 0;
        // These markers stand alone with no length field, so only their two marker bytes are
        // skipped.
        if (code == 0x01 || (code >= 0xD0 && code <= 0xD8)) { // markers without a segment
            position += 2;
            continue;
        }
        std::optional<Bytes> const lengthBytes = ReadAt(device, position + 2, 2, size);
        if (!lengthBytes)
            return 0;
        // The big-endian length counts its own two bytes but not the marker, so a value below 2
        // cannot be valid.
        qint64 const length = Get16(*lengthBytes, 0, false);
        if (length < 2)
            return 0;
        // e.g. a marker at 2 with length 16: the length field is at 4 and 5, the data spans 6 to
        // 20, and the next marker is at 20.
        qint64 const segmentBegin = position + 4;
        qint64 const segmentEnd = position + 2 + length;
        if (code == 0xE1) {
            // An APP1 segment without the Exif identifier falls through and the walk continues
            // with the next segment.
            std::optional<Bytes> const id = ReadAt(device, segmentBegin, sizeof kExifId, segmentEnd);
            if (id && std::memcmp(id->data(), kExifId, sizeof kExifId) == 0)
                return OrientationFromTiff(device, segmentBegin + static_cast<qint64>(sizeof kExifId), segmentEnd);
        }
        position = segmentEnd;
    }
}

int OrientationFromPng(QIODevice& device, qint64 size)
{
    qint64 position = 8; // after the signature
    while (true) {
        std::optional<Bytes> const chunk = ReadAt(device, position, 8, size);
        if (!chunk)
            return 0;
        // Each chunk starts with a 4-byte big-endian length and a 4-byte type; PNG forbids lengths
        // above 2^31 - 1, so such a value stops the walk.
        qint64 const length = Get32(*chunk, 0, false);
        if (length > 0x7FFFFFFF)
            return 0;
        qint64 const dataBegin = position + 8;
        if (std::memcmp(chunk->data() + 4, "eXIf", 4) == 0)
            return OrientationFromTiff(device, dataBegin, dataBegin + length);
        if (std::memcmp(chunk->data() + 4, "IEND", 4) == 0)
            return 0;
        // Skips the data and the 4-byte CRC; e.g. a 13-byte chunk at 8 moves position to 8 + 8 +
        // 13 + 4 = 33.
        position = dataBegin + length + 4; // data and CRC
    }
}

} // namespace

int ExifOrientationReader::Read(QIODevice& device)
{
    // ReadAt must seek, which a sequential device cannot do.
    if (!device.isOpen() || !device.isReadable() || device.isSequential())
        return 0;
    try {
        qint64 const size = device.size();
        // Tries 8 bytes for the PNG signature and falls back to 4 bytes for files of 4 to 7 bytes;
        // the JPEG and TIFF tests need only the first two bytes.
        std::optional<Bytes> const signature = ReadAt(device, 0, 8, size);
        std::optional<Bytes> const start = signature ? signature : ReadAt(device, 0, 4, size);
        if (!start)
            return 0;
        Bytes const& head = *start;
        static constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        // FF D8 is the JPEG start-of-image marker.
        if (head[0] == 0xFF && head[1] == 0xD8)
            return OrientationFromJpeg(device, size);
        if (head.size() == 8 && std::memcmp(head.data(), kPngSignature, 8) == 0)
            return OrientationFromPng(device, size);
        // A bare TIFF is parsed over the whole device, with offsets counted from byte 0.
        if ((head[0] == 'I' && head[1] == 'I') || (head[0] == 'M' && head[1] == 'M'))
            return OrientationFromTiff(device, 0, size);
        return 0;
    } catch (std::bad_alloc const&) {
        // Out of memory for an IFD: no orientation, as for any other unreadable file. Other
        // exceptions (a failed bounds check in at()) are bugs and are left for the fuzzer to find.
        return 0;
    }
}

} // namespace tsr::app
