// Fuzz target: bytes are loaded as a picture, the format found from the content, and
// converted in full into the document bytes, with the settings taken from the first
// bytes of the input (layout in load_and_convert_input.h). Pictures above 4 megapixels
// are refused by the loader, which keeps every run short. A failed library assertion or
// an inconsistent result aborts, so that it counts as a crash.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <wx/debug.h>
#include <wx/image.h>
#include <wx/init.h>

#include "load_and_convert_input.h"
#include "output/html_document.h"

namespace {

void AbortOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    std::fprintf(stderr, "wxWidgets assertion failed at %s:%d in %s: %s %s\n", static_cast<const char*>(file.utf8_str()),
                 line, static_cast<const char*>(func.utf8_str()), static_cast<const char*>(cond.utf8_str()),
                 static_cast<const char*>(msg.utf8_str()));
    std::abort();
}

void Fail(const char* what, const wxString& detail)
{
    std::fprintf(stderr, "%s: %s\n", what, static_cast<const char*>(detail.utf8_str()));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    (void)argc;
    (void)argv;
    wxSetAssertHandler(AbortOnAssert);
    static wxInitializer initializer;
    if (!initializer.IsOk()) {
        std::fprintf(stderr, "could not initialise wxWidgets\n");
        std::abort();
    }
    wxInitAllImageHandlers();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string document;
    const LoadAndConvertOutcome outcome = RunLoadAndConvert(data, size, [&document](const wxString& body) {
        document = BuildHtmlDocumentUtf8(body, kPreviewFontSize);
    });
    if (outcome.tooShort)
        return 0;
    const PictureLoadResult& loaded = outcome.loaded;
    if (loaded.IsOk() != loaded.image.IsOk() || loaded.IsOk() == !loaded.message.empty())
        Fail("inconsistent load result", loaded.message);
    if (loaded.IsOk() && (loaded.image.GetWidth() * static_cast<int64_t>(loaded.image.GetHeight()) > kFuzzMaxPixels))
        Fail("picture over the limit loaded", loaded.message);
    if (outcome.converted && (outcome.shownCount == 0 || document.empty()))
        Fail("the conversion showed no document", loaded.message);
    if (outcome.sizeRefused && outcome.shownCount != 0)
        Fail("a refused size was converted", loaded.message);
    return 0;
}
