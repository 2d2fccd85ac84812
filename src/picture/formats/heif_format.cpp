#include "picture/formats/heif_format.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <libheif/heif.h>
#include <wx/image.h>

#include "picture/picture_limits.h"
#include "picture/whole_file_decoding.h"

namespace {

// The format named by the brands of the ISO base media file's leading "ftyp" box:
// AVIF for avif or avis, HEIC for the HEVC brands or a bare mif1/msf1 (a HEIF file of
// no stated coding), Unknown when the file does not start with such a box.
PictureFormat HeifBrandFormat(ByteReader& r)
{
    const unsigned char* p = r.Get(0, 16);
    if (!p || std::memcmp(p + 4, "ftyp", 4) != 0)
        return PictureFormat::Unknown;
    const uint64_t boxSize = std::min<uint64_t>(Be32(p), r.SizeUpTo(4096));
    auto brandFormat = [](const unsigned char* brand) {
        static const char* const kAvif[] = {"avif", "avis"};
        static const char* const kHeic[] = {"heic", "heix", "heim", "heis", "hevc", "hevx"};
        for (const char* b : kAvif)
            if (std::memcmp(brand, b, 4) == 0)
                return PictureFormat::Avif;
        for (const char* b : kHeic)
            if (std::memcmp(brand, b, 4) == 0)
                return PictureFormat::Heic;
        return PictureFormat::Unknown;
    };
    const PictureFormat major = brandFormat(p + 8);
    if (major != PictureFormat::Unknown)
        return major;
    bool heif = std::memcmp(p + 8, "mif1", 4) == 0 || std::memcmp(p + 8, "msf1", 4) == 0;
    for (uint64_t offset = 16; offset + 4 <= boxSize; offset += 4) {
        const unsigned char* brand = r.Get(offset, 4);
        if (!brand)
            break;
        const PictureFormat compatible = brandFormat(brand);
        if (compatible != PictureFormat::Unknown)
            return compatible;
        heif = heif || std::memcmp(brand, "mif1", 4) == 0 || std::memcmp(brand, "msf1", 4) == 0;
    }
    return heif ? PictureFormat::Heic : PictureFormat::Unknown;
}

// The largest side libheif decodes by default (its maximum image size). It is set on the
// context that decodes, whatever a version's default, and the header check refuses a
// larger picture with its own sentence before libheif is asked to decode it.
constexpr int kHeifMaxSide = 32768;

// libheif refused the file at one of its security limits (sizes, counts of boxes or items,
// memory blocks) rather than finding it damaged or lacking memory.
bool IsLimit(const heif_error& error) { return error.subcode == heif_suberror_Security_limit_exceeded; }

// The limit a refusal names, without the names of its error code and subcode that libheif
// puts first: "Image size 40000x100 exceeds the maximum image size 32768x32768".
std::string LimitText(const heif_error& error)
{
    std::string text = error.message ? error.message : "";
    const std::string codes = "Security limit exceeded: ";
    const size_t at = text.find(codes);
    if (at != std::string::npos)
        text.erase(0, at + codes.size());
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '.'))
        text.pop_back();
    return text.empty() ? std::string("a security limit is exceeded") : text;
}

bool RecogniseAvif(ByteReader& r) { return HeifBrandFormat(r) == PictureFormat::Avif; }
bool RecogniseHeic(ByteReader& r) { return HeifBrandFormat(r) == PictureFormat::Heic; }

// libheif, started once for the program (its plugins loaded); false when it cannot be.
bool HeifReady()
{
    static const bool ready = heif_init(nullptr).code == heif_error_Ok;
    return ready;
}

// The primary picture of a HEIF file held in memory that outlives this object, read with
// pictures of up to `maxSide` pixels a side allowed.
class HeifPrimary {
public:
    HeifPrimary(const unsigned char* data, size_t size, int maxSide)
    {
        if (!HeifReady())
            return;
        m_context = heif_context_alloc();
        if (!m_context)
            throw std::bad_alloc();
        heif_context_set_maximum_image_size_limit(m_context, maxSide);
        m_error = heif_context_read_from_memory_without_copy(m_context, data, size, nullptr);
        if (m_error.code != heif_error_Ok)
            return;
        m_error = heif_context_get_primary_image_handle(m_context, &m_handle);
        if (m_error.code != heif_error_Ok)
            m_handle = nullptr;
    }
    ~HeifPrimary()
    {
        if (m_handle)
            heif_image_handle_release(m_handle);
        if (m_context)
            heif_context_free(m_context);
    }
    HeifPrimary(const HeifPrimary&) = delete;
    HeifPrimary& operator=(const HeifPrimary&) = delete;

    // Null when the file's structure could not be read.
    const heif_image_handle* Handle() const { return m_handle; }
    // Why there is no handle.
    const heif_error& Error() const { return m_error; }

private:
    heif_error m_error{heif_error_Ok, heif_suberror_Unspecified, ""};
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

// Ok with the primary picture's size (its stored size when that is larger than the
// cropped picture), Damaged when libheif cannot read the file's structure.
PictureHeader ReadHeifStructure(const unsigned char* data, size_t size, PictureHeader header)
{
    // Any size is read here, so that a picture too large for libheif is refused by the
    // size check, which names the largest side.
    HeifPrimary primary(data, size, INT_MAX);
    const heif_image_handle* handle = primary.Handle();
    if (!handle && IsLimit(primary.Error())) {
        header.status = HeaderStatus::BeyondLibraryLimit;
        header.problem = LimitText(primary.Error());
        return header;
    }
    if (!handle)
        return Damaged(header, "its boxes cannot be read");
    const int width = heif_image_handle_get_width(handle);
    const int height = heif_image_handle_get_height(handle);
    if (width <= 0 || height <= 0)
        return Damaged(header, "the width or height is zero");
    header.status = HeaderStatus::Ok;
    header.width = width;
    header.height = height;
    header.formatMaxSide = kHeifMaxSide;
    // The picture is decoded at its stored size (its "ispe" property) and then cropped
    // or rotated: when the stored size is the larger, it is the size checked, so that a
    // small crop of a huge stored picture is refused before decoding too.
    const int64_t storedWidth = heif_image_handle_get_ispe_width(handle);
    const int64_t storedHeight = heif_image_handle_get_ispe_height(handle);
    if (storedWidth * storedHeight > header.width * header.height ||
        std::max(storedWidth, storedHeight) > std::max(header.width, header.height)) {
        header.width = storedWidth;
        header.height = storedHeight;
    }
    // Decoded into four planes (RGBA) of samples of 1 byte, or of 2 above 8 bits.
    header.decodingBytesPerPixel = heif_image_handle_get_luma_bits_per_pixel(handle) > 8 ? 8 : 4;
    return header;
}

// Read in a child process: libheif takes seconds to read the structure of a file of
// thousands of items (the tiles of a grid). libheif is made ready here first, so that
// the child finds its plugins loaded.
PictureHeader ReadHeifHeader(ByteReader& r, PictureHeader header)
{
    if (!HeifReady())
        return Damaged(header, "libheif cannot be started");
    return ReadHeaderInChild(r, header, kMaxPictureFileBytes, ReadHeifStructure);
}

bool DecodeHeifFile(const unsigned char* data, size_t size, const PictureHeader&, wxImage& image)
{
    HeifPrimary primary(data, size, kHeifMaxSide);
    const heif_image_handle* handle = primary.Handle();
    if (!handle && IsLimit(primary.Error()))
        throw LibraryLimitExceeded(LimitText(primary.Error()));
    if (!handle)
        return false;
    const bool hasAlpha = heif_image_handle_has_alpha_channel(handle) != 0;
    DecodedHeif decoded;
    const heif_error error =
        heif_decode_image(handle, &decoded.image, heif_colorspace_RGB,
                          hasAlpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, nullptr);
    // libheif reports its security limits as failed allocations.
    if (IsLimit(error))
        throw LibraryLimitExceeded(LimitText(error));
    if (error.code == heif_error_Memory_allocation_error)
        throw std::bad_alloc();
    if (error.code != heif_error_Ok || !decoded.image)
        return false;
    const int width = heif_image_get_width(decoded.image, heif_channel_interleaved);
    const int height = heif_image_get_height(decoded.image, heif_channel_interleaved);
    int stride = 0;
    const uint8_t* plane = heif_image_get_plane_readonly(decoded.image, heif_channel_interleaved, &stride);
    const int pixelBytes = hasAlpha ? 4 : 3;
    if (!plane || width <= 0 || height <= 0 || stride < width * pixelBytes)
        return false;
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

// Decoded in a child process: a grid of thousands of tiles fits in a picture of a size
// that passes the checks, and libheif (1.15) has no limit on their count.
PictureLoadResult DecodeHeif(const PictureToDecode& picture) { return DecodeWholeFileInChild(picture, DecodeHeifFile); }

constexpr PictureFileName kAvifFiles[] = {{"avif", "image/avif"}};
constexpr PictureFileName kHeicFiles[] = {{"heic", "image/heic"}, {"heif", "image/heif"}};

} // namespace

extern const PictureFormatEntry kAvifFormat = {
    PictureFormat::Avif, "AVIF", "an", FormatUse::Read, FileNames(kAvifFiles),
    RecogniseAvif, ReadHeifHeader, DecodeHeif, nullptr,
};

extern const PictureFormatEntry kHeicFormat = {
    PictureFormat::Heic, "HEIC", "a", FormatUse::Read, FileNames(kHeicFiles),
    RecogniseHeic, ReadHeifHeader, DecodeHeif, nullptr,
};
