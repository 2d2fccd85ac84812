/*
 * Declares and reads the window program's picture parameter, and answers --help and --version by
 * scanning argv directly, before the toolkit's parser runs.
 */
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
    // An empty first argument counts as no picture; later parameters are accepted by the parser
    // but ignored.
    if (parser.GetParamCount() == 0 || parser.GetParam(0).empty())
        return wxString();
    wxFileName path(parser.GetParam(0));
    // A relative name such as "cat.png" is resolved against the folder passed in, which
    // OnCmdLineParsed takes at parse time.
    path.MakeAbsolute(workingFolder);
    return path.GetFullPath();
}

std::optional<std::string> EarlyAnswer(int argc, char** argv)
{
    // The first --version or --help found wins, and a "--" stops the scan, so "krevoimg -- --help"
    // leaves --help to the toolkit's parser.
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--")
            break;
        if (argument == "--version")
            return std::string("krevoimg ") + KREVO_VERSION + "\n";
        if (argument == "--help" || argument == "-h") {
            return "Usage: krevoimg [PICTURE]\n"
                   "Opens the Krevo-Image Creator window, which turns a picture into text art made of\n"
                   "Unicode combining marks. With PICTURE (any format krevoimg-cli reads), that picture\n"
                   "is opened and converted at start-up.\n"
                   "\n"
                   "  -h, --help     show this help and exit\n"
                   "      --version  show the version and exit\n"
                   "\n"
                   "The settings are remembered in $XDG_CONFIG_HOME/krevo-image-creator/settings.\n"
                   "Without a window, krevoimg-cli converts pictures (krevoimg-cli --help).\n";
        }
    }
    return std::nullopt;
}
