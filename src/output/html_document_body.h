// The UTF-8 bytes of a conversion's output text, encoded row by row while the conversion
// runs (fed from ConversionHost::OnRowClosed), so that the document can be written as
// soon as the run ends instead of encoding the whole text then. It follows the text as
// rows close; when closing a row removes characters it had already encoded, it gives up
// and the caller encodes the final text the usual way.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string_view>

#include <wx/string.h>

class DocumentBodyBytes {
public:
    void OnRowClosed(const wxString& text, size_t unchangedLength);

    // True when Bytes() are exactly what AppendUtf8 writes for `text`.
    bool Matches(const wxString& text) const { return !m_lost && m_encoded == text.length(); }
    std::string_view Bytes() const { return std::string_view(m_buffer.get(), m_size); }

private:
    // Makes room for `more` bytes (and one past them) after the ones written.
    bool Reserve(size_t more);

    struct Free {
        void operator()(char* p) const { std::free(p); }
    };
    // Grown with realloc: a large block moves by remapping its pages, not by copying them,
    // and room that is never written costs no memory.
    std::unique_ptr<char, Free> m_buffer;
    size_t m_size = 0;
    size_t m_capacity = 0;
    size_t m_encoded = 0; // characters of the text encoded so far
    bool m_lost = false;
};
