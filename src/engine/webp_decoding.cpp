/*
 * Reads WebP pictures with libwebp. ReadWebpHeader fills a PictureHeader with the size, or with a
 * status and a problem text, reading as little of the file as it can. DecodeWebp decodes a still
 * picture into a wxImage, setting alpha only when the file has it. Animated files are turned down
 * by both.
 */
#include "engine/webp_decoding.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include <webp/decode.h>
#include <wx/image.h>

#include "engine/picture_loading.h"

PictureHeader ReadWebpHeader(ByteSource& source, PictureHeader header)
{
    // The chunks that give the size (VP8X, then the first frame's VP8 or VP8L) lead the
    // file; only colour profiles and metadata chunks can come between them, so the whole
    // file is read only when they are longer than the first 4 KiB.
    std::vector<unsigned char> start(static_cast<size_t>(std::min<uint64_t>(source.Size(), 4096)));
    WebPBitstreamFeatures features;
    // Starting at "not enough data" means that a failed first read falls through to the whole-file
    // read below.
    VP8StatusCode status = VP8_STATUS_NOT_ENOUGH_DATA;
    try {
        if (source.ReadAt(0, start.data(), start.size()))
            status = WebPGetFeatures(start.data(), start.size(), &features);
        // The file is read whole only when the first 4 KiB did not hold the size and the file is
        // longer than that, up to kMaxPictureFileBytes.
        if (status == VP8_STATUS_NOT_ENOUGH_DATA && start.size() < source.Size() &&
            ReadWholeSource(source, kMaxPictureFileBytes, start))
            status = WebPGetFeatures(start.data(), start.size(), &features);
    } catch (const std::bad_alloc&) {
        status = VP8_STATUS_OUT_OF_MEMORY;
    }
    // A size of zero or less is also reported as damaged.
    if (status != VP8_STATUS_OK || features.width <= 0 || features.height <= 0) {
        header.status = HeaderStatus::Damaged;
        header.problem = status == VP8_STATUS_NOT_ENOUGH_DATA   ? "the header is cut short"
                         : status == VP8_STATUS_OUT_OF_MEMORY ? "the file is too large to be held in memory"
                                                              : "the header is not valid";
        return header;
    }
    if (features.has_animation) {
        header.status = HeaderStatus::RefusedFormat;
        header.problem = "animated WebP pictures are not read";
        return header;
    }
    header.status = HeaderStatus::Ok;
    header.width = features.width;
    header.height = features.height;
    return header;
}

bool DecodeWebp(const unsigned char* data, size_t size, wxImage& image)
{
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(data, size, &features) != VP8_STATUS_OK || features.has_animation || features.width <= 0 ||
        features.height <= 0)
        return false;
    const size_t width = static_cast<size_t>(features.width);
    const size_t height = static_cast<size_t>(features.height);
    // A failed Create is reported as bad_alloc, not as a picture that cannot be decoded.
    if (!image.Create(features.width, features.height, false))
        throw std::bad_alloc();
    unsigned char* rgb = image.GetData();
    if (!features.has_alpha)
        return WebPDecodeRGBInto(data, size, rgb, width * height * 3, static_cast<int>(width * 3)) != nullptr;

    // With alpha, the file is decoded to RGBA first, and then colour and alpha are split into the
    // image's separate planes.
    std::vector<unsigned char> rgba(width * height * 4);
    if (!WebPDecodeRGBAInto(data, size, rgba.data(), rgba.size(), static_cast<int>(width * 4)))
        return false;
    image.SetAlpha();
    unsigned char* alpha = image.GetAlpha();
    if (!alpha)
        throw std::bad_alloc();
    for (size_t i = 0; i < width * height; ++i) {
        std::memcpy(rgb + i * 3, rgba.data() + i * 4, 3);
        alpha[i] = rgba[i * 4 + 3];
    }
    return true;
}
