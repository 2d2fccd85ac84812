// The picture that the cell grid walks, read in place: either the working image itself,
// or the picture with a white margin around it that is never materialised (the margin's
// pixels are white and opaque, exactly what a white border pasted around it would hold).
#pragma once

#include <cstddef>
#include <vector>

#include <wx/image.h>

#include "engine/cell_fitting.h"

class CellSource {
public:
    // `picture` must be opaque (transparency already flattened) and IsOk().
    CellSource(const wxImage& picture, int leftMargin, int rightMargin, int bottomMargin);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Whether the pixel (x, y) lies on the picture rather than in the white margin.
    bool OnPicture(int x, int y) const
    {
        return x >= m_left && x - m_left < m_pictureWidth && y >= 0 && y < m_pictureHeight;
    }

    // Room for one cell that has to be put together because it overlaps the margin.
    using Scratch = unsigned char[kCellSize * kCellSize * 3];

    // The whole 20 x 20 cell at (x, y) (which must lie inside Width() x Height()): a
    // pointer to its top-left pixel's red byte, with the distance between its rows in
    // `stride`. Cells inside the picture are read in place; cells reaching into the
    // margin are assembled in `scratch`.
    const unsigned char* Cell(int x, int y, size_t& stride, Scratch& scratch) const;

    // Row `y` (clamped into 0..Height() - 1) across the whole Width(), 3 bytes a pixel:
    // read in place where the row has no margin, otherwise put together in `scratch`
    // (resized as needed).
    const unsigned char* Row(int y, std::vector<unsigned char>& scratch) const;

private:
    const unsigned char* m_data;
    int m_pictureWidth;
    int m_pictureHeight;
    size_t m_pictureStride;
    int m_left;
    int m_width;
    int m_height;
};
