/*
 * Recognises PNM files by "P" and a digit from 1 to 7, refuses P1, P4 and P7 by name, and reads
 * the width, height and maximum that the library's PNM handler will see. ReadPnmHeader calls
 * ReadPnmNumber three times in that order, each call going on from where the last stopped, then
 * expects one white-space byte or the end of the file. The decoder is given a rebuilt header
 * followed by the file's samples from that point on, unchanged; for binary kinds the start and
 * byte count of those samples are also recorded.
 */
#include "picture/formats/pnm_format.h"

#include <string>
#include <vector>

#include "picture/handler_decoding.h"

namespace {

bool RecognisePnm(ByteReader& r)
{
    const unsigned char* p = r.Get(0, 2);
    // P1, P4 and P7 pass here too, so that ReadPnmHeader can refuse them with a reason of their
    // own.
    return p && p[0] == 'P' && p[1] >= '1' && p[1] <= '7';
}

bool IsPnmSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// One decimal number of the header after white space and comments; false when there is
// none or it is above 2^31.
bool ReadPnmNumber(ByteReader& r, uint64_t& pos, int64_t& value)
{
    for (;;) {
        // A negative value from U8 (past the end) is neither '#' nor space, so the loop stops and
        // the digit test below returns false.
        const int c = r.U8(pos);
        if (c == '#') {
            int d;
            // The comment runs up to its line ending; the ending itself is skipped as white space
            // on the next turn.
            while ((d = r.U8(pos)) >= 0 && d != '\n' && d != '\r')
                ++pos;
            continue;
        }
        if (!IsPnmSpace(c))
            break;
        ++pos;
    }
    int c = r.U8(pos);
    if (c < '0' || c > '9')
        return false;
    value = 0;
    while ((c = r.U8(pos)) >= '0' && c <= '9') {
        value = value * 10 + (c - '0');
        // Checked after each digit, so the value stays small: 2147483648 is accepted, 2147483649
        // fails at its last digit.
        if (value > 0x80000000LL)
            return false;
        ++pos;
    }
    return true;
}

// Reads the header (white space and comments between the fields, one white space
// character before the samples) and hands the decoder a plain header with the same
// fields followed by the samples as they are.
PictureHeader ReadPnmHeader(ByteReader& r, PictureHeader h)
{
    const int kind = r.U8(1);
    if (kind == '1' || kind == '4')
        return Refused(h, "black-and-white PBM pictures (P1, P4) are not read");
    if (kind == '7')
        return Refused(h, "PAM (P7) pictures are not read");
    uint64_t pos = 2;
    int64_t width = 0, height = 0, maximum = 0;
    if (!ReadPnmNumber(r, pos, width) || !ReadPnmNumber(r, pos, height) || !ReadPnmNumber(r, pos, maximum))
        return Damaged(h, "the header is cut short or broken");
    if (width == 0 || height == 0)
        return Damaged(h, "the width or height is zero");
    if (maximum == 0 || maximum > 65535)
        return Damaged(h, "the largest sample value is not between 1 and 65535");
    const int after = r.U8(pos);
    if (after >= 0 && !IsPnmSpace(after))
        return Damaged(h, "the header is broken");
    // When the file ends right after the maximum, `after` is negative and the samples start at the
    // end, so the source piece is empty.
    const uint64_t samples = after >= 0 ? pos + 1 : pos;

    std::vector<StreamPiece> pieces;
    // For a P6 picture of 640 by 480 with maximum 255 this gives "P6\n640 480\n255\n".
    AddLiteralPiece(pieces, "P" + std::string(1, static_cast<char>(kind)) + "\n" + std::to_string(width) + " " +
                                std::to_string(height) + "\n" + std::to_string(maximum) + "\n");
    AddSourcePiece(pieces, samples, StreamPiece::kToTheEnd);
    h.decoderInput = std::move(pieces);
    // Three samples for P3 and P6, one for grey, and two bytes a sample above 255: P6 with maximum
    // 1000 gives 6.
    h.decodingBytesPerPixel = (kind == '3' || kind == '6' ? 3 : 1) * (maximum > 255 ? 2 : 1);
    if (kind == '5' || kind == '6') {
        const uint64_t sampleBytes = maximum > 255 ? 2 : 1;
        // Only binary kinds have a fixed sample size, so only they get a count: P5, 100 by 50,
        // maximum 255, needs 5000 bytes.
        h.neededPixelBytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * (kind == '6' ? 3 : 1) *
                             sampleBytes;
        h.pixelDataAt = samples;
    }
    return Sized(h, width, height);
}

PictureLoadResult DecodePnm(const PictureToDecode& picture) { return DecodeWithImageHandler(picture, wxBITMAP_TYPE_PNM); }

constexpr PictureFileName kPnmFiles[] = {
    {"pnm", "image/x-portable-anymap"}, {"ppm", "image/x-portable-pixmap"}, {"pgm", "image/x-portable-graymap"}};

} // namespace

extern const PictureFormatEntry kPnmFormat = {
    PictureFormat::Pnm, "PNM", "a", FormatUse::Read, FileNames(kPnmFiles),
    RecognisePnm, ReadPnmHeader, DecodePnm, nullptr,
};
