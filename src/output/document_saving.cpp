/*
 * Writes a document to a chosen path, with the format taken from the name and the bytes going
 * through a ReplacingFile, so the target changes only on Commit. The PNG is streamed into the file
 * as it is drawn, while the other formats are built whole first.
 */
#include "output/document_saving.h"

#include "output/art_picture.h"
#include "output/document_format.h"
#include "output/replacing_file.h"

std::string SaveDocument(const std::string& path, const wxString& body, const DocumentLook& look,
                         const std::string& description)
{
    const std::optional<DocumentFormat> format = FormatForPath(path);
    if (!format)
        return "cannot write '" + path + "': the name must end in .txt, .xhtml, .html, .htm or .png";
    ReplacingFile file;
    if (*format == DocumentFormat::Png) {
        // Drawn and encoded into the file a band at a time.
        if (!file.Open(path))
            return file.Error();
        const std::string problem = WriteArtPicture(body, look, ArtPictureOptions{description},
                                                    [&file](const char* data, size_t size) { return file.Write(data, size); });
        // A failure in the file's own write comes with its own message and takes precedence;
        // otherwise the picture's problem is reported with the path.
        if (!problem.empty())
            return file.Error().empty() ? "cannot write '" + path + "': " + problem : file.Error();
        return file.Commit() ? std::string() : file.Error();
    }
    const std::string bytes = DocumentBytes(body, *format, look, description);
    // The chain stops at the first failure, and Error then holds its reason.
    if (!file.Open(path) || !file.Write(bytes.data(), bytes.size()) || !file.Commit())
        return file.Error();
    return std::string();
}
