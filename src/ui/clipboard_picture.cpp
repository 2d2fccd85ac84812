#include "ui/clipboard_picture.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include "picture/picture_file_types.h"

// Tries the picture types in the order PictureMimeTypes gives and takes the first type with
// non-empty data; a type offered but empty falls through to the next.
ClipboardPicture ReadClipboardPicture()
{
    ClipboardPicture found;
    wxClipboardLocker locker;
    if (!locker)
        return found;
    for (const std::string& type : PictureMimeTypes()) {
        const wxDataFormat format(wxString::FromUTF8(type));
        if (!wxTheClipboard->IsSupported(format))
            continue;
        wxCustomDataObject data(format);
        if (wxTheClipboard->GetData(data) && data.GetSize() > 0) {
            found.bytes.assign(static_cast<const char*>(data.GetData()), data.GetSize());
            return found;
        }
    }
    // A file list is read only when no picture bytes were found, and only its first path is kept.
    if (wxTheClipboard->IsSupported(wxDF_FILENAME)) {
        wxFileDataObject data;
        if (wxTheClipboard->GetData(data) && !data.GetFilenames().empty())
            found.file = data.GetFilenames()[0];
    }
    return found;
}
