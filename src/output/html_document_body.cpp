#include "output/html_document_body.h"

#include <algorithm>
#include <limits>

#include "common/huge_pages.h"
#include "output/html_document.h"

void DocumentBodyBytes::OnRowClosed(const wxString& text, size_t unchangedLength)
{
    if (m_lost)
        return;
    const size_t length = text.length();
    // At most four bytes a character.
    const size_t count = length >= m_encoded ? length - m_encoded : 0;
    // The text is reserved for the length it is expected to reach; the first time, room for
    // that many characters at two bytes each (most of them are combining marks, which are
    // two bytes in UTF-8) spares growing the bytes as the rows come. Room never written
    // costs no memory.
    const size_t expected = m_capacity == 0 ? std::min(text.capacity(), std::numeric_limits<size_t>::max() / 8) : 0;
    if (unchangedLength < m_encoded || length < m_encoded || count > std::numeric_limits<size_t>::max() / 8 ||
        !Reserve(std::max(count * 4, expected * 2))) {
        m_lost = true;
        m_buffer.reset();
        m_size = m_capacity = 0;
        return;
    }
    const wxStringCharType* const begin = text.wx_str();
    char* const end = EncodeUtf8(begin + m_encoded, begin + length, m_buffer.get() + m_size);
    m_size = static_cast<size_t>(end - m_buffer.get());
    m_encoded = length;
}

bool DocumentBodyBytes::Reserve(size_t more)
{
    const size_t needed = m_size + more + 1;
    if (needed <= m_capacity)
        return true;
    const size_t capacity = std::max(needed, m_capacity * 2);
    char* grown = static_cast<char*>(std::realloc(m_buffer.get(), capacity));
    if (!grown)
        return false;
    m_buffer.release();
    m_buffer.reset(grown);
    m_capacity = capacity;
    AdviseHugePages(grown, capacity);
    return true;
}
