#pragma once

#include <cairo.h>

#include <memory>
#include <string>

// Owning handles for cairo objects, and the image surfaces the generator and its checks use.
// Failures throw std::runtime_error with the file or size in the message.

namespace resgen
{

struct SurfaceRelease
{
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextRelease
{
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
struct PatternRelease
{
  void operator()(cairo_pattern_t* pattern) const { cairo_pattern_destroy(pattern); }
};

using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceRelease>;
using ContextPtr = std::unique_ptr<cairo_t, ContextRelease>;
using PatternPtr = std::unique_ptr<cairo_pattern_t, PatternRelease>;

// A transparent 32-bit image with alpha.
SurfacePtr MakeImageSurface(int width, int height);
ContextPtr MakeContext(cairo_surface_t* surface);
SurfacePtr LoadPng(const std::string& path);
void WritePng(cairo_surface_t* surface, const std::string& path);

} // namespace resgen
