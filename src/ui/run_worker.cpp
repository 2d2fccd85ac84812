#include "ui/run_worker.h"

#include <mutex>
#include <utility>

#include <wx/event.h>

#include "engine/fitting_columns.h"
#include "engine/paste_target.h"
#include "output/html_document_body.h"

namespace {

// A second handle on the pixels of `picture` (and its alpha channel and mask colour) with
// a reference count of its own. The pixels are not freed with it.
wxImage PixelView(const wxImage& picture)
{
    if (!picture.IsOk())
        return wxImage();
    wxImage view(picture.GetWidth(), picture.GetHeight(), picture.GetData(),
                 picture.HasAlpha() ? picture.GetAlpha() : nullptr, true);
    if (picture.HasMask())
        view.SetMaskColour(picture.GetMaskRed(), picture.GetMaskGreen(), picture.GetMaskBlue());
    return view;
}

// wxString copies where it could move: the text is taken by swap, the rest moved.
void TakeResult(ConversionResult& into, ConversionResult& from)
{
    wxString text;
    text.swap(from.text);
    into = std::move(from);
    into.text.swap(text);
}

} // namespace

// What waits for the GUI thread: the newest progress and document, each sent once, and
// the reports themselves, which the queued calls share with the run.
struct RunWorker::Mailbox {
    Mailbox(wxEvtHandler& target, unsigned number, RunReports reports)
        : target(target), number(number), reports(std::move(reports))
    {
    }

    // Queues `call` on the GUI thread; the mailbox lives as long as the call is queued.
    template <typename Call>
    void Post(std::shared_ptr<Mailbox> self, Call call)
    {
        target.CallAfter([self = std::move(self), call = std::move(call)] { call(*self); });
    }

    wxEvtHandler& target;
    const unsigned number;
    const RunReports reports;
    std::mutex mutex;
    bool progressWaiting = false;
    ConversionProgress progress;
    bool documentWaiting = false;
    DocumentFile document;
};

// Hears the engine on the run's thread and hands on what the GUI thread shows. Without
// the preview, the text is encoded for the document as its rows close.
class RunWorker::Observer : public RunObserver {
public:
    Observer(std::shared_ptr<Mailbox> mailbox, const RunSettings& settings, int fontSize, DocumentLook look)
        : m_mailbox(std::move(mailbox)), m_settings(settings), m_fontSize(fontSize), m_look(look)
    {
    }

    void OnRowClosed(const wxString& text, size_t unchangedLength) override
    {
        if (!m_settings.showPreview)
            m_bodyBytes.OnRowClosed(text, unchangedLength);
    }

    // The document of the finished `text`, from the bytes encoded as the rows closed when
    // they are those of the text (no boxes were made at the end).
    DocumentFile FinishedDocument(const wxString& text) const
    {
        if (m_bodyBytes.Matches(text))
            return DocumentFile(WriteTemporaryDocument(m_bodyBytes.Bytes(), m_fontSize, m_look));
        return DocumentFile(WriteTemporaryDocument(text, m_fontSize, m_look));
    }

    void OnRunStarted(int64_t total) override
    {
        m_mailbox->Post(m_mailbox, [total](Mailbox& box) {
            if (box.reports.started)
                box.reports.started(box.number, total);
        });
    }

    void OnTick(const ConversionProgress& progress) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mailbox->mutex);
            m_mailbox->progress = progress;
            if (m_mailbox->progressWaiting)
                return;
            m_mailbox->progressWaiting = true;
        }
        m_mailbox->Post(m_mailbox, [](Mailbox& box) {
            ConversionProgress progress;
            {
                std::lock_guard<std::mutex> lock(box.mutex);
                progress = box.progress;
                box.progressWaiting = false;
            }
            if (box.reports.progress)
                box.reports.progress(box.number, progress);
        });
    }

    // Without the preview the finished document is written from the result instead (as it is
    // with the preview for fitted art, to be drawn).
    void ShowDocument(const wxString& body) override
    {
        if (!m_settings.showPreview)
            return;
        wxString arranged = body;
        if (m_settings.target.limitCount > 0)
            ArrangeForTarget(arranged, m_settings.target);
        // Drawing fitted art takes longer the more there is: while the text grows it is
        // shown as text in its font, and drawn once finished.
        DocumentFile file(WriteTemporaryDocument(arranged, m_fontSize, m_look, PreviewDrawing::Never));
        {
            std::lock_guard<std::mutex> lock(m_mailbox->mutex);
            m_mailbox->document.Replace(file);
            if (m_mailbox->documentWaiting)
                return;
            m_mailbox->documentWaiting = true;
        }
        m_mailbox->Post(m_mailbox, [](Mailbox& box) {
            DocumentFile document;
            {
                std::lock_guard<std::mutex> lock(box.mutex);
                document.Replace(box.document);
                box.documentWaiting = false;
            }
            if (document.Exists() && box.reports.document)
                box.reports.document(box.number, document);
        });
    }

private:
    const std::shared_ptr<Mailbox> m_mailbox;
    const RunSettings& m_settings;
    const int m_fontSize;
    const DocumentLook m_look;
    DocumentBodyBytes m_bodyBytes;
};

RunWorker::RunWorker(wxEvtHandler& target, unsigned number, const wxImage& picture, const RunSettings& settings,
                     int fontSize, DocumentLook look, RunReports reports)
    : m_number(number), m_settings(settings), m_fontSize(fontSize), m_look(look), m_picture(picture),
      m_pixels(PixelView(picture)),
      m_mailbox(std::make_shared<Mailbox>(target, number, std::move(reports)))
{
    m_thread = std::thread([this] { Run(); });
}

RunWorker::~RunWorker()
{
    Stop();
    Join();
}

void RunWorker::Join()
{
    if (m_thread.joinable())
        m_thread.join();
}

void RunWorker::Run()
{
    RunControl control;
    control.workerThreads = AllCores();
    control.stop = &m_stop;
    control.countSolidCells = true; // for the hint after a mostly solid run
    auto finished = std::make_shared<FinishedRun>();
    Observer observer(m_mailbox, m_settings, m_fontSize, m_look);
    {
        ConversionResult result = ConvertPicture(m_pixels, m_settings, control, observer);
        TakeResult(finished->result, result);
    }
    ConversionResult& result = finished->result;
    if ((!m_settings.showPreview || m_look.place) && !m_abandoned.load()) {
        DocumentFile document = observer.FinishedDocument(result.text);
        finished->document.Replace(document);
    }
    // The value path groups the lines only for a target with limits; the window wants its
    // one box of all lines for Anywhere too.
    if (m_settings.target.limitCount == 0)
        result.boxes = ArrangeForTarget(result.text, m_settings.target);
    if (!result.stopped && m_settings.target.limitCount > 0 && result.boxes.overLongLine >= 0 &&
        !m_abandoned.load()) {
        m_mailbox->Post(m_mailbox, [](Mailbox& box) {
            if (box.reports.searching)
                box.reports.searching(box.number);
        });
        finished->fittingColumns = LargestFittingColumns(m_pixels, m_settings, control);
        // A stop during the search leaves the art unfinished, as a stop during the run.
        if (finished->fittingColumns < 0)
            result.stopped = true;
    }
    m_mailbox->Post(m_mailbox, [finished](Mailbox& box) {
        if (box.reports.finished)
            box.reports.finished(box.number, *finished);
    });
}
