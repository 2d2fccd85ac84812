#include "picture/formats/gif_frame.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include <gif_lib.h>

#include "picture/decoder_input.h"

namespace {

int ReadInput(GifFileType* gif, GifByteType* out, int count)
{
    if (count <= 0)
        return 0;
    auto* input = static_cast<DecoderInput*>(gif->UserData);
    return static_cast<int>(input->Read(out, static_cast<size_t>(count)));
}

struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

// Opens the GIF from the start of `input` and reads up to the first frame's pixel data,
// taking the transparent index from a graphic control extension before it (-1 for none).
GifHandle OpenFirstFrame(DecoderInput& input, int& transparent)
{
    transparent = -1;
    if (!input.Seek(0))
        return nullptr;
    int error = 0;
    GifHandle gif(DGifOpen(&input, ReadInput, &error));
    if (!gif)
        return nullptr;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR)
            return nullptr;
        if (type == IMAGE_DESC_RECORD_TYPE)
            return DGifGetImageDesc(gif.get()) == GIF_OK ? std::move(gif) : nullptr;
        if (type != EXTENSION_RECORD_TYPE)
            return nullptr;
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR)
            return nullptr;
        if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4)
            transparent = (block[1] & 1) ? block[4] : -1;
        while (block != nullptr)
            if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR)
                return nullptr;
    }
}

// The colours of all 256 indices: the frame's table, black past it, and the transparent
// index marked with the mask colour.
void MakePalette(const ColorMapObject* table, int transparent, unsigned char (&rgb)[256 * 3])
{
    std::memset(rgb, 0, sizeof rgb);
    const int count = table != nullptr ? std::min(table->ColorCount, 256) : 0;
    for (int i = 0; i < count; ++i) {
        rgb[3 * i] = table->Colors[i].Red;
        rgb[3 * i + 1] = table->Colors[i].Green;
        rgb[3 * i + 2] = table->Colors[i].Blue;
    }
    if (transparent < 0)
        return;
    for (int i = 0; i < count; ++i)
        if (rgb[3 * i] == 255 && rgb[3 * i + 1] == 0 && rgb[3 * i + 2] == 255)
            rgb[3 * i + 2] = 254;
    rgb[3 * transparent] = 255;
    rgb[3 * transparent + 1] = 0;
    rgb[3 * transparent + 2] = 255;
}

// The rows in the order the data holds them: top to bottom, or the four passes of an
// interlaced frame (every 8th row from 0, every 8th from 4, every 4th from 2, every 2nd
// from 1).
std::vector<int> RowOrder(int height, bool interlaced)
{
    std::vector<int> order;
    order.reserve(static_cast<size_t>(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y)
            order.push_back(y);
        return order;
    }
    static const int kStart[4] = {0, 4, 2, 1};
    static const int kStep[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = kStart[pass]; y < height; y += kStep[pass])
            order.push_back(y);
    return order;
}

void PaintIndices(const GifPixelType* indices, int count, const unsigned char (&rgb)[256 * 3], unsigned char* out)
{
    for (int x = 0; x < count; ++x, out += 3) {
        const unsigned char* colour = rgb + 3 * indices[x];
        out[0] = colour[0];
        out[1] = colour[1];
        out[2] = colour[2];
    }
}

// The pixels of the row after the `wholeRows` that decoded whole: giflib says only that a
// row failed, so the frame is decoded again up to that row and then one pixel at a time.
int DecodePartialRow(DecoderInput& input, int width, int64_t wholeRows, GifPixelType* row)
{
    int transparent = 0;
    GifHandle gif = OpenFirstFrame(input, transparent);
    if (!gif)
        return 0;
    for (int64_t k = 0; k < wholeRows; ++k)
        if (DGifGetLine(gif.get(), row, width) == GIF_ERROR)
            return 0;
    int decoded = 0;
    while (decoded < width && DGifGetLine(gif.get(), row + decoded, 1) == GIF_OK)
        ++decoded;
    return decoded;
}

// Gives the pixels past `decoded[y]` in each row y their colour (see gif_frame.h).
void FillMissingPixels(wxImage& image, const std::vector<int>& decoded, bool interlaced)
{
    const int width = image.GetWidth();
    unsigned char* data = image.GetData();
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    for (int y = 0; y < image.GetHeight(); ++y) {
        const int from = decoded[static_cast<size_t>(y)];
        if (from >= width)
            continue;
        unsigned char* missing = data + static_cast<size_t>(y) * rowBytes + static_cast<size_t>(from) * 3;
        const size_t bytes = static_cast<size_t>(width - from) * 3;
        // The row above from an earlier pass: y - 1 for a row of the fourth pass, y - 2 of
        // the third, y - 4 of the second; rows of the first pass have none. It is final
        // already (decoded or filled in the same way).
        const int step = y & -y;
        if (interlaced && y > 0 && step < 8)
            std::memcpy(missing, missing - static_cast<size_t>(step) * rowBytes, bytes);
        else
            std::memset(missing, 255, bytes);
    }
}

} // namespace

GifDecodeStatus DecodeGifFrame(DecoderInput& input, int64_t width, int64_t height, GifFrame& frame)
{
    int transparent = -1;
    GifHandle gif = OpenFirstFrame(input, transparent);
    if (!gif || gif->Image.Width != width || gif->Image.Height != height || width <= 0 || height <= 0)
        return GifDecodeStatus::Broken;
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    const bool interlaced = gif->Image.Interlace;
    unsigned char rgb[256 * 3];
    MakePalette(gif->Image.ColorMap != nullptr ? gif->Image.ColorMap : gif->SColorMap, transparent, rgb);

    wxImage image;
    if (!image.Create(w, h, false))
        return GifDecodeStatus::OutOfMemory;
    unsigned char* data = image.GetData();
    const size_t rowBytes = static_cast<size_t>(w) * 3;
    std::vector<GifPixelType> line(static_cast<size_t>(w));
    const std::vector<int> order = RowOrder(h, interlaced);

    int64_t wholeRows = 0;
    while (wholeRows < h && DGifGetLine(gif.get(), line.data(), w) == GIF_OK) {
        PaintIndices(line.data(), w, rgb, data + static_cast<size_t>(order[static_cast<size_t>(wholeRows)]) * rowBytes);
        ++wholeRows;
    }
    gif.reset();
    frame.pixels = width * height;
    frame.decodedPixels = wholeRows * width;
    if (wholeRows < h) {
        std::vector<int> decoded(static_cast<size_t>(h), 0);
        for (int64_t k = 0; k < wholeRows; ++k)
            decoded[static_cast<size_t>(order[static_cast<size_t>(k)])] = w;
        const int partial = DecodePartialRow(input, w, wholeRows, line.data());
        const int partialRow = order[static_cast<size_t>(wholeRows)];
        PaintIndices(line.data(), partial, rgb, data + static_cast<size_t>(partialRow) * rowBytes);
        decoded[static_cast<size_t>(partialRow)] = partial;
        frame.decodedPixels += partial;
        if (frame.decodedPixels == 0)
            return GifDecodeStatus::Broken;
        FillMissingPixels(image, decoded, interlaced);
    }
    if (transparent >= 0)
        image.SetMaskColour(255, 0, 255);
    frame.image = image;
    return GifDecodeStatus::Ok;
}
