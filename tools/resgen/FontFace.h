#pragma once

#include <cairo.h>

#include <string>

namespace resgen
{

// A TrueType font file opened with FreeType and wrapped as a cairo font face.
class FontFace
{
public:
  // Throws std::runtime_error naming the file when it is missing or unreadable.
  explicit FontFace(const std::string& path);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  cairo_font_face_t* Get() const { return mFace; }

private:
  cairo_font_face_t* mFace;
};

} // namespace resgen
