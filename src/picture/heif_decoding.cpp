/*
 * Reads HEIF files held in memory through libheif. ReadHeifHeader reads the whole source into a
 * buffer, opens the primary picture with HeifPrimary, and fills in the size and bytes per pixel
 * without decoding. DecodeHeif opens the caller's bytes the same way, decodes the primary picture
 * to interleaved RGB or RGBA, and copies the rows into a wxImage. HeifPrimary and DecodedHeif own
 * the libheif objects and release them in their destructors, on returns and exceptions alike.
 */
#include "picture/heif_decoding.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include <libheif/heif.h>
#include <wx/image.h>

#include "picture/picture_loading.h"

namespace {

// The primary picture of a HEIF file held in memory that outlives this object.
class HeifPrimary {
public:
    HeifPrimary(const unsigned char* data, size_t size)
    {
        // The function-local static calls heif_init once. If that fails, every HeifPrimary keeps a
        // null handle and is treated as unreadable.
        static const bool initialised = heif_init(nullptr).code == heif_error_Ok;
        if (!initialised)
            return;
        m_context = heif_context_alloc();
        // A missing context becomes std::bad_alloc, which ReadHeifHeader catches and reports.
        if (!m_context)
            throw std::bad_alloc();
        // The context reads `data` in place. In ReadHeifHeader, bytes is declared before primary,
        // so it is destroyed after it.
        if (heif_context_read_from_memory_without_copy(m_context, data, size, nullptr).code != heif_error_Ok)
            return;
        // A failed lookup leaves the handle null, which Handle reports as an unreadable structure.
        if (heif_context_get_primary_image_handle(m_context, &m_handle).code != heif_error_Ok)
            m_handle = nullptr;
    }
    ~HeifPrimary()
    {
        // The handle is released before the context it came from.
        if (m_handle)
            heif_image_handle_release(m_handle);
        if (m_context)
            heif_context_free(m_context);
    }
    // A copy would release the same context and handle twice.
    HeifPrimary(const HeifPrimary&) = delete;
    HeifPrimary& operator=(const HeifPrimary&) = delete;

    // Null when the file's structure could not be read.
    const heif_image_handle* Handle() const { return m_handle; }

private:
    heif_context* m_context = nullptr;
    heif_image_handle* m_handle = nullptr;
};

// A decoded picture, released with this object.
struct DecodedHeif {
    heif_image* image = nullptr;
    ~DecodedHeif()
    {
        if (image)
            heif_image_release(image);
    }
};

} // namespace

PictureHeader ReadHeifHeader(ByteSource& source, PictureHeader header)
{
    // The header starts as Damaged, so each early return and a caught std::bad_alloc stay damaged;
    // only the full path sets Ok.
    header.status = HeaderStatus::Damaged;
    std::vector<unsigned char> bytes;
    try {
        // libheif parses from memory, so the whole file, up to kMaxPictureFileBytes, is read
        // first.
        if (!ReadWholeSource(source, kMaxPictureFileBytes, bytes)) {
            header.problem = "the file cannot be read whole";
            return header;
        }
        HeifPrimary primary(bytes.data(), bytes.size());
        const heif_image_handle* handle = primary.Handle();
        if (!handle) {
            header.problem = "its boxes cannot be read";
            return header;
        }
        const int width = heif_image_handle_get_width(handle);
        const int height = heif_image_handle_get_height(handle);
        if (width <= 0 || height <= 0) {
            header.problem = "the width or height is zero";
            return header;
        }
        header.status = HeaderStatus::Ok;
        header.width = width;
        header.height = height;
        // The picture is decoded at its stored size (its "ispe" property) and then cropped
        // or rotated: when the stored size is the larger, it is the size checked, so that a
        // small crop of a huge stored picture is refused before decoding too.
        const int64_t storedWidth = heif_image_handle_get_ispe_width(handle);
        const int64_t storedHeight = heif_image_handle_get_ispe_height(handle);
        // The stored size replaces the shown size when it is larger in area or in its longer side.
        // A 100x100 crop of an 8000x6000 stored picture is checked as 8000x6000. A 4000x3000
        // picture shown turned as 3000x4000 keeps 3000x4000, since area and longer side are equal.
        if (storedWidth * storedHeight > header.width * header.height ||
            std::max(storedWidth, storedHeight) > std::max(header.width, header.height)) {
            header.width = storedWidth;
            header.height = storedHeight;
        }
        // Decoded into four planes (RGBA) of samples of 1 byte, or of 2 above 8 bits.
        header.decodingBytesPerPixel = heif_image_handle_get_luma_bits_per_pixel(handle) > 8 ? 8 : 4;
    } catch (const std::bad_alloc&) {
        header.problem = "the file is too large to be held in memory";
    }
    return header;
}

bool DecodeHeif(const unsigned char* data, size_t size, wxImage& image)
{
    HeifPrimary primary(data, size);
    const heif_image_handle* handle = primary.Handle();
    if (!handle)
        return false;
    const bool hasAlpha = heif_image_handle_has_alpha_channel(handle) != 0;
    DecodedHeif decoded;
    const heif_error error =
        heif_decode_image(handle, &decoded.image, heif_colorspace_RGB,
                          hasAlpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, nullptr);
    // Only an allocation failure becomes std::bad_alloc; any other error returns false.
    if (error.code == heif_error_Memory_allocation_error)
        throw std::bad_alloc();
    if (error.code != heif_error_Ok || !decoded.image)
        return false;
    const int width = heif_image_get_width(decoded.image, heif_channel_interleaved);
    const int height = heif_image_get_height(decoded.image, heif_channel_interleaved);
    int stride = 0;
    const uint8_t* plane = heif_image_get_plane_readonly(decoded.image, heif_channel_interleaved, &stride);
    const int pixelBytes = hasAlpha ? 4 : 3;
    // A stride may include padding beyond width * pixelBytes, but never less.
    if (!plane || width <= 0 || height <= 0 || stride < width * pixelBytes)
        return false;
    // The third argument false leaves the data uncleared; the loop below writes every byte.
    if (!image.Create(width, height, false))
        throw std::bad_alloc();
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = nullptr;
    if (hasAlpha) {
        image.SetAlpha();
        alpha = image.GetAlpha();
        if (!alpha)
            throw std::bad_alloc();
    }
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = plane + static_cast<size_t>(y) * static_cast<size_t>(stride);
        unsigned char* out = rgb + static_cast<size_t>(y) * static_cast<size_t>(width) * 3;
        // RGB rows are copied whole; RGBA rows are split into 3 colour bytes per pixel and a
        // separate alpha byte.
        if (!hasAlpha) {
            std::memcpy(out, row, static_cast<size_t>(width) * 3);
            continue;
        }
        unsigned char* outAlpha = alpha + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int x = 0; x < width; ++x) {
            std::memcpy(out + x * 3, row + x * 4, 3);
            outAlpha[x] = row[x * 4 + 3];
        }
    }
    return true;
}
