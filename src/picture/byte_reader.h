// Bounds-checked reads of a picture's bytes for recognising its format and reading its
// header. Reads go through a window of the source, so that byte-by-byte walks (JPEG scans,
// GIF blocks) cost a memory access and not a read from the source.
//
// The reader notes whether anything it answered depended on where the bytes end: a read
// or a check that ran past the end, the size asked for, the whole source handed out. When
// nothing did, what was read from the bytes holds for every longer run of bytes that
// starts with them, so a header read from the first bytes of a file is the header of the
// whole file (picture_input.h reads the first bytes before the rest).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "picture/byte_source.h"

class ByteReader {
public:
    explicit ByteReader(ByteSource& source);

    // The number of bytes.
    uint64_t Size();
    // The number of bytes, or `limit` when there are more: the end counts only when it
    // comes before `limit`.
    uint64_t SizeUpTo(uint64_t limit);
    // True when the `count` bytes at `offset` are all there.
    bool Has(uint64_t offset, uint64_t count);
    // `count` (at most 64 KiB) bytes at `offset`, or nullptr when not all there. Valid until
    // the next call.
    const unsigned char* Get(uint64_t offset, size_t count);
    // The byte at `offset`, or -1 past the end.
    int U8(uint64_t offset);
    // The offset of the first 0xFF byte at or after `offset`, or Size() when there is none.
    uint64_t NextFF(uint64_t offset);
    // True when the bytes at `offset` are the `length` bytes of `magic`.
    bool StartsWith(const char* magic, size_t length, uint64_t offset = 0);
    // The source itself, for a library that parses the whole file.
    ByteSource& WholeSource();

    // True once an answer depended on where the bytes end.
    bool SawEnd() const { return m_sawEnd; }

private:
    static constexpr size_t kWindow = 64 * 1024;
    ByteSource& m_source;
    const uint64_t m_size;
    std::vector<unsigned char> m_window;
    uint64_t m_start = 0;
    size_t m_filled = 0;
    bool m_sawEnd = false;
};

// Numbers stored in bytes, little- and big-endian.
inline uint32_t Le16(const unsigned char* p) { return p[0] | (p[1] << 8); }
inline uint32_t Be16(const unsigned char* p) { return (p[0] << 8) | p[1]; }
inline uint32_t Le32(const unsigned char* p) { return Le16(p) | (Le16(p + 2) << 16); }
inline uint32_t Be32(const unsigned char* p) { return (Be16(p) << 16) | Be16(p + 2); }
inline uint64_t Le64(const unsigned char* p) { return Le32(p) | (static_cast<uint64_t>(Le32(p + 4)) << 32); }
inline uint64_t Be64(const unsigned char* p) { return (static_cast<uint64_t>(Be32(p)) << 32) | Be32(p + 4); }
inline int32_t SignedLe32(const unsigned char* p) { return static_cast<int32_t>(Le32(p)); }
inline int16_t SignedLe16(const unsigned char* p) { return static_cast<int16_t>(Le16(p)); }
