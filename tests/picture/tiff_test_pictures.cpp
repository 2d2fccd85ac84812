/*
 * Lays out a little-endian TIFF in order: the 8-byte header, whose first-directory offset is
 * always 8, then the single directory, then the value arrays too large for an entry, then every
 * strip in turn. All sizes are known before anything is written, so the strip offsets are worked
 * out first, and each array's offset is taken from the array area as it grows.
 */
#include "tiff_test_pictures.h"

#include <cstddef>

namespace {

// Writes the low 16 bits of `v`, low byte first; any higher bits are dropped.
void Put16(Bytes& b, uint32_t v)
{
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}

// Low half first, so 0x12345678 goes out as 78 56 34 12.
void Put32(Bytes& b, uint32_t v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

} // namespace

Bytes WriteTiff(const TiffLayout& layout)
{
    struct Entry {
        uint16_t tag, type;
        std::vector<uint32_t> values;
    };
    std::vector<uint32_t> byteCounts;
    for (const Bytes& strip : layout.strips)
        byteCounts.push_back(static_cast<uint32_t>(strip.size()));
    // Entries stay in ascending tag order. Entry 5 must stay StripOffsets (273), because the loop
    // below fills it by index.
    std::vector<Entry> entries = {
        {256, 4, {layout.width}},
        {257, 4, {layout.height}},
        {258, 3, std::vector<uint32_t>(layout.samples, layout.bits)},
        {259, 3, {layout.compression}},
        {262, 3, {layout.photometric}},
        {273, 4, std::vector<uint32_t>(layout.strips.size(), 0)}, // offsets, filled in below
        {277, 3, {layout.samples}},
        {278, 4, {layout.rowsPerStrip ? layout.rowsPerStrip : layout.height}},
        {279, 4, byteCounts},
        {284, 3, {layout.planar}},
    };
    if (layout.orientation)
        entries.insert(entries.begin() + 6, Entry{274, 3, {layout.orientation}});
    if (layout.inkSet)
        entries.push_back({332, 3, {layout.inkSet}});
    if (layout.sampleFormat)
        entries.push_back({339, 3, std::vector<uint32_t>(layout.samples, layout.sampleFormat)});

    // Entry count (2 bytes), 12 bytes per entry and the 4-byte offset of a next directory; ten
    // entries make 2 + 120 + 4 = 126.
    const uint32_t directorySize = 2 + 12 * static_cast<uint32_t>(entries.size()) + 4;
    uint32_t arraysSize = 0;
    // An array that does not fit in an entry's 4 bytes goes out of line. For RGB, BitsPerSample is
    // 3 SHORTs or 6 bytes, so a 4 by 2 RGB layout with one strip puts that strip at 8 + 126 + 6 =
    // 140.
    for (const Entry& e : entries)
        if (e.values.size() * (e.type == 3 ? 2 : 4) > 4)
            arraysSize += static_cast<uint32_t>(e.values.size()) * (e.type == 3 ? 2 : 4);
    uint32_t offset = 8 + directorySize + arraysSize;
    for (size_t i = 0; i < layout.strips.size(); ++i) {
        entries[5].values[i] = offset;
        offset += byteCounts[i];
    }

    Bytes out = {'I', 'I', 42, 0};
    Put32(out, 8);
    Put16(out, static_cast<uint32_t>(entries.size()));
    Bytes arrays;
    for (const Entry& e : entries) {
        Put16(out, e.tag);
        Put16(out, e.type);
        Put32(out, static_cast<uint32_t>(e.values.size()));
        Bytes values;
        for (uint32_t v : e.values)
            e.type == 3 ? Put16(values, v) : Put32(values, v);
        // Same test as in the size loop above, so each array lands where `arraysSize` planned: the
        // array area's start plus what it holds so far.
        if (values.size() > 4) {
            Put32(out, 8 + directorySize + static_cast<uint32_t>(arrays.size()));
            arrays.insert(arrays.end(), values.begin(), values.end());
        } else {
            // Values that fit sit in the entry itself, padded with zeros to 4 bytes.
            values.resize(4, 0);
            out.insert(out.end(), values.begin(), values.end());
        }
    }
    // A next-directory offset of 0 makes this directory the only one.
    Put32(out, 0);
    out.insert(out.end(), arrays.begin(), arrays.end());
    for (const Bytes& strip : layout.strips)
        out.insert(out.end(), strip.begin(), strip.end());
    return out;
}
