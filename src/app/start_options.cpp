#include "app/start_options.h"

#include <wx/cmdline.h>
#include <wx/filename.h>
#include <wx/intl.h>

void DescribePictureParameter(wxCmdLineParser& parser)
{
    parser.AddParam(_("picture"), wxCMD_LINE_VAL_STRING,
                    wxCMD_LINE_PARAM_OPTIONAL | wxCMD_LINE_PARAM_MULTIPLE);
}

wxString PictureArgument(const wxCmdLineParser& parser, const wxString& workingFolder)
{
    if (parser.GetParamCount() == 0 || parser.GetParam(0).empty())
        return wxString();
    wxFileName path(parser.GetParam(0));
    path.MakeAbsolute(workingFolder);
    return path.GetFullPath();
}
