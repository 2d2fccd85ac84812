#include "output/document_saving.h"

#include "output/document_format.h"
#include "output/replacing_file.h"

std::string SaveDocument(const std::string& path, const wxString& body, const DocumentLook& look)
{
    const std::optional<DocumentFormat> format = FormatForPath(path);
    if (!format)
        return "cannot write '" + path + "': the name must end in .txt, .xhtml, .html or .htm";
    const std::string bytes = DocumentBytes(body, *format, look);
    ReplacingFile file;
    if (!file.Open(path) || !file.Write(bytes.data(), bytes.size()) || !file.Commit())
        return file.Error();
    return std::string();
}
