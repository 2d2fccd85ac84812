// Owning handles for cairo and GLib objects.
#pragma once

#include <memory>

#include <cairo.h>
#include <glib-object.h>

struct SurfaceRelease {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextRelease {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
};
// Each handle gives up one reference when it goes, so it must hold a reference of its own, such as
// one from a constructor, not a borrowed pointer.
struct ObjectRelease {
    void operator()(void* object) const { g_object_unref(object); }
};

using SurfaceHandle = std::unique_ptr<cairo_surface_t, SurfaceRelease>;
using ContextHandle = std::unique_ptr<cairo_t, ContextRelease>;
// ObjectHandle works for any GObject type, such as the font map, context, layout and font.
template <typename T>
using ObjectHandle = std::unique_ptr<T, ObjectRelease>;
