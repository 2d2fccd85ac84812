/*
 * Turns a header that has been read into a load result by checking, in order, the file's size, the
 * header's status, the size limits, the decoding budget, the JPEG scan count, cut-short data and
 * the pixel bytes present. The first check that fails gives the refusal. Pixel data that is
 * present but short only adds a warning.
 */
#include "picture/picture_check.h"

#include "picture/format_table.h"
#include "picture/picture_messages.h"

PictureLoadResult CheckPictureHeader(const PictureHeader& header, uint64_t fileSize, const wxString& name,
                                     const PictureLimits& limits)
{
    // An empty file is refused before its header status is looked at.
    if (fileSize == 0)
        return EmptyFileRefused(name);
    const PictureFormatEntry& format = FormatEntry(header.format);
    switch (header.status) {
    case HeaderStatus::UnknownFormat: return UnknownFormatRefused(name, ReadFormatList());
    case HeaderStatus::RefusedFormat: return FormatRefused(name, format, header.problem);
    case HeaderStatus::Damaged: return DamagedRefused(name, format, header.problem);
    case HeaderStatus::BeyondLibraryLimit: return LibraryLimitRefused(name, format, header.problem);
    // The header is read under the default limits, whatever `limits` says.
    case HeaderStatus::OverDrawingMemory: return DrawingMemoryRefused(name, format, kMaxDrawingBytes);
    case HeaderStatus::OverDrawingTime: return DrawingTimeRefused(name, format, kMaxDrawingTime);
    case HeaderStatus::Stopped: return ReadingStopped(name, format);
    case HeaderStatus::Ok: break;
    }

    if (!WithinLimits(header.width, header.height, header.formatMaxSide, limits))
        return SizeRefused(name, format, header.width, header.height, header.formatMaxSide, limits);
    // The pixel count is compared with the budget divided by the bytes per pixel, so the budget is
    // never multiplied out. With a budget of 1000 and 4 bytes per pixel, 16 by 16 (256 > 250) is
    // refused and 15 by 16 passes. A value of 0 skips the check.
    if (header.decodingBytesPerPixel > 0 &&
        header.width * header.height > limits.maxDecodingBytes / header.decodingBytesPerPixel)
        return DecodingBudgetRefused(name, format, header, limits);
    // Only a JPEG counts its scans.
    if (header.format == PictureFormat::Jpeg && header.jpegScans > limits.maxJpegScans)
        return ScansRefused(name, format, header.jpegScans, limits);

    // This comes after the limits, so a picture that is too large is refused as such even when its
    // data is also short.
    if (header.dataCutShort)
        return DamagedRefused(name, format, header.problem);

    PictureLoadResult checked;
    const uint64_t present = PresentPixelBytes(header, fileSize);
    // Needed pixel data with none present is refused; 600 bytes present of 1000 needed only warns.
    if (header.neededPixelBytes > 0 && present == 0)
        return NoPixelDataRefused(name, format);
    if (present < header.neededPixelBytes)
        checked.warning = MissingDataWarning(name, header.neededPixelBytes, present);
    checked.status = PictureLoadStatus::Ok;
    checked.format = header.format;
    return checked;
}
