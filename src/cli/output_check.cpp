#include "cli/output_check.h"

#include <filesystem>

#include "common/shown_name.h"
#include "output/document_format.h"
#include "picture/format_entry.h"
#include "picture/picture_file_types.h"

namespace {

// The output would replace the picture being converted: the same file by its name, a link
// to it or another hard link (the same device and inode).
bool OutputIsThePicture(const CliOptions& options)
{
    if (options.imagePath == "-")
        return false;
    std::error_code error;
    return std::filesystem::equivalent(options.imagePath, options.outputPath, error) && !error;
}

} // namespace

std::string OutputProblem(const CliOptions& options)
{
    if (options.outputPath.empty() || options.outputPath == "-")
        return std::string();
    const std::string named = "--output: '" + ShownName(options.outputPath) + "' ";
    if (OutputIsThePicture(options))
        return named + "is the picture being converted; the art would replace it: choose another name";
    // The art is written as text, as the XHTML document or as a PNG picture: under another
    // picture format's name the file would be one that no picture viewer opens, and could be
    // taken for a picture.
    const std::string extension = FileNameExtension(options.outputPath);
    if (FormatForPath(options.outputPath) == DocumentFormat::Png) {
        if (options.box > 0 || (options.format && *options.format != DocumentFormat::Png))
            return named + "is named as a PNG picture, but " + (options.box > 0 ? "--box" : "--format") +
                   " asks for text or an XHTML document; name the file .txt or .html";
        return std::string();
    }
    if (const PictureFormatEntry* picture = FormatOfExtension(extension))
        return named + "is named as " + picture->NameWithArticle() +
               " picture, but the art is written as text, as an XHTML document or as a PNG picture; "
               "name the file .txt, .html or .png";
    return std::string();
}
