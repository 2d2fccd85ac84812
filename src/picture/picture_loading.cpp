/*
 * Loads a picture held in memory. The header is read from a byte source over the bytes and checked
 * against the limits, and only a header that passes is decoded. Decoding goes through the format
 * table's entry for the header's format. The decoded picture is then turned to its shown
 * orientation, and its size is checked again whatever the header said. The last four functions
 * wrap the message builders, looking the format entry up from the table.
 */
#include "picture/picture_loading.h"

#include <new>

#include "picture/format_recognition.h"
#include "picture/picture_check.h"
#include "picture/picture_messages.h"
#include "picture/picture_orientation.h"

PictureLoadResult LoadPictureFromMemory(const void* data, size_t size, const wxString& name, const PictureLimits& limits)
{
    MemoryByteSource source(data, size);
    const PictureHeader header = ReadPictureHeader(source);
    // The checks also get the byte count, so they can compare it with what the header promises.
    const PictureLoadResult checked = CheckPictureHeader(header, size, name, limits);
    if (!checked.IsOk())
        return checked;
    return DecodeCheckedPicture(source, name, limits, header, checked);
}

PictureLoadResult CheckPictureInMemory(const void* data, size_t size, const wxString& name,
                                       const PictureLimits& limits)
{
    MemoryByteSource source(data, size);
    return CheckPictureHeader(ReadPictureHeader(source), size, name, limits);
}

PictureLoadResult DecodeCheckedPicture(ByteSource& source, const wxString& name, const PictureLimits& limits,
                                       const PictureHeader& header, const PictureLoadResult& checked)
{
    const PictureFormatEntry& format = FormatEntry(header.format);
    // A result without an image comes back as the decoder made it, keeping its own status, message
    // and warning.
    PictureLoadResult result = format.decode(PictureToDecode{source, header, format, name, limits});
    if (!result.image.IsOk())
        return result;
    try {
        // Turning allocates a second full picture. Running out of memory there becomes a TooLarge
        // result instead of an exception leaving the loader.
        result.image = ShownPicture(result.image, header.orientation);
    } catch (const std::bad_alloc&) {
        return OutOfMemory(name, format);
    }
    // A warning from the decoder, such as one for data cut short, takes precedence over the one
    // from the checks.
    if (result.warning.empty())
        result.warning = checked.warning;
    const int64_t width = result.image.GetWidth();
    const int64_t height = result.image.GetHeight();
    if (!PictureSizeAllowed(width, height, limits))
        return PictureSizeRefused(name, header.format, width, height, limits);
    // The status is set here, whatever the decoder left in it, so a result is Ok only after its
    // shown size has passed.
    result.status = PictureLoadStatus::Ok;
    return result;
}

bool PictureSizeAllowed(int64_t width, int64_t height, const PictureLimits& limits)
{
    // A format side of 0 means none, so only the limits' own largest side and pixel count apply.
    return WithinLimits(width, height, 0, limits);
}

PictureLoadResult PictureSizeRefused(const wxString& name, PictureFormat format, int64_t width, int64_t height,
                                     const PictureLimits& limits)
{
    return SizeRefused(name, FormatEntry(format), width, height, 0, limits);
}

PictureLoadResult PictureDecodingFailed(const wxString& name, PictureFormat format)
{
    return DecodingFailed(name, FormatEntry(format));
}

PictureLoadResult PictureOutOfMemory(const wxString& name, PictureFormat format)
{
    return OutOfMemory(name, FormatEntry(format));
}
