#include "picture/formats/webp_format.h"

#include <cstring>
#include <new>
#include <vector>

#include <webp/decode.h>
#include <webp/demux.h>
#include <wx/image.h>

#include "picture/decoded_image.h"
#include "picture/exif_orientation.h"
#include "picture/picture_limits.h"
#include "picture/picture_orientation.h"
#include "picture/whole_file_decoding.h"

namespace {

bool RecogniseWebp(ByteReader& r) { return r.StartsWith("RIFF", 4) && r.StartsWith("WEBP", 4, 8); }

// The orientation in the EXIF chunk of a file whose VP8X chunk says it has one, or 1.
// The chunk usually follows the picture data, so the chunks are walked to it by their
// sizes. Some writers start its data with the "Exif\0\0" of a JPEG's APP1 segment.
int ReadWebpOrientation(ByteReader& r)
{
    constexpr unsigned kExifFlag = 0x08;
    const unsigned char* first = r.Get(12, 9);
    if (!first || std::memcmp(first, "VP8X", 4) != 0 || (first[8] & kExifFlag) == 0)
        return kUpright;
    uint64_t at = 12;
    while (const unsigned char* chunk = r.Get(at, 8)) {
        const uint64_t length = Le32(chunk + 4);
        if (std::memcmp(chunk, "EXIF", 4) == 0) {
            const uint64_t skipped = r.StartsWith("Exif\0\0", 6, at + 8) && length >= 6 ? 6 : 0;
            return ReadExifOrientation(r, at + 8 + skipped, length - skipped);
        }
        at += 8 + length + (length & 1);
    }
    return kUpright;
}

// Ok with the canvas size, Damaged when libwebp cannot read the header.
PictureHeader ReadWebpHeader(ByteReader& r, PictureHeader header)
{
    // The chunks that give the size (VP8X, then the first frame's VP8 or VP8L) lead the
    // file; only colour profiles and metadata chunks can come between them, so the whole
    // file is read only when they are longer than the first 4 KiB.
    const size_t length = static_cast<size_t>(r.SizeUpTo(4096));
    WebPBitstreamFeatures features;
    VP8StatusCode status = VP8_STATUS_NOT_ENOUGH_DATA;
    try {
        if (const unsigned char* start = r.Get(0, length))
            status = WebPGetFeatures(start, length, &features);
        std::vector<unsigned char> whole;
        if (status == VP8_STATUS_NOT_ENOUGH_DATA && length < r.Size() &&
            ReadWholeSource(r.WholeSource(), kMaxPictureFileBytes, whole))
            status = WebPGetFeatures(whole.data(), whole.size(), &features);
    } catch (const std::bad_alloc&) {
        status = VP8_STATUS_OUT_OF_MEMORY;
    }
    if (status != VP8_STATUS_OK || features.width <= 0 || features.height <= 0)
        return Damaged(header, status == VP8_STATUS_NOT_ENOUGH_DATA   ? "the header is cut short"
                               : status == VP8_STATUS_OUT_OF_MEMORY ? "the file is too large to be held in memory"
                                                                    : "the header is not valid");
    // Decoded into RGBA; the frames of an animation are put together on a second canvas.
    header.decodingBytesPerPixel = features.has_animation ? 8 : 4;
    return Turned(Sized(header, features.width, features.height), ReadWebpOrientation(r));
}

// Fills `image` (RGB, with alpha when a pixel is not opaque) from RGBA rows.
void FromRgba(const uint8_t* rgba, size_t stride, int width, int height, wxImage& image)
{
    CreateWithAlpha(image, width, height);
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    for (size_t y = 0; y < static_cast<size_t>(height); ++y) {
        const uint8_t* row = rgba + y * stride;
        for (size_t x = 0; x < static_cast<size_t>(width); ++x) {
            const size_t i = y * static_cast<size_t>(width) + x;
            std::memcpy(rgb + i * 3, row + x * 4, 3);
            alpha[i] = row[x * 4 + 3];
        }
    }
    DropAlphaIfOpaque(image);
}

// The animation decoder, released with this object.
struct AnimationDecoder {
    WebPAnimDecoder* decoder = nullptr;
    ~AnimationDecoder()
    {
        if (decoder)
            WebPAnimDecoderDelete(decoder);
    }
};

bool DecodeFirstFrame(const unsigned char* data, size_t size, wxImage& image)
{
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options))
        return false;
    options.color_mode = MODE_RGBA;
    options.use_threads = 0;
    const WebPData whole{data, size};
    AnimationDecoder animation;
    animation.decoder = WebPAnimDecoderNew(&whole, &options);
    WebPAnimInfo info;
    if (!animation.decoder || !WebPAnimDecoderGetInfo(animation.decoder, &info) || info.frame_count == 0)
        return false;
    uint8_t* canvas = nullptr;
    int timestamp = 0;
    if (!WebPAnimDecoderGetNext(animation.decoder, &canvas, &timestamp) || !canvas)
        return false;
    const int width = static_cast<int>(info.canvas_width), height = static_cast<int>(info.canvas_height);
    FromRgba(canvas, static_cast<size_t>(width) * 4, width, height, image);
    return true;
}

bool DecodeWebpFile(const unsigned char* data, size_t size, const PictureHeader&, wxImage& image)
{
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(data, size, &features) != VP8_STATUS_OK || features.width <= 0 || features.height <= 0)
        return false;
    if (features.has_animation)
        return DecodeFirstFrame(data, size, image);
    const size_t width = static_cast<size_t>(features.width);
    const size_t height = static_cast<size_t>(features.height);
    if (!features.has_alpha) {
        if (!image.Create(features.width, features.height, false))
            throw std::bad_alloc();
        return WebPDecodeRGBInto(data, size, image.GetData(), width * height * 3, static_cast<int>(width * 3)) !=
               nullptr;
    }

    std::vector<unsigned char> rgba(width * height * 4);
    if (!WebPDecodeRGBAInto(data, size, rgba.data(), rgba.size(), static_cast<int>(width * 4)))
        return false;
    FromRgba(rgba.data(), width * 4, features.width, features.height, image);
    return true;
}

PictureLoadResult DecodeWebp(const PictureToDecode& picture) { return DecodeWholeFile(picture, DecodeWebpFile); }

constexpr PictureFileName kWebpFiles[] = {{"webp", "image/webp"}};

} // namespace

extern const PictureFormatEntry kWebpFormat = {
    PictureFormat::Webp, "WebP", "a", FormatUse::Read, FileNames(kWebpFiles),
    RecogniseWebp, ReadWebpHeader, DecodeWebp, nullptr,
};
