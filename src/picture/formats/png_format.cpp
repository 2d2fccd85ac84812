#include "picture/formats/png_format.h"

#include <cstring>

#include <png.h>

#include "common/row_feed.h"
#include "picture/exif_orientation.h"
#include "picture/handler_decoding.h"
#include "picture/page_release.h"
#include "picture/picture_orientation.h"
#include "picture/row_decoder.h"

namespace {

const char kPngSignature[] = "\x89PNG\r\n\x1a\n";

} // namespace

bool HasPngSignatureAt(ByteReader& r, uint64_t offset) { return r.StartsWith(kPngSignature, 8, offset); }

// The IHDR chunk that must follow the signature at `offset`.
PictureHeader ReadPngHeaderAt(ByteReader& r, PictureHeader h, uint64_t offset)
{
    const unsigned char* p = r.Get(offset + 8, 18);
    if (!p)
        return Damaged(h, "the header is cut short");
    if (Be32(p) != 13 || std::memcmp(p + 4, "IHDR", 4) != 0)
        return Damaged(h, "the first chunk is not the picture header");
    const uint32_t width = Be32(p + 8);
    const uint32_t height = Be32(p + 12);
    if (width == 0 || height == 0)
        return Damaged(h, "the width or height is zero");
    if (width > 0x7fffffffu || height > 0x7fffffffu)
        return Damaged(h, "the width or height is out of range");
    // Samples by colour type: grey, -, RGB, palette, grey and alpha, -, RGBA.
    static const int kSamples[7] = {1, 1, 3, 1, 2, 1, 4};
    const int depth = p[16], colourType = p[17];
    h.decodingBytesPerPixel = kSamples[colourType < 7 ? colourType : 6] * (depth > 8 ? 2 : 1);
    return Sized(h, width, height);
}

namespace {

bool RecognisePng(ByteReader& r) { return HasPngSignatureAt(r, 0); }

// The orientation of an eXIf chunk before the pixel data, or 1 when there is none.
int ReadPngOrientation(ByteReader& r)
{
    uint64_t at = 8;
    while (const unsigned char* chunk = r.Get(at, 8)) {
        const uint64_t length = Be32(chunk);
        if (std::memcmp(chunk + 4, "IDAT", 4) == 0 || length > 0x7fffffffu)
            break;
        if (std::memcmp(chunk + 4, "eXIf", 4) == 0)
            return ReadExifOrientation(r, at + 8, length);
        at += 12 + length;
    }
    return kUpright;
}

PictureHeader ReadPngHeader(ByteReader& r, PictureHeader h)
{
    const PictureHeader header = ReadPngHeaderAt(r, h, 0);
    return header.status == HeaderStatus::Ok ? Turned(header, ReadPngOrientation(r)) : header;
}

PictureLoadResult DecodePng(const PictureToDecode& picture) { return DecodeWithImageHandler(picture, wxBITMAP_TYPE_PNG); }

// Rows read between two announcements.
constexpr png_uint_32 kRowsPerAnnouncement = 16;
// Bytes read between two releases of the pages read.
constexpr size_t kReleaseStep = size_t{4} << 20;

struct MemoryInput {
    const unsigned char* data;
    size_t size;
    size_t position;
    // Pages before this are released, when releasing is on.
    size_t released;
    bool releasing;
};

// A read past the end of the bytes is an error: the file is cut short.
extern "C" void ReadPngFromMemory(png_structp png, png_bytep out, size_t length)
{
    MemoryInput& input = *static_cast<MemoryInput*>(png_get_io_ptr(png));
    if (length > input.size - input.position)
        png_error(png, "the file is cut short");
    std::memcpy(out, input.data + input.position, length);
    input.position += length;
    if (input.releasing && input.position - input.released >= kReleaseStep) {
        ReleaseWholePages(input.data + input.released, input.position - input.released);
        input.released = input.position;
    }
}

// Errors jump back to the setjmp of the call under way; nothing is printed, as in the
// handler with its messages off. Warnings (a damaged ancillary chunk, say) are not errors:
// the library goes on.
extern "C" void EscapePngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

extern "C" void IgnorePngWarning(png_structp, png_const_charp) {}

class PngRowDecoder : public RowDecoder {
public:
    // `data` must stay alive and unchanged while the decoder is used; the caller drops it
    // once the decoding is over, and the pages read are given back on the way.
    PngRowDecoder(const unsigned char* data, size_t size);
    ~PngRowDecoder() override;
    PngRowDecoder(const PngRowDecoder&) = delete;
    PngRowDecoder& operator=(const PngRowDecoder&) = delete;

private:
    // Reads the chunks up to the pixel data. False also for a picture with transparency
    // or interlacing (see png_format.h).
    bool ReadHeader(int& width, int& height) override;
    bool DecodeRows(unsigned char* rgb, RowFeed& feed) override;

    struct State;
    std::unique_ptr<State> m_state;
};

struct PngRowDecoder::State {
    MemoryInput input;
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_uint_32 width = 0;
    png_uint_32 height = 0;

    // The rows, announced in batches; the last batch waits for the end of the file.
    void ReadRows(unsigned char* rgb, RowFeed& feed)
    {
        const size_t stride = static_cast<size_t>(width) * 3;
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, rgb + y * stride, nullptr);
            const png_uint_32 done = y + 1;
            if (done % kRowsPerAnnouncement == 0 && done < height)
                feed.Publish(static_cast<int>(done));
        }
        png_read_end(png, info);
    }
};

PngRowDecoder::PngRowDecoder(const unsigned char* data, size_t size) : m_state(new State)
{
    m_state->input = MemoryInput{data, size, 0, 0, false};
}

PngRowDecoder::~PngRowDecoder()
{
    State& s = *m_state;
    if (s.png)
        png_destroy_read_struct(&s.png, s.info ? &s.info : nullptr, nullptr);
}

bool PngRowDecoder::ReadHeader(int& width, int& height)
{
    State& s = *m_state;
    if (s.input.size == 0)
        return false;
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, EscapePngError, IgnorePngWarning);
    if (!s.png)
        return false;
    s.info = png_create_info_struct(s.png);
    if (!s.info)
        return false;
    png_set_read_fn(s.png, &s.input, ReadPngFromMemory);
    // No object with a destructor lives between here and the library calls below, so the
    // jump back skips nothing.
    if (setjmp(png_jmpbuf(s.png)))
        return false;
    png_read_info(s.png, s.info);
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(s.png, s.info, &s.width, &s.height, &depth, &colour, &interlace, nullptr, nullptr);
    if (interlace != PNG_INTERLACE_NONE)
        return false;
    if ((colour & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(s.png, s.info, PNG_INFO_tRNS) != 0)
        return false;
    // The handler's transformations, in its order.
    png_set_expand(s.png);
    png_set_gray_to_rgb(s.png);
    png_set_strip_16(s.png);
    png_set_packing(s.png);
    png_read_update_info(s.png, s.info);
    if (s.width == 0 || s.height == 0 || png_get_channels(s.png, s.info) != 3 ||
        png_get_bit_depth(s.png, s.info) != 8 || png_get_rowbytes(s.png, s.info) != static_cast<size_t>(s.width) * 3)
        return false;
    width = static_cast<int>(s.width);
    height = static_cast<int>(s.height);
    return true;
}

bool PngRowDecoder::DecodeRows(unsigned char* rgb, RowFeed& feed)
{
    State& s = *m_state;
    // Only now: when Start() gives up, the library's handler reads the bytes again.
    s.input.releasing = true;
    if (setjmp(png_jmpbuf(s.png)))
        return false;
    s.ReadRows(rgb, feed);
    return true;
}

std::unique_ptr<RowDecoder> MakePngRowDecoder(const unsigned char* data, size_t size)
{
    return std::make_unique<PngRowDecoder>(data, size);
}

constexpr PictureFileName kPngFiles[] = {{"png", "image/png"}};

} // namespace

extern const PictureFormatEntry kPngFormat = {
    PictureFormat::Png, "PNG", "a", FormatUse::Read, FileNames(kPngFiles),
    RecognisePng, ReadPngHeader, DecodePng, MakePngRowDecoder,
};
