#include "picture/formats/jpeg_format.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "common/row_feed.h"
#include "picture/exif_orientation.h"
#include "picture/formats/jpeg_library.h"
#include "picture/handler_decoding.h"
#include "picture/picture_limits.h"
#include "picture/picture_messages.h"
#include "picture/picture_orientation.h"
#include "picture/row_decoder.h"

namespace {

bool RecogniseJpeg(ByteReader& r)
{
    const unsigned char* p = r.Get(0, 2);
    return p && p[0] == 0xFF && p[1] == 0xD8;
}

// What an APP1 segment of EXIF data starts with.
const char kExifMark[] = "Exif\0";
constexpr size_t kExifMarkBytes = 6;

bool IsStartOfFrame(int marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the markers the way the decoder does (bytes before a marker are skipped), takes
// the size from the first frame header, the orientation from the EXIF data before it, and
// counts the scans up to the end of picture.
PictureHeader ReadJpegHeader(ByteReader& r, PictureHeader h)
{
    uint64_t pos = 2;
    bool haveFrame = false;
    bool haveExif = false;
    bool endFound = false;
    int orientation = kUpright;
    uint32_t width = 0, height = 0;
    int scans = 0;
    for (;;) {
        int c = r.U8(pos);
        if (c < 0)
            break;
        if (c != 0xFF) {
            ++pos;
            continue;
        }
        while ((c = r.U8(pos + 1)) == 0xFF)
            ++pos;
        if (c < 0)
            break;
        const int marker = c;
        pos += 2;
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
            continue;
        if (marker == 0xD9) {
            endFound = true;
            break;
        }
        const unsigned char* lengthBytes = r.Get(pos, 2);
        if (!lengthBytes)
            break;
        const uint32_t length = Be16(lengthBytes);
        if (length < 2)
            break;
        // The first APP1 segment of EXIF data before the frame gives the orientation.
        if (marker == 0xE1 && !haveFrame && !haveExif && length >= 2 + kExifMarkBytes &&
            r.StartsWith(kExifMark, kExifMarkBytes, pos + 2)) {
            haveExif = true;
            orientation = ReadExifOrientation(r, pos + 2 + kExifMarkBytes, length - 2 - kExifMarkBytes);
        }
        if (IsStartOfFrame(marker) && !haveFrame) {
            const unsigned char* p = r.Get(pos + 2, 6);
            if (!p || length < 8)
                return Damaged(h, "the frame header is cut short");
            if (p[0] != 8)
                return Refused(h, std::to_string(p[0]) + "-bit JPEG pictures are not supported, only 8-bit ones");
            height = Be16(p + 1);
            width = Be16(p + 3);
            h.decodingBytesPerPixel = std::max(1, static_cast<int>(p[5]));
            haveFrame = true;
        }
        pos += length;
        if (marker != 0xDA)
            continue;
        ++scans;
        // Entropy-coded data runs to the next marker other than a stuffed zero or a restart.
        for (;;) {
            pos = r.NextFF(pos);
            c = r.U8(pos);
            if (c < 0)
                break;
            const int next = r.U8(pos + 1);
            if (next < 0) {
                ++pos;
                break;
            }
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
                pos += 2;
                continue;
            }
            if (next == 0xFF) {
                ++pos;
                continue;
            }
            break;
        }
    }
    h.jpegScans = scans;
    h.jpegEndMissing = !endFound;
    if (!haveFrame)
        return Damaged(h, "there is no frame header");
    if (width == 0 || height == 0)
        return Damaged(h, "the width or height is zero");
    return Turned(Sized(h, width, height), orientation);
}

// Decoded by the library's handler, which says nothing of data that is missing: a file
// without its end-of-picture marker is decoded once more to find what it lacks.
PictureLoadResult DecodeJpeg(const PictureToDecode& picture)
{
    PictureLoadResult result = DecodeWithImageHandler(picture, wxBITMAP_TYPE_JPEG);
    if (!result.image.IsOk() || !picture.header.jpegEndMissing)
        return result;
    try {
        std::vector<unsigned char> bytes;
        if (ReadWholeSource(picture.source, kMaxPictureFileBytes, bytes))
            result.warning = ShortfallWarning(picture.name, MeasureJpegShortfall(bytes.data(), bytes.size()));
    } catch (const std::bad_alloc&) {
        return OutOfMemory(picture.name, picture.format);
    }
    return result;
}

// Rows asked of the library per call; announced together.
constexpr int kRowsPerRead = 16;

class JpegRowDecoder : public RowDecoder {
public:
    // `data` must stay alive and unchanged while the decoder is used.
    JpegRowDecoder(const unsigned char* data, size_t size);
    ~JpegRowDecoder() override;
    JpegRowDecoder(const JpegRowDecoder&) = delete;
    JpegRowDecoder& operator=(const JpegRowDecoder&) = delete;

private:
    // False also for a picture stored as CMYK or YCCK, which only the library handler's
    // own colour conversion turns into the pixels it gives.
    bool ReadHeader(int& width, int& height) override;
    bool DecodeRows(unsigned char* rgb, RowFeed& feed) override;
    DataShortfall Shortfall() const override;

    struct State;
    std::unique_ptr<State> m_state;
};

struct JpegRowDecoder::State {
    const unsigned char* data;
    size_t size;
    jpeg_decompress_struct info;
    JpegErrors errors;
    bool created = false;
    // Found once every row is read.
    DataShortfall shortfall;
};

JpegRowDecoder::JpegRowDecoder(const unsigned char* data, size_t size) : m_state(new State)
{
    m_state->data = data;
    m_state->size = size;
}

JpegRowDecoder::~JpegRowDecoder()
{
    if (m_state->created)
        jpeg_destroy_decompress(&m_state->info);
}

bool JpegRowDecoder::ReadHeader(int& width, int& height)
{
    State& s = *m_state;
    if (s.size == 0)
        return false;
    UseJpegErrors(s.info, s.errors);
    // No object with a destructor lives between here and the library calls below, so the
    // jump back skips nothing.
    if (setjmp(s.errors.escape))
        return false;
    jpeg_create_decompress(&s.info);
    s.created = true;
    jpeg_mem_src(&s.info, s.data, static_cast<unsigned long>(s.size));
    if (jpeg_read_header(&s.info, TRUE) != JPEG_HEADER_OK)
        return false;
    if (s.info.out_color_space == JCS_CMYK || s.info.out_color_space == JCS_YCCK)
        return false;
    s.info.out_color_space = JCS_RGB;
    if (s.info.image_width == 0 || s.info.image_height == 0)
        return false;
    width = static_cast<int>(s.info.image_width);
    height = static_cast<int>(s.info.image_height);
    return true;
}

bool JpegRowDecoder::DecodeRows(unsigned char* rgb, RowFeed& feed)
{
    State& s = *m_state;
    JSAMPROW rows[kRowsPerRead];
    if (setjmp(s.errors.escape))
        return false;
    // A progressive picture is read whole here, before its first row comes out.
    jpeg_start_decompress(&s.info);
    if (s.info.output_components != 3 || s.info.output_width != s.info.image_width ||
        s.info.output_height != s.info.image_height)
        return false;
    const size_t stride = static_cast<size_t>(s.info.output_width) * 3;
    const JDIMENSION height = s.info.output_height;
    while (s.info.output_scanline < height) {
        const JDIMENSION first = s.info.output_scanline;
        const JDIMENSION count = std::min<JDIMENSION>(kRowsPerRead, height - first);
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = rgb + (first + i) * stride;
        // Reading from memory never suspends; no rows at all would mean a stuck library.
        if (jpeg_read_scanlines(&s.info, rows, count) == 0)
            return false;
        // The last rows wait for the end of the file: an error there fails the whole picture.
        if (s.info.output_scanline < height)
            feed.Publish(static_cast<int>(s.info.output_scanline));
    }
    const DataShortfall shortfall = JpegShortfall(s.info, s.errors);
    jpeg_finish_decompress(&s.info);
    s.shortfall = shortfall;
    return true;
}

DataShortfall JpegRowDecoder::Shortfall() const { return m_state->shortfall; }

std::unique_ptr<RowDecoder> MakeJpegRowDecoder(const unsigned char* data, size_t size)
{
    return std::make_unique<JpegRowDecoder>(data, size);
}

constexpr PictureFileName kJpegFiles[] = {{"jpeg", "image/jpeg"}, {"jpg", "image/jpeg"}, {"jpe", "image/jpeg"}};

} // namespace

extern const PictureFormatEntry kJpegFormat = {
    PictureFormat::Jpeg, "JPEG", "a", FormatUse::Read, FileNames(kJpegFiles),
    RecogniseJpeg, ReadJpegHeader, DecodeJpeg, MakeJpegRowDecoder,
};
