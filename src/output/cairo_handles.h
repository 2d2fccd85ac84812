// Owning handles of the cairo, Pango and GLib objects the art's drawing makes: each is
// released with its library's own call when the handle goes.
#pragma once

#include <memory>

#include <cairo.h>
#include <glib-object.h>
#include <pango/pango-font.h>

template <typename T, void (*Release)(T*)>
struct LibraryRelease {
    void operator()(T* p) const
    {
        if (p != nullptr)
            Release(p);
    }
};

inline void ReleaseGObject(void* object)
{
    g_object_unref(object);
}

using SurfaceHandle = std::unique_ptr<cairo_surface_t, LibraryRelease<cairo_surface_t, cairo_surface_destroy>>;
using ContextHandle = std::unique_ptr<cairo_t, LibraryRelease<cairo_t, cairo_destroy>>;
template <typename T>
using GObjectHandle = std::unique_ptr<T, LibraryRelease<void, ReleaseGObject>>;
using FontHandle = std::unique_ptr<PangoFontDescription, LibraryRelease<PangoFontDescription, pango_font_description_free>>;
