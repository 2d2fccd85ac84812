/*
 * Walks the formats that are read and their file names to list extensions in both cases, to list
 * MIME types without repeats, and to find a format by its extension.
 */
#include "picture/picture_file_types.h"

#include <algorithm>
#include <cctype>

#include "picture/format_table.h"

std::vector<std::string> PictureFileExtensions()
{
    std::vector<std::string> extensions;
    for (const PictureFormatEntry* format : ReadFormats()) {
        for (const PictureFileName& file : format->fileNames) {
            std::string lower = file.extension;
            std::string upper = lower;
            // Each byte goes through std::toupper as an unsigned char, so a name is listed only
            // all lower-case and all upper-case, never in mixed case.
            std::transform(upper.begin(), upper.end(), upper.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
            extensions.push_back(lower);
            extensions.push_back(upper);
        }
    }
    return extensions;
}

std::vector<std::string> PictureMimeTypes()
{
    std::vector<std::string> types;
    for (const PictureFormatEntry* format : ReadFormats()) {
        for (const PictureFileName& file : format->fileNames) {
            // The linear search keeps the order of first appearance, so a type shared by several
            // formats stays where its first format put it.
            if (std::find(types.begin(), types.end(), file.mimeType) == types.end())
                types.push_back(file.mimeType);
        }
    }
    return types;
}

const PictureFormatEntry* FormatOfExtension(const std::string& extension)
{
    for (const PictureFormatEntry* format : ReadFormats()) {
        for (const PictureFileName& file : format->fileNames) {
            // The comparison is exact and case-sensitive, and the first format that lists the
            // extension wins.
            if (extension == file.extension)
                return format;
        }
    }
    return nullptr;
}
