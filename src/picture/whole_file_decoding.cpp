/*
 * Runs a whole-file decoder or header reader, either in this process or in a child process, and
 * carries the result back. In the child paths the bytes are first read whole in this process.
 * RunInChild then runs a lambda that writes a fixed record (HeaderInChild or DecodedInChild) at
 * the start of a SharedMemory block; when decoding, the RGB samples and then the alpha plane
 * follow the record. Only when the child ends as Finished does the parent copy the record out,
 * force a zero at the end of its text field and rebuild the header or wxImage. Every other ending
 * maps to its own status or sentence, and std::bad_alloc becomes the out-of-memory result.
 */
#include "picture/whole_file_decoding.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include <wx/log.h>

#include "picture/byte_source.h"
#include "picture/child_drawing.h"
#include "picture/picture_limits.h"
#include "picture/picture_messages.h"

namespace {

// What the child leaves at the start of the shared memory, before the pixels: the
// picture's RGB samples, then its alpha when it has one.
struct DecodedInChild {
    // The field below is a plain int32_t, so a zero-filled record reads as NotDecoded.
    enum Outcome : int32_t { NotDecoded, Decoded, BeyondLibraryLimit };
    int32_t outcome;
    int32_t width;
    int32_t height;
    int32_t hasAlpha;
    // For BeyondLibraryLimit, the limit as the library words it, ended by a zero.
    char limit[240];
};

// The child's side: decodes and copies the picture into `shared`.
void DecodeIntoShared(const std::vector<unsigned char>& bytes, const PictureHeader& header,
                      WholeFileDecoder decoder, unsigned char* shared, size_t size)
{
    // Value-initialised, so every early return below leaves outcome NotDecoded, zero sizes and an
    // empty limit text.
    DecodedInChild record{};
    // Keeps wx log messages quiet while the decoder runs in the child.
    wxLogNull quiet;
    wxImage image;
    try {
        // A decoder that returns false, or leaves the image not OK, is written back as NotDecoded.
        if (!decoder(bytes.data(), bytes.size(), header, image) || !image.IsOk()) {
            std::memcpy(shared, &record, sizeof record);
            return;
        }
    } catch (const LibraryLimitExceeded& limit) {
        record.outcome = DecodedInChild::BeyondLibraryLimit;
        // The copy stops one byte short of the field, so the zeroed record still ends even a
        // longer library text.
        std::strncpy(record.limit, limit.what(), sizeof record.limit - 1);
        std::memcpy(shared, &record, sizeof record);
        return;
    }
    const size_t pixels = static_cast<size_t>(image.GetWidth()) * static_cast<size_t>(image.GetHeight());
    const bool alpha = image.HasAlpha();
    // The pixels must fit in the bytes after the record. A picture larger than that is written
    // back as NotDecoded and nothing overruns the block. For example, a 100x50 picture with alpha
    // needs 20,000 bytes.
    if (pixels * (alpha ? 4 : 3) > size - sizeof record) {
        std::memcpy(shared, &record, sizeof record);
        return;
    }
    unsigned char* out = shared + sizeof record;
    // All the RGB samples come first, then the alpha plane, in the order TakeDecoded reads them.
    std::memcpy(out, image.GetData(), pixels * 3);
    if (alpha)
        std::memcpy(out + pixels * 3, image.GetAlpha(), pixels);
    // The sizes are filled in only after the copies, so a Decoded record always describes bytes
    // already written.
    record.outcome = DecodedInChild::Decoded;
    record.width = image.GetWidth();
    record.height = image.GetHeight();
    record.hasAlpha = alpha ? 1 : 0;
    std::memcpy(shared, &record, sizeof record);
}

// The parent's side: the picture the child left in the `size` bytes at `pixels`; not OK
// when there is none.
wxImage TakeDecoded(const DecodedInChild& record, const unsigned char* pixels, size_t size)
{
    wxImage image;
    // There is no picture for any outcome but Decoded, or for a width or height that is not
    // positive.
    if (record.outcome != DecodedInChild::Decoded || record.width <= 0 || record.height <= 0)
        return image;
    const size_t count = static_cast<size_t>(record.width) * static_cast<size_t>(record.height);
    // Divides the available bytes rather than multiplying the count, so the product cannot
    // overflow. For example, 20,000 bytes with alpha hold at most 5,000 pixels.
    if (count > size / (record.hasAlpha ? 4 : 3))
        return image;
    // A failed allocation of the pixels becomes bad_alloc, which the caller turns into the
    // out-of-memory sentence.
    if (!image.Create(record.width, record.height, false))
        throw std::bad_alloc();
    std::memcpy(image.GetData(), pixels, count * 3);
    if (record.hasAlpha) {
        // Called with no data, SetAlpha allocates the alpha plane; a null plane afterwards means
        // it could not be had.
        image.SetAlpha();
        if (!image.GetAlpha())
            throw std::bad_alloc();
        std::memcpy(image.GetAlpha(), pixels + count * 3, count);
    }
    return image;
}

// What the child leaves of a header it read.
struct HeaderInChild {
    // Stays 0 in the zeroed record unless the lambda ran to its end, so a child that wrote nothing
    // is told apart from a header that was read.
    int32_t read; // the reader returned
    int32_t status;
    int64_t width;
    int64_t height;
    int64_t formatMaxSide;
    int64_t decodingBytesPerPixel;
    char problem[240]; // ended by a zero
};

} // namespace

PictureHeader ReadHeaderInChild(ByteReader& r, PictureHeader header, uint64_t maxBytes, WholeFileHeaderReader reader)
{
    // Damaged is the answer for every failure below that sets no other status.
    header.status = HeaderStatus::Damaged;
    try {
        std::vector<unsigned char> bytes;
        if (!ReadWholeSource(r.WholeSource(), maxBytes, bytes)) {
            header.problem = "the file cannot be read whole";
            return header;
        }
        // Only the record is shared: a header comes back without pixels.
        SharedMemory shared(sizeof(HeaderInChild));
        // Runs under a default PictureLimits, not under limits of the picture.
        const ChildEnd end = RunInChild(PictureLimits(), shared, [&](unsigned char* into, size_t) {
            const PictureHeader found = reader(bytes.data(), bytes.size(), header);
            HeaderInChild record{};
            record.read = 1;
            record.status = static_cast<int32_t>(found.status);
            record.width = found.width;
            record.height = found.height;
            record.formatMaxSide = found.formatMaxSide;
            record.decodingBytesPerPixel = found.decodingBytesPerPixel;
            // Cut one byte short of the field, so the zeroed record still ends the text.
            std::strncpy(record.problem, found.problem.c_str(), sizeof record.problem - 1);
            std::memcpy(into, &record, sizeof record);
        });
        // Every ending but Finished returns without reading the shared memory; only Failed keeps
        // the status Damaged.
        switch (end) {
        case ChildEnd::Finished: break;
        case ChildEnd::MemoryLimit: header.status = HeaderStatus::OverDrawingMemory; return header;
        case ChildEnd::TimeLimit: header.status = HeaderStatus::OverDrawingTime; return header;
        case ChildEnd::Stopped: header.status = HeaderStatus::Stopped; return header;
        case ChildEnd::Failed: header.problem = "it cannot be read"; return header;
        }
        HeaderInChild record;
        std::memcpy(&record, shared.Data(), sizeof record);
        // Forced to end with a zero, in case the field arrived full without one.
        record.problem[sizeof record.problem - 1] = 0;
        if (!record.read) {
            header.problem = "it cannot be read";
            return header;
        }
        // The status is taken from the child's integer by a cast.
        header.status = static_cast<HeaderStatus>(record.status);
        header.width = record.width;
        header.height = record.height;
        header.formatMaxSide = record.formatMaxSide;
        header.decodingBytesPerPixel = record.decodingBytesPerPixel;
        header.problem = record.problem;
    } catch (const std::bad_alloc&) {
        header.problem = "the file is too large to be held in memory";
    }
    return header;
}

PictureLoadResult DecodeWholeFile(const PictureToDecode& picture, WholeFileDecoder decoder)
{
    PictureLoadResult result;
    result.format = picture.format.format;
    try {
        wxLogNull quiet;
        std::vector<unsigned char> bytes;
        // Bounded by kMaxPictureFileBytes, unlike the caller-given maxBytes of the header path.
        if (!ReadWholeSource(picture.source, kMaxPictureFileBytes, bytes))
            return DecodingFailed(picture.name, picture.format);
        wxImage image;
        // False, or an image that is not OK, both give the decoding-failed sentence.
        if (!decoder(bytes.data(), bytes.size(), picture.header, image) || !image.IsOk())
            return DecodingFailed(picture.name, picture.format);
        result.image = image;
    } catch (const std::bad_alloc&) {
        return OutOfMemory(picture.name, picture.format);
    } catch (const LibraryLimitExceeded& limit) {
        return LibraryLimitRefused(picture.name, picture.format, limit.what());
    }
    return result;
}

PictureLoadResult DecodeWholeFileInChild(const PictureToDecode& picture, WholeFileDecoder decoder)
{
    PictureLoadResult result;
    result.format = picture.format.format;
    const PictureLimits& limits = picture.limits;
    try {
        std::vector<unsigned char> bytes;
        if (!ReadWholeSource(picture.source, kMaxPictureFileBytes, bytes))
            return DecodingFailed(picture.name, picture.format);
        // The header's size is within the limits, so this stays within 400 MB.
        const size_t pixels = static_cast<size_t>(picture.header.width) * static_cast<size_t>(picture.header.height);
        // Four bytes a pixel is the most DecodeIntoShared writes (RGB plus alpha), so a picture of
        // the header's size fits. For example, 2000x1500 takes 12,000,000 bytes plus the record.
        SharedMemory shared(sizeof(DecodedInChild) + pixels * 4);
        const ChildEnd end = RunInChild(limits, shared, [&](unsigned char* into, size_t size) {
            DecodeIntoShared(bytes, picture.header, decoder, into, size);
        });
        switch (end) {
        case ChildEnd::Finished: break;
        // Each refusal sentence names the limit the child was ended at.
        case ChildEnd::MemoryLimit: return DrawingMemoryRefused(picture.name, picture.format, limits.maxDrawingBytes);
        case ChildEnd::TimeLimit: return DrawingTimeRefused(picture.name, picture.format, limits.maxDrawingTime);
        case ChildEnd::Stopped: return ReadingStopped(picture.name, picture.format);
        case ChildEnd::Failed: return DecodingFailed(picture.name, picture.format);
        }
        DecodedInChild record;
        std::memcpy(&record, shared.Data(), sizeof record);
        // Checked before TakeDecoded, which treats every outcome but Decoded as no picture.
        if (record.outcome == DecodedInChild::BeyondLibraryLimit) {
            // Ends the library's text even when the child filled the field.
            record.limit[sizeof record.limit - 1] = 0;
            return LibraryLimitRefused(picture.name, picture.format, record.limit);
        }
        // Not OK when the record holds no picture, or when its sizes exceed the bytes after the
        // record.
        const wxImage image = TakeDecoded(record, shared.Data() + sizeof record, shared.Size() - sizeof record);
        if (!image.IsOk())
            return DecodingFailed(picture.name, picture.format);
        result.image = image;
    } catch (const std::bad_alloc&) {
        return OutOfMemory(picture.name, picture.format);
    }
    return result;
}
