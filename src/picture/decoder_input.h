// The bytes a decoder reads: the pieces of decoderInput (picture_header.h) in order, each
// a stretch of the source or literal bytes, or the whole source when there are none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "picture/byte_source.h"
#include "picture/picture_header.h"

class DecoderInput {
public:
    DecoderInput(ByteSource& source, const std::vector<StreamPiece>& pieces);

    uint64_t Length() const { return m_total; }
    uint64_t Position() const { return m_pos; }
    // Moves to `position`; false (and no move) past the end.
    bool Seek(uint64_t position);
    // Copies up to `count` bytes from the position on and moves past them; fewer at the end
    // or when the source cannot be read (Failed() then tells).
    size_t Read(void* out, size_t count);
    bool Failed() const { return m_failed; }

private:
    size_t PieceAt(uint64_t position) const;

    ByteSource& m_source;
    std::vector<StreamPiece> m_pieces;
    std::vector<uint64_t> m_starts;
    uint64_t m_total = 0;
    uint64_t m_pos = 0;
    bool m_failed = false;
};
