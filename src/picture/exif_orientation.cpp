/*
 * Finds the Orientation tag in an EXIF block's first directory. The byte-order mark picks how
 * numbers are read, and each entry is read only when it lies wholly within the block. Anything
 * malformed gives upright.
 */
#include "picture/exif_orientation.h"

#include "picture/picture_orientation.h"

int OrientationOfEntry(uint32_t type, uint64_t count, uint32_t value)
{
    constexpr uint32_t kShort = 3;
    // Only a single SHORT of 1 to 8 counts; a LONG, or a value of 9, gives kUpright.
    if (type != kShort || count != 1 || !IsOrientation(static_cast<int>(value)))
        return kUpright;
    return static_cast<int>(value);
}

int ReadExifOrientation(ByteReader& r, uint64_t offset, uint64_t length)
{
    constexpr uint64_t kHeaderBytes = 8;
    constexpr uint64_t kEntryBytes = 12;
    if (length < kHeaderBytes)
        return kUpright;
    const unsigned char* p = r.Get(offset, kHeaderBytes);
    // "II" means little-endian and "MM" big-endian, followed by 42 in that order.
    if (!p || p[0] != p[1] || (p[0] != 'I' && p[0] != 'M'))
        return kUpright;
    const bool little = p[0] == 'I';
    auto u16 = [little](const unsigned char* q) { return little ? Le16(q) : Be16(q); };
    auto u32 = [little](const unsigned char* q) { return little ? Le32(q) : Be32(q); };
    if (u16(p + 2) != 42)
        return kUpright;
    const uint64_t directory = u32(p + 4);
    // The directory offset is relative to the block and must leave room for its 2-byte count. The
    // length of at least 8 keeps length - 2 from wrapping.
    if (directory < kHeaderBytes || directory > length - 2)
        return kUpright;
    const unsigned char* countBytes = r.Get(offset + directory, 2);
    if (!countBytes)
        return kUpright;
    const uint64_t count = u16(countBytes);
    const uint64_t first = directory + 2;
    // Stops at the count or at the first entry crossing the block's end. With the directory at 8
    // and length 40, entries at 10 and 22 fit, but the one at 34 does not.
    for (uint64_t i = 0; i < count && first + (i + 1) * kEntryBytes <= length; ++i) {
        const unsigned char* e = r.Get(offset + first + i * kEntryBytes, kEntryBytes);
        if (!e)
            return kUpright;
        if (u16(e) == kOrientationTag)
            return OrientationOfEntry(u16(e + 2), u32(e + 4), u16(e + 8));
    }
    return kUpright;
}
