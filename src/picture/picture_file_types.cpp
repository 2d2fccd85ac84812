#include "picture/picture_file_types.h"

#include <algorithm>
#include <cctype>

std::vector<std::string> PictureFileExtensions()
{
    std::vector<std::string> extensions;
    for (const PictureFileType& type : kPictureFileTypes) {
        std::string lower = type.extension;
        std::string upper = lower;
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        extensions.push_back(lower);
        extensions.push_back(upper);
    }
    return extensions;
}

std::vector<std::string> PictureMimeTypes()
{
    std::vector<std::string> types;
    for (const PictureFileType& type : kPictureFileTypes) {
        if (std::find(types.begin(), types.end(), type.mimeType) == types.end())
            types.push_back(type.mimeType);
    }
    return types;
}
