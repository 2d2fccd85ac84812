/*
 * Builds the sentences of picture reading and the results that carry them. Each refusal goes
 * through Failure, which fills a result's status, message and format and leaves its image empty,
 * so a result is never Ok unless the status passed in is. Messages are translatable through _().
 * They name the file through Quoted and the format through its entry's name with its article.
 * Sizes, memory and time are printed by helpers that match how the limits are written. The
 * warnings give the missing part of the pixel data in whole percent.
 */
#include "picture/picture_messages.h"

#include <algorithm>
#include <cmath>

#include <wx/intl.h>

namespace {

// Pixels in millions with one decimal: 24000000 gives "24.0", 100000000 gives "100.0".
wxString Megapixels(double pixels) { return wxString::Format("%.1f", pixels / 1e6); }

// The part of `needed` that `present` lacks, in whole percent (at least 1).
wxString MissingPercent(uint64_t needed, uint64_t present)
{
    // Example: needed 1000 and present 950 give 5.0, printed "5". Present 999 gives 0.1, which is
    // floored to 0 and then raised to 1, so a small loss still shows as "1".
    const double missing = 100.0 * static_cast<double>(needed - present) / static_cast<double>(needed);
    return wxString::Format("%.0f", std::max(1.0, std::floor(missing)));
}

// An amount of memory as the limits are set: "1 GB", "64 MB", "300 KB".
wxString Memory(int64_t bytes)
{
    // Only whole gigabytes print as GB: 1 << 30 gives "1 GB", but 1.5 GB falls through and prints
    // "1536 MB". Megabytes and kilobytes are cut down, not rounded, and anything under 1 KB still
    // prints "1 KB".
    if (bytes >= (int64_t{1} << 30) && bytes % (int64_t{1} << 30) == 0)
        return wxString::Format("%lld GB", static_cast<long long>(bytes >> 30));
    if (bytes >= (int64_t{1} << 20))
        return wxString::Format("%lld MB", static_cast<long long>(bytes >> 20));
    return wxString::Format("%lld KB", static_cast<long long>(std::max<int64_t>(1, bytes >> 10)));
}

// A time as the limits are set: "12 s", "0.2 s".
wxString Seconds(std::chrono::milliseconds time)
{
    // %g drops trailing zeros: 12000 ms gives "12 s" and 200 ms gives "0.2 s".
    return wxString::Format("%g s", static_cast<double>(time.count()) / 1000.0);
}

} // namespace

wxString Quoted(const wxString& name) { return "\"" + name + "\""; }

PictureLoadResult Failure(PictureLoadStatus status, const wxString& message, PictureFormat format)
{
    // Starts from a default result, so the image and warning stay empty. The format stays Unknown
    // unless the caller passes one, as for refusals made before the format is found.
    PictureLoadResult result;
    result.status = status;
    result.message = message;
    result.format = format;
    return result;
}

PictureLoadResult EmptyFileRefused(const wxString& name)
{
    // No format is passed: nothing was read to find one.
    return Failure(PictureLoadStatus::NotAPicture, wxString::Format(_("%s is empty (0 bytes), not a picture."), Quoted(name)));
}

PictureLoadResult UnknownFormatRefused(const wxString& name, const wxString& formatList)
{
    return Failure(PictureLoadStatus::NotAPicture,
                   wxString::Format(_("%s is not a picture in a format that can be read (%s)."), Quoted(name), formatList));
}

PictureLoadResult FormatRefused(const wxString& name, const PictureFormatEntry& format, const std::string& problem)
{
    // An empty problem refuses the whole format. Otherwise the problem, given as UTF-8, names the
    // kind of picture in that format that is not read. Both sentences advise saving as PNG.
    return Failure(PictureLoadStatus::NotAPicture,
                   problem.empty()
                       ? wxString::Format(_("%s is %s file, a format that is not read; save it as PNG first."),
                                          Quoted(name), format.NameWithArticle())
                       : wxString::Format(_("%s is %s file: %s; save it as PNG first."), Quoted(name),
                                          format.NameWithArticle(), wxString::FromUTF8(problem.c_str())),
                   format.format);
}

PictureLoadResult DamagedRefused(const wxString& name, const PictureFormatEntry& format, const std::string& problem)
{
    // The problem comes as UTF-8 bytes and is converted for the message.
    return Failure(PictureLoadStatus::NotAPicture,
                   wxString::Format(_("%s looks like %s picture, but it is damaged: %s."), Quoted(name),
                                    format.NameWithArticle(), wxString::FromUTF8(problem.c_str())),
                   format.format);
}

PictureLoadResult SizeRefused(const wxString& name, const PictureFormatEntry& format, int64_t width, int64_t height,
                              int64_t formatMaxSide, const PictureLimits& limits)
{
    // Both limits are printed whichever one was exceeded. The side comes from LargestSide, so it
    // matches the check made with the same formatMaxSide. Example: 70000 x 1000 prints "70.0
    // megapixels" and, with no format side, a limit of 65535 pixels a side. The product is taken
    // in double, only for printing.
    return Failure(PictureLoadStatus::TooLarge,
                   wxString::Format(_("%s is %lld x %lld pixels (%s megapixels): too large. %s pictures of up to %s "
                                      "megapixels and %lld pixels a side can be converted."),
                                    Quoted(name), static_cast<long long>(width), static_cast<long long>(height),
                                    Megapixels(static_cast<double>(width) * static_cast<double>(height)), format.name,
                                    Megapixels(static_cast<double>(limits.maxPixels)),
                                    static_cast<long long>(LargestSide(formatMaxSide, limits))),
                   format.format);
}

PictureLoadResult DecodingBudgetRefused(const wxString& name, const PictureFormatEntry& format,
                                        const PictureHeader& header, const PictureLimits& limits)
{
    // The figures are in decimal megabytes (10^6), truncated, while the limit is set in powers of
    // two: the default 512 << 20 bytes prints as 536 MB. Example: 10000 x 8000 pixels at 8 bytes
    // makes 640000000 bytes, printed as 640 MB.
    return Failure(PictureLoadStatus::TooLarge,
                   wxString::Format(_("%s is %s picture of %lld x %lld pixels stored in %lld bytes a pixel: "
                                      "decoding it would take %lld MB, more than the %lld MB a picture may take."),
                                    Quoted(name), format.NameWithArticle(), static_cast<long long>(header.width),
                                    static_cast<long long>(header.height),
                                    static_cast<long long>(header.decodingBytesPerPixel),
                                    static_cast<long long>(header.width * header.height *
                                                           header.decodingBytesPerPixel / 1000000),
                                    static_cast<long long>(limits.maxDecodingBytes / 1000000)),
                   format.format);
}

PictureLoadResult ScansRefused(const wxString& name, const PictureFormatEntry& format, int scans,
                               const PictureLimits& limits)
{
    // TooLarge rather than NotAPicture: the scan count, not the data, is what is refused.
    return Failure(PictureLoadStatus::TooLarge,
                   wxString::Format(_("%s is a JPEG picture in %d scans: too many to decode in reasonable time "
                                      "(at most %d)."),
                                    Quoted(name), scans, limits.maxJpegScans),
                   format.format);
}

PictureLoadResult LibraryLimitRefused(const wxString& name, const PictureFormatEntry& format, const std::string& limit)
{
    // The limit is passed through in the library's own wording, converted from UTF-8.
    return Failure(PictureLoadStatus::TooLarge,
                   wxString::Format(_("%s is %s picture larger than the library that decodes it allows: %s."),
                                    Quoted(name), format.NameWithArticle(), wxString::FromUTF8(limit.c_str())),
                   format.format);
}

PictureLoadResult DrawingMemoryRefused(const wxString& name, const PictureFormatEntry& format, int64_t bytes)
{
    // The bytes are printed through Memory, so the default 1 << 30 reads "1 GB".
    return Failure(PictureLoadStatus::TooLarge,
                   wxString::Format(_("%s is %s picture that takes more than %s of memory to decode, the most a "
                                      "picture may take."),
                                    Quoted(name), format.NameWithArticle(), Memory(bytes)),
                   format.format);
}

PictureLoadResult DrawingTimeRefused(const wxString& name, const PictureFormatEntry& format,
                                     std::chrono::milliseconds time)
{
    // With the default 12000 ms this reads "more than 12 s".
    return Failure(PictureLoadStatus::TooLarge,
                   wxString::Format(_("%s is %s picture that takes more than %s to decode, the longest a picture "
                                      "may take."),
                                    Quoted(name), format.NameWithArticle(), Seconds(time)),
                   format.format);
}

PictureLoadResult ReadingStopped(const wxString& name, const PictureFormatEntry& format)
{
    // Stopped has its own status, so a caller can tell a stop from a refusal or a failure.
    return Failure(PictureLoadStatus::Stopped, wxString::Format(_("Reading %s was stopped."), Quoted(name)),
                   format.format);
}

PictureLoadResult NoPixelDataRefused(const wxString& name, const PictureFormatEntry& format)
{
    // NotAPicture: the header was read, but nothing follows it to decode.
    return Failure(PictureLoadStatus::NotAPicture,
                   wxString::Format(_("%s is %s picture with no pixel data: the file ends after its header."),
                                    Quoted(name), format.NameWithArticle()),
                   format.format);
}

PictureLoadResult DecodingFailed(const wxString& name, const PictureFormatEntry& format)
{
    return Failure(PictureLoadStatus::NotAPicture,
                   wxString::Format(_("%s looks like %s picture, but it could not be decoded: the file is "
                                      "damaged or incomplete."),
                                    Quoted(name), format.NameWithArticle()),
                   format.format);
}

PictureLoadResult OutOfMemory(const wxString& name, const PictureFormatEntry& format)
{
    // Filed under TooLarge, with the size refusals, although the message only says that memory ran
    // out.
    return Failure(PictureLoadStatus::TooLarge,
                   wxString::Format(_("%s could not be decoded: not enough memory."), Quoted(name)), format.format);
}

wxString MissingDataWarning(const wxString& name, uint64_t needed, uint64_t present)
{
    // %% prints one percent sign after the figure, as in "5% of its pixel data is missing".
    return wxString::Format(_("%s is cut short: %s%% of its pixel data is missing."), Quoted(name),
                            MissingPercent(needed, present));
}

wxString ShortfallWarning(const wxString& name, const DataShortfall& shortfall)
{
    // There are three outcomes. Not cut short gives no warning. Cut short with needed 0, where the
    // decoder cannot tell how much is missing, gives a sentence without figures. Otherwise the
    // percent is given, unless present covers needed, which also gives none. These checks keep
    // MissingPercent's subtraction and division away from a zero or reversed pair.
    if (!shortfall.cutShort)
        return wxString();
    if (shortfall.needed == 0)
        return wxString::Format(_("%s is cut short: part of its pixel data is missing."), Quoted(name));
    if (shortfall.present >= shortfall.needed)
        return wxString();
    return MissingDataWarning(name, shortfall.needed, shortfall.present);
}

wxString BrokenDataWarning(const wxString& name, uint64_t needed, uint64_t present)
{
    // Same figures as MissingDataWarning, with present counting the part of needed that decoded.
    return wxString::Format(_("%s is damaged: %s%% of its pixel data could not be decoded."), Quoted(name),
                            MissingPercent(needed, present));
}
