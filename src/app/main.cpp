// Entry point of the window program. --help and --version are answered before the window
// toolkit starts, so they work without a display.
#include <cstdio>

#include <wx/app.h>

#include "app/krevo_app.h"
#include "app/start_options.h"

wxIMPLEMENT_APP_NO_MAIN(KrevoImgApp);

int main(int argc, char** argv)
{
    if (const std::optional<std::string> answer = EarlyAnswer(argc, argv)) {
        std::fputs(answer->c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    return wxEntry(argc, argv);
}
