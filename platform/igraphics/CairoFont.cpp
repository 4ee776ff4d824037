#include "CairoFont.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <cstring>
#include <map>
#include <new>

namespace iplug::igraphics
{

namespace
{

// Tells the faces of embedded fonts their FreeType library; only its address matters.
const cairo_user_data_key_t kLibraryKey{};

// What cairo calls to finish a face's library when it lets go of the face: FreeType itself, as
// cairo's documentation does with FT_Done_Face, never a function of this module.
const auto kDoneFreeType =
  reinterpret_cast<cairo_destroy_func_t>(reinterpret_cast<void (*)()>(&FT_Done_FreeType));

double EmPerTextSize(FT_Face face)
{
  const int height = face->ascender - face->descender;
  return height > 0 && face->units_per_EM > 0 ? double(face->units_per_EM) / height : 1.0;
}

std::shared_ptr<cairo_font_face_t> Shared(cairo_font_face_t* pFace)
{
  return std::shared_ptr<cairo_font_face_t>(pFace, cairo_font_face_destroy);
}

// A face over a copy of the bytes, in a FreeType library of its own. One block holds FreeType's
// stream record and the copy; the stream's close function, which FreeType calls when the face
// is done (or cannot be opened), frees the block.
CairoFont MakeFontFromMemory(const unsigned char* data, std::size_t size)
{
  FT_Library library = nullptr;
  if (size == 0 || FT_Init_FreeType(&library) != 0)
    return {};
  void* pBlock = std::malloc(sizeof(FT_StreamRec) + size);
  if (!pBlock)
  {
    FT_Done_FreeType(library);
    return {};
  }
  auto* pStream = new (pBlock) FT_StreamRec{};
  auto* pBytes = reinterpret_cast<unsigned char*>(pStream + 1);
  std::memcpy(pBytes, data, size);
  pStream->base = pBytes;
  pStream->size = static_cast<unsigned long>(size);
  pStream->close = reinterpret_cast<FT_Stream_CloseFunc>(&::free);

  FT_Open_Args args{};
  args.flags = FT_OPEN_STREAM;
  args.stream = pStream;
  FT_Face face = nullptr;
  if (FT_Open_Face(library, &args, 0, &face) != 0)
  {
    FT_Done_FreeType(library);
    return {};
  }
  const double emPerSize = EmPerTextSize(face);
  // From here on the library goes with the cairo face: finishing it finishes the face and
  // frees the block.
  cairo_font_face_t* pFace = cairo_ft_font_face_create_for_ft_face(face, 0);
  if (cairo_font_face_status(pFace) != CAIRO_STATUS_SUCCESS ||
      cairo_font_face_set_user_data(pFace, &kLibraryKey, library, kDoneFreeType) !=
        CAIRO_STATUS_SUCCESS)
  {
    cairo_font_face_destroy(pFace);
    FT_Done_FreeType(library);
    return {};
  }
  return {Shared(pFace), emPerSize};
}

} // namespace

CairoFont LoadFontFile(const std::string& path)
{
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0)
    return {};
  FT_Face face = nullptr;
  double emPerSize = 0.0;
  if (FT_New_Face(library, path.c_str(), 0, &face) == 0)
  {
    emPerSize = EmPerTextSize(face);
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  if (emPerSize <= 0.0)
    return {};

  // A face made from the file's pattern lets cairo open and own the FreeType face itself.
  FcPattern* pPattern = FcPatternCreate();
  FcPatternAddString(pPattern, FC_FILE, reinterpret_cast<const FcChar8*>(path.c_str()));
  FcPatternAddInteger(pPattern, FC_INDEX, 0);
  cairo_font_face_t* pFace = cairo_ft_font_face_create_for_pattern(pPattern);
  FcPatternDestroy(pPattern);
  if (cairo_font_face_status(pFace) != CAIRO_STATUS_SUCCESS)
  {
    cairo_font_face_destroy(pFace);
    return {};
  }
  return {Shared(pFace), emPerSize};
}

CairoFont LoadEmbeddedFont(const EmbeddedResource& resource)
{
  // Every editor of the module draws with one face per font, so that cairo's kept sizes serve
  // them all and no editor opening adds a copy of the font. The module's reference ends when
  // the module is unloaded.
  static std::map<const EmbeddedResource*, CairoFont> faces;
  auto it = faces.find(&resource);
  if (it == faces.end())
  {
    CairoFont font = MakeFontFromMemory(resource.data, resource.size);
    if (!font.mFace)
      return {};
    it = faces.emplace(&resource, std::move(font)).first;
  }
  return it->second;
}

} // namespace iplug::igraphics
