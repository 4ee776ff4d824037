#include "Cairo.h"

#include <stdexcept>

namespace resgen
{

SurfacePtr MakeImageSurface(int width, int height)
{
  SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot create a " + std::to_string(width) + " x " +
                             std::to_string(height) + " image");
  return surface;
}

ContextPtr MakeContext(cairo_surface_t* surface)
{
  ContextPtr cr(cairo_create(surface));
  if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot draw into an image");
  return cr;
}

SurfacePtr LoadPng(const std::string& path)
{
  SurfacePtr surface(cairo_image_surface_create_from_png(path.c_str()));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot read " + path + ": " +
                             cairo_status_to_string(cairo_surface_status(surface.get())));
  return surface;
}

void WritePng(cairo_surface_t* surface, const std::string& path)
{
  const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
  if (status != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot write " + path + ": " + cairo_status_to_string(status));
}

} // namespace resgen
