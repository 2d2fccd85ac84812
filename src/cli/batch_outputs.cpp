/*
 * Works out where a batch writes: BatchFolder picks the folder, BatchExtension the file type, and
 * BatchFileNames one distinct name for each picture, built from its stem.
 */
#include "cli/batch_outputs.h"

#include <filesystem>
#include <set>

#include "output/document_format.h"

namespace {

// The picture's file name without its extension; "picture" when that leaves nothing
// (a folder's path such as "dir/" or "..").
std::string StemOf(const std::string& picture)
{
    std::string stem = std::filesystem::path(picture).stem().string();
    return stem.empty() || stem == "." || stem == ".." ? std::string("picture") : stem;
}

} // namespace

std::string BatchFolder(const CliOptions& options)
{
    if (!options.outputDir.empty())
        return options.outputDir;
    const std::string& output = options.outputPath;
    if (output.empty() || output == "-")
        return std::string();
    std::error_code error;
    // A trailing '/' marks -o as a folder even before it exists, so the batch can create it;
    // without one, only an existing directory counts.
    if (output.back() == '/' || std::filesystem::is_directory(output, error))
        return output;
    return std::string();
}

std::string BatchExtension(const CliOptions& options)
{
    const DocumentFormat format = options.box > 0 ? DocumentFormat::Text : options.format.value_or(DocumentFormat::Html);
    switch (format) {
    case DocumentFormat::Html:
        return "html";
    case DocumentFormat::Text:
        return "txt";
    case DocumentFormat::Png:
        return "png";
    }
    return "html";
}

std::vector<std::string> BatchFileNames(const std::vector<std::string>& pictures, const std::string& extension)
{
    std::set<std::string> taken;
    std::vector<std::string> names;
    for (const std::string& picture : pictures) {
        const std::string stem = StemOf(picture);
        std::string name = stem;
        // Numbering starts at 2 and climbs until a name is free: a/x.png, b/x.jpg and x.gif give
        // x, x-2 and x-3, and a name already taken, such as x-2, is skipped.
        for (int number = 2; taken.count(name) > 0; ++number)
            name = stem + "-" + std::to_string(number);
        taken.insert(name);
        names.push_back(name + "." + extension);
    }
    return names;
}
