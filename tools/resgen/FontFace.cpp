#include "FontFace.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>

namespace resgen
{

namespace
{

// cairo may hold on to a font face in its caches after we let go of it, so the FreeType
// objects under it are released by cairo, through the face's user data, when it lets go too.
struct FreeTypeFont
{
  FT_Library library = nullptr;
  FT_Face face = nullptr;
};

void ReleaseFreeTypeFont(void* data)
{
  auto* font = static_cast<FreeTypeFont*>(data);
  if (font->face)
    FT_Done_Face(font->face);
  if (font->library)
    FT_Done_FreeType(font->library);
  delete font;
}

const cairo_user_data_key_t kFreeTypeFontKey{};

} // namespace

FontFace::FontFace(const std::string& path)
{
  auto* font = new FreeTypeFont;
  if (FT_Init_FreeType(&font->library) != 0 ||
      FT_New_Face(font->library, path.c_str(), 0, &font->face) != 0)
  {
    ReleaseFreeTypeFont(font);
    throw std::runtime_error("cannot open the font " + path);
  }
  mFace = cairo_ft_font_face_create_for_ft_face(font->face, 0);
  if (cairo_font_face_set_user_data(mFace, &kFreeTypeFontKey, font, ReleaseFreeTypeFont) !=
      CAIRO_STATUS_SUCCESS)
  {
    cairo_font_face_destroy(mFace);
    ReleaseFreeTypeFont(font);
    throw std::runtime_error("cannot use the font " + path);
  }
}

FontFace::~FontFace()
{
  cairo_font_face_destroy(mFace);
}

} // namespace resgen
