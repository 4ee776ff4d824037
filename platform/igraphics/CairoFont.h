#pragma once

#include <memory>
#include <string>

#include "EmbeddedResource.h"

typedef struct _cairo_font_face cairo_font_face_t;

namespace iplug::igraphics
{

// A TrueType font as the graphics context draws with it: a cairo font face, released with its
// last holder, and the em per unit of text size. A text size (IText::mSize) is the height from
// the face's ascender to its descender, as stb_truetype sizes faces; cairo sizes by the em.
//
// An empty CairoFont (no face) stands for a font that could not be read.
//
// cairo may keep a face after its last holder has released it (it keeps recently used sizes
// of a face for a while). Nothing that ends a face therefore belongs to this module, which a
// host may unload in the meantime: a face of a file is cairo's own, and a face of an embedded
// font reads a copy of the bytes that FreeType frees, from a FreeType library that cairo
// finishes.
//
//   CairoFont font = LoadEmbeddedFont(*FindEmbeddedResource("TTF", "POPPINS-MEDIUM.TTF"));
//   cairo_set_font_face(cr, font.mFace.get());
//   cairo_set_font_size(cr, 17 * font.mEmPerSize);
//
// User-interface thread only.
struct CairoFont
{
  std::shared_ptr<cairo_font_face_t> mFace;
  double mEmPerSize = 0.0;
};

// The font in the file at path; empty when FreeType does not read it as a font.
CairoFont LoadFontFile(const std::string& path);

// The font embedded in this module, made once and shared by every context of the module until
// the module is unloaded; empty when FreeType does not read it as a font.
CairoFont LoadEmbeddedFont(const EmbeddedResource& resource);

} // namespace iplug::igraphics
