// Decodes a picture with the library (format found from the bytes) and prints the time
// taken, for the end-to-end benchmark's reference point.
#include <chrono>
#include <cstdio>

#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PICTURE\n", argv[0]);
        return 2;
    }
    wxInitializer init;
    wxInitAllImageHandlers();
    wxLogNull quiet;
    const auto start = std::chrono::steady_clock::now();
    wxImage image;
    const bool ok = image.LoadFile(wxString::FromUTF8(argv[1]), wxBITMAP_TYPE_ANY);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!ok)
        return 1;
    std::printf("%d %d %.4f\n", image.GetWidth(), image.GetHeight(), seconds);
    return 0;
}
