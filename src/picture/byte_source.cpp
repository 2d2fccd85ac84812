/*
 * Bounds-checked reads from a caller's buffer, and a copy of a whole source into a vector under a
 * byte cap.
 */
#include "picture/byte_source.h"

#include <cstring>
#include <limits>

bool MemoryByteSource::ReadAt(uint64_t offset, void* out, size_t count)
{
    // Compared by subtraction so offset + count cannot wrap.
    if (offset > m_size || count > m_size - offset)
        return false;
    if (count > 0)
        std::memcpy(out, m_data + offset, count);
    return true;
}

bool ReadWholeSource(ByteSource& source, uint64_t maxBytes, std::vector<unsigned char>& bytes)
{
    const uint64_t size = source.Size();
    // The size_t test matters where size_t is narrower than 64 bits. An empty source succeeds
    // without a read.
    if (size > maxBytes || size > std::numeric_limits<size_t>::max())
        return false;
    bytes.resize(static_cast<size_t>(size));
    return size == 0 || source.ReadAt(0, bytes.data(), bytes.size());
}
