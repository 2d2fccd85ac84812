// The names by which picture files of the formats read here are known outside the bytes:
// the file name extensions the window's file dialog lists and the MIME types it asks the
// clipboard for. The format itself is always found from the bytes (picture_header.h);
// these names only help to find the files.
#pragma once

#include <string>
#include <vector>

#include "picture/picture_header.h"

// One extension, lower-case without its dot, and the MIME type of files named so.
struct PictureFileType {
    const char* extension;
    const char* mimeType;
    PictureFormat format;
};

// Every extension of every format that is read (not ANI, IFF or XPM, which are refused).
inline constexpr PictureFileType kPictureFileTypes[] = {
    {"png", "image/png", PictureFormat::Png},
    {"jpeg", "image/jpeg", PictureFormat::Jpeg},
    {"jpg", "image/jpeg", PictureFormat::Jpeg},
    {"jpe", "image/jpeg", PictureFormat::Jpeg},
    {"gif", "image/gif", PictureFormat::Gif},
    {"bmp", "image/bmp", PictureFormat::Bmp},
    {"tiff", "image/tiff", PictureFormat::Tiff},
    {"tif", "image/tiff", PictureFormat::Tiff},
    {"pnm", "image/x-portable-anymap", PictureFormat::Pnm},
    {"ppm", "image/x-portable-pixmap", PictureFormat::Pnm},
    {"pgm", "image/x-portable-graymap", PictureFormat::Pnm},
    {"tga", "image/x-tga", PictureFormat::Tga},
    {"pcx", "image/vnd.zbrush.pcx", PictureFormat::Pcx},
    {"ico", "image/vnd.microsoft.icon", PictureFormat::Ico},
    {"cur", "image/x-win-bitmap", PictureFormat::Cur},
    {"webp", "image/webp", PictureFormat::Webp},
    {"avif", "image/avif", PictureFormat::Avif},
    {"heic", "image/heic", PictureFormat::Heic},
    {"heif", "image/heif", PictureFormat::Heic},
    {"svg", "image/svg+xml", PictureFormat::Svg},
};

// The extensions of kPictureFileTypes, each lower-case and then upper-case: "png", "PNG",
// "jpeg", "JPEG", ... (file names are matched with their case).
std::vector<std::string> PictureFileExtensions();

// The MIME types of kPictureFileTypes, each once, in the table's order.
std::vector<std::string> PictureMimeTypes();
