/*
 * The builders take a header by value, set its status and fields, and return it, so header readers
 * can chain them. The piece helpers append to a decoder input and skip empty pieces.
 */
#include "picture/picture_header.h"

#include <utility>

#include "picture/picture_orientation.h"

uint64_t PresentPixelBytes(const PictureHeader& header, uint64_t fileSize)
{
    // The result is 0 when the pixel data would start at or past the end of the file. For example,
    // a 100-byte file with data at 120 gives 0 rather than wrapping.
    return fileSize > header.pixelDataAt ? fileSize - header.pixelDataAt : 0;
}

PictureHeader Damaged(PictureHeader header, const char* problem)
{
    header.status = HeaderStatus::Damaged;
    header.problem = problem;
    return header;
}

PictureHeader Refused(PictureHeader header, std::string problem)
{
    header.status = HeaderStatus::RefusedFormat;
    header.problem = std::move(problem);
    return header;
}

PictureHeader Sized(PictureHeader header, int64_t width, int64_t height)
{
    header.status = HeaderStatus::Ok;
    header.width = width;
    header.height = height;
    return header;
}

PictureHeader Turned(PictureHeader header, int orientation)
{
    // Only an Ok header with a valid orientation changes.
    if (header.status != HeaderStatus::Ok || !IsOrientation(orientation))
        return header;
    header.orientation = orientation;
    // For a swapping orientation, a stored 300 by 200 picture becomes 200 by 300 as shown.
    if (SwapsSides(orientation))
        std::swap(header.width, header.height);
    return header;
}

void AddSourcePiece(std::vector<StreamPiece>& pieces, uint64_t offset, uint64_t length)
{
    if (length == 0)
        return;
    StreamPiece piece;
    piece.offset = offset;
    piece.length = length;
    pieces.push_back(piece);
}

void AddLiteralPiece(std::vector<StreamPiece>& pieces, std::string bytes)
{
    if (bytes.empty())
        return;
    StreamPiece piece;
    piece.literal = std::move(bytes);
    pieces.push_back(std::move(piece));
}

std::string Literal(const unsigned char* p, size_t length)
{
    return std::string(reinterpret_cast<const char*>(p), length);
}
