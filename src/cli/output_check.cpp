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
    // Only text and the XHTML document are written: under a picture's name the document
    // would be a file that no picture viewer opens, and could be taken for a picture.
    if (const PictureFormatEntry* picture = FormatOfExtension(FileNameExtension(options.outputPath)))
        return named + "is named as " + picture->NameWithArticle() +
               " picture, but the art is written as text or as an XHTML document, not as a picture; "
               "name the file .txt or .html";
    return std::string();
}
