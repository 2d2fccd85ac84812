#include "picture/whole_file_decoding.h"

#include <new>
#include <vector>

#include <wx/log.h>

#include "picture/byte_source.h"
#include "picture/picture_limits.h"
#include "picture/picture_messages.h"

PictureLoadResult DecodeWholeFile(const PictureToDecode& picture, WholeFileDecoder decoder)
{
    PictureLoadResult result;
    result.format = picture.format.format;
    try {
        wxLogNull quiet;
        std::vector<unsigned char> bytes;
        if (!ReadWholeSource(picture.source, kMaxPictureFileBytes, bytes))
            return DecodingFailed(picture.name, picture.format);
        wxImage image;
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
