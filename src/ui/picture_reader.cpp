#include "ui/picture_reader.h"

#include <mutex>
#include <utility>

#include <wx/event.h>

#include "engine/reading_preview.h"
#include "common/reading_stop.h"
#include "common/row_feed.h"
#include "picture/picture_input.h"
#include "ui/view_copy.h"

// What the reading thread and the GUI thread share: the feed of the picture being decoded,
// for as long as it exists, and the reading's stop.
struct PictureReader::Shared {
    mutable std::mutex mutex;
    RowFeed* feed = nullptr;
    ReadingStop stop;
};

PictureReader::PictureReader(wxEvtHandler& target, unsigned number, PictureSource source, Finished finished)
    : m_number(number), m_path(source.path), m_shared(std::make_shared<Shared>())
{
    m_thread = std::thread(&PictureReader::Read, m_shared, std::move(source), std::ref(target), number,
                           std::move(finished));
}

PictureReader::~PictureReader()
{
    if (m_thread.joinable())
        m_thread.join();
}

void PictureReader::Stop() { m_shared->stop.Stop(); }

double PictureReader::Progress() const
{
    const std::lock_guard<std::mutex> lock(m_shared->mutex);
    if (!m_shared->feed || m_shared->feed->TotalRows() <= 0)
        return -1;
    return static_cast<double>(m_shared->feed->ReadyRows()) / m_shared->feed->TotalRows();
}

void PictureReader::Read(std::shared_ptr<Shared> shared, PictureSource source, wxEvtHandler& target,
                         unsigned number, Finished finished)
{
    const WatchedStop watched(shared->stop);
    PictureOpening opening =
        source.path.empty()
            ? OpenPictureBytes(std::move(source.bytes), source.name.utf8_string())
            : OpenPictureFile(source.path.utf8_string(), PictureLimits(), PictureFileKinds::RegularOnly);
    if (opening.picture) {
        {
            const std::lock_guard<std::mutex> lock(shared->mutex);
            shared->feed = opening.picture->Feed();
        }
        opening.picture->Decode();
        // The feed goes with the picture: the GUI thread no longer reads it.
        const std::lock_guard<std::mutex> lock(shared->mutex);
        shared->feed = nullptr;
    }
    // Every handle on the pixels made here is dropped here before the result is queued:
    // wxImage counts its handles without atomics.
    auto read = std::make_shared<ReadPicture>();
    read->loaded = FinishOpening(opening);
    if (read->loaded.IsOk()) {
        read->viewCopy = ViewCopy(read->loaded.image);
        read->automaticThreshold = AutomaticThresholdPercent(read->viewCopy);
    }
    target.CallAfter([number, read = std::move(read), finished = std::move(finished)] {
        // Taken out on the GUI thread, so that whichever thread lets go of `read` last
        // finds no handle on the pixels in it.
        ReadPicture taken = *read;
        *read = ReadPicture();
        finished(number, taken);
    });
}
