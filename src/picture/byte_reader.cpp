/*
 * Answers reads through one 64 KiB window of the source, refilled at the asked offset on a miss.
 * It sets m_sawEnd whenever an answer turned on where the bytes end: a size, a failed check, a
 * failed read, or the whole source handed out.
 */
#include "picture/byte_reader.h"

#include <algorithm>
#include <cstring>

ByteReader::ByteReader(ByteSource& source) : m_source(source), m_size(source.Size()), m_window(kWindow) {}

uint64_t ByteReader::Size()
{
    m_sawEnd = true;
    return m_size;
}

uint64_t ByteReader::SizeUpTo(uint64_t limit)
{
    // Only a size below `limit` reveals the end. With 100 bytes and a limit of 16, the answer is
    // 16 and nothing is noted.
    if (m_size < limit) {
        m_sawEnd = true;
        return m_size;
    }
    return limit;
}

bool ByteReader::Has(uint64_t offset, uint64_t count)
{
    // Written as a subtraction so that offset + count cannot wrap. The first test keeps m_size -
    // offset from going below zero.
    const bool there = offset <= m_size && count <= m_size - offset;
    if (!there)
        m_sawEnd = true;
    return there;
}

const unsigned char* ByteReader::Get(uint64_t offset, size_t count)
{
    if (count > kWindow || !Has(offset, count)) {
        m_sawEnd = true;
        return nullptr;
    }
    // A hit needs the whole range inside the bytes already loaded. A window at 1000 with 65536
    // bytes filled serves offset 1100, count 4.
    if (m_filled > 0 && offset >= m_start && offset - m_start + count <= m_filled)
        return m_window.data() + (offset - m_start);
    // The window is filled as far as it goes; only the bytes asked for count as read.
    const size_t length = static_cast<size_t>(std::min<uint64_t>(kWindow, m_size - offset));
    if (!m_source.ReadAt(offset, m_window.data(), length)) {
        // Emptying the window keeps bytes from a failed read from being served later.
        m_filled = 0;
        m_sawEnd = true;
        return nullptr;
    }
    m_start = offset;
    m_filled = length;
    return m_window.data();
}

int ByteReader::U8(uint64_t offset)
{
    const unsigned char* p = Get(offset, 1);
    return p ? *p : -1;
}

uint64_t ByteReader::NextFF(uint64_t offset)
{
    // Scans a window at a time with memchr. Running off the end, or a failed read, answers Size(),
    // which also notes the end.
    while (offset < m_size) {
        const size_t count = static_cast<size_t>(std::min<uint64_t>(kWindow, m_size - offset));
        const unsigned char* p = Get(offset, count);
        if (!p)
            return Size();
        if (const void* found = std::memchr(p, 0xFF, count))
            return offset + static_cast<uint64_t>(static_cast<const unsigned char*>(found) - p);
        offset += count;
    }
    return Size();
}

bool ByteReader::StartsWith(const char* magic, size_t length, uint64_t offset)
{
    const unsigned char* p = Get(offset, length);
    return p && std::memcmp(p, magic, length) == 0;
}

ByteSource& ByteReader::WholeSource()
{
    m_sawEnd = true;
    return m_source;
}
