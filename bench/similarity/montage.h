// A PNG sheet to look at: one row per picture, each picture scaled to a common height
// with a label in its corner.
#pragma once

#include <string>
#include <vector>

#include "output/cairo_handles.h"

class Montage {
public:
    explicit Montage(int height) : m_height(height) {}

    void StartRow();
    // A copy of `picture` scaled to the montage height, labelled, at the end of the row.
    void Add(cairo_surface_t* picture, const std::string& label);
    bool Write(const std::string& path) const;

private:
    int m_height;
    std::vector<std::vector<SurfaceHandle>> m_rows;
};
