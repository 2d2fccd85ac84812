/*
 * Holds the list of format entries in recognition order and answers lookups against it: the entry
 * for a format value, the formats that are read, and their names for messages. FormatEntry scans
 * the list and falls back to a local entry for Unknown, so every lookup returns a usable entry.
 * ReadFormats drops the refused formats and sorts by the enum's value, which keeps the naming
 * order apart from the recognition order. ReadFormatList joins the names of that sorted list.
 */
#include "picture/format_table.h"

#include <algorithm>
#include <cstdint>

#include "picture/formats/ani_format.h"
#include "picture/formats/bmp_format.h"
#include "picture/formats/gif_format.h"
#include "picture/formats/heif_format.h"
#include "picture/formats/icon_formats.h"
#include "picture/formats/iff_format.h"
#include "picture/formats/jpeg_format.h"
#include "picture/formats/pcx_format.h"
#include "picture/formats/png_format.h"
#include "picture/formats/pnm_format.h"
#include "picture/formats/svg_format.h"
#include "picture/formats/tga_format.h"
#include "picture/formats/tiff_format.h"
#include "picture/formats/webp_format.h"
#include "picture/formats/xpm_format.h"

namespace {

// It is not in the table, so recognition never reaches it; only FormatEntry returns it, for a
// format that has no row.
const PictureFormatEntry kUnknownFormat = {
    PictureFormat::Unknown, "unknown", "an", FormatUse::RefusedWhenRecognised, PictureFileNames(),
    nullptr, nullptr, nullptr, nullptr,
};

} // namespace

const std::vector<const PictureFormatEntry*>& PictureFormatTable()
{
    // Built once, on the first call. The row order is the recognition order, not the order of the
    // enum.
    static const std::vector<const PictureFormatEntry*> table = {
        &kPngFormat,  &kJpegFormat, &kGifFormat,  &kBmpFormat, &kTiffFormat, &kIcoFormat,
        &kCurFormat,  &kAniFormat,  &kWebpFormat, &kAvifFormat, &kHeicFormat, &kIffFormat,
        &kXpmFormat,  &kPnmFormat,  &kSvgFormat,  &kPcxFormat, &kTgaFormat,
    };
    return table;
}

const PictureFormatEntry& FormatEntry(PictureFormat format)
{
    for (const PictureFormatEntry* entry : PictureFormatTable())
        if (entry->format == format)
            return *entry;
    return kUnknownFormat;
}

std::vector<const PictureFormatEntry*> ReadFormats()
{
    std::vector<const PictureFormatEntry*> formats;
    for (const PictureFormatEntry* entry : PictureFormatTable())
        if (entry->use == FormatUse::Read)
            formats.push_back(entry);
    // Sorted by the enum's value, because the table's order is the recognition order (TGA last)
    // and not the order in which formats are named.
    std::sort(formats.begin(), formats.end(), [](const PictureFormatEntry* a, const PictureFormatEntry* b) {
        return static_cast<int>(a->format) < static_cast<int>(b->format);
    });
    return formats;
}

const char* PictureFormatName(PictureFormat format) { return FormatEntry(format).name; }

std::string PictureFormatWithArticle(PictureFormat format) { return FormatEntry(format).NameWithArticle(); }

std::string ReadFormatList(size_t most)
{
    std::string list;
    size_t count = 0;
    for (const PictureFormatEntry* entry : ReadFormats()) {
        // count is compared before it is raised. With most = 2, the entries at counts 0 and 1 are
        // joined and the third ends the loop. The default SIZE_MAX never ends it.
        if (count++ == most)
            break;
        list += (list.empty() ? "" : ", ") + std::string(entry->name);
    }
    return list;
}
