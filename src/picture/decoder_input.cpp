/*
 * Joins the pieces into one seekable stream. m_starts holds each piece's start within the stream,
 * PieceAt finds the piece for a position by binary search, and Read copies piece by piece, from
 * literal bytes or from the source.
 */
#include "picture/decoder_input.h"

#include <algorithm>
#include <cstring>

DecoderInput::DecoderInput(ByteSource& source, const std::vector<StreamPiece>& pieces) : m_source(source)
{
    if (pieces.empty()) {
        StreamPiece whole;
        whole.length = source.Size();
        m_pieces.push_back(whole);
    } else {
        m_pieces = pieces;
    }
    for (StreamPiece& piece : m_pieces) {
        // kToTheEnd becomes the rest of the source: a 500-byte source and offset 100 give length
        // 400. An offset past the end gives an empty piece.
        if (piece.literal.empty() && piece.length == StreamPiece::kToTheEnd)
            piece.length = source.Size() > piece.offset ? source.Size() - piece.offset : 0;
        m_starts.push_back(m_total);
        m_total += piece.literal.empty() ? piece.length : piece.literal.size();
    }
}

bool DecoderInput::Seek(uint64_t position)
{
    if (position > m_total)
        return false;
    m_pos = position;
    return true;
}

size_t DecoderInput::Read(void* out, size_t count)
{
    unsigned char* dest = static_cast<unsigned char*>(out);
    size_t done = 0;
    while (done < count && m_pos < m_total) {
        const size_t i = PieceAt(m_pos);
        const StreamPiece& piece = m_pieces[i];
        const uint64_t within = m_pos - m_starts[i];
        const uint64_t pieceLength = piece.literal.empty() ? piece.length : piece.literal.size();
        // Takes whichever is smaller, the rest of this piece or the rest of the request, so a read
        // spanning pieces loops once per piece.
        const size_t n = static_cast<size_t>(std::min<uint64_t>(count - done, pieceLength - within));
        if (!piece.literal.empty()) {
            std::memcpy(dest + done, piece.literal.data() + within, n);
        } else if (!m_source.ReadAt(piece.offset + within, dest + done, n)) {
            // Bytes copied before the failure are still returned, and the position stays just
            // after them.
            m_failed = true;
            return done;
        }
        done += n;
        m_pos += n;
    }
    return done;
}

size_t DecoderInput::PieceAt(uint64_t position) const
{
    // Picks the last start not above the position. With starts 0, 10, 10, 30 and position 10, it
    // gives piece 2, skipping the empty piece 1 that shares its start.
    const auto it = std::upper_bound(m_starts.begin(), m_starts.end(), position);
    return static_cast<size_t>(it - m_starts.begin()) - 1;
}
