// The graphics context's resources: the folders it searches, the images it finds at a scale,
// and the fonts it registers.
#include "IGraphics.h"

#include <algorithm>

#include "ResourcePaths.h"

namespace iplug::igraphics
{

namespace
{

// "Knob.png" at scale 2 is "Knob@2x.png"; scale 1 is the plain name.
std::string ScaledResourceName(const std::string& name, int scale)
{
  // A dot before the last slash belongs to a folder, not an extension: "img.v2/Knob" at scale 2
  // becomes "img.v2/Knob@2x". A name without an extension gets the suffix at its end.
  if (scale == 1)
    return name;
  const auto slash = name.find_last_of('/');
  auto dot = name.find_last_of('.');
  if (dot != std::string::npos && slash != std::string::npos && dot < slash)
    dot = std::string::npos;
  const std::string extension = dot == std::string::npos ? "" : name.substr(dot);
  return name.substr(0, dot) + "@" + std::to_string(scale) + "x" + extension;
}

} // namespace

// Paths set explicitly win. Otherwise the bundle folder comes first, then the shared-location
// folders in the order they are returned.
std::vector<std::string> IGraphics::GetResourcePaths() const
{
  if (!mResourcePaths.empty())
    return mResourcePaths;
  std::vector<std::string> folders{mBundleResourcePath};
  for (std::string& shared : GetResourcePathsFromSharedLocation(mSharedResourcesSubPath))
    folders.push_back(std::move(shared));
  return folders;
}

bool IGraphics::SearchImageResource(const char* name, int targetScale, std::string& path,
                                    int& sourceScale) const
{
  if (!name || !*name)
    return false;
  // With embedded resources there are no folders; the lookup goes by the scaled name alone, and
  // that name becomes the path.
  const std::vector<std::string> folders = mEmbeddedResources ? std::vector<std::string>{}
                                                                : GetResourcePaths();
  auto found = [&](int scale) {
    const std::string scaledName = ScaledResourceName(name, scale);
    if (mEmbeddedResources)
    {
      if (!mEmbeddedResources("PNG", scaledName.c_str()))
        return false;
      path = scaledName;
    }
    else if (!LocateResource(scaledName, folders, path))
      return false;
    sourceScale = scale;
    return true;
  };
  // The search order is the target scale, then 3, 2 and 1, skipping the target: target 2 tries 2,
  // 3, 1, and a target of 0 or less becomes 1 and tries 1, 3, 2.
  targetScale = std::max(targetScale, 1);
  if (found(targetScale) || (targetScale != 3 && found(3)))
    return true;
  for (int scale = 2; scale >= 1; --scale)
  {
    if (scale != targetScale && found(scale))
      return true;
  }
  return false;
}

IBitmap IGraphics::LoadBitmap(const char* name, int nFrames, bool framesAreHorizontal,
                              int targetScale)
{
  std::string path;
  int sourceScale = 1;
  std::shared_ptr<APIBitmap> pImage;
  // A target of 0 or less uses the context's image scale. A name that is not found or fails to
  // load yields an empty IBitmap and is recorded.
  if (SearchImageResource(name, targetScale > 0 ? targetScale : GetImageScale(), path, sourceScale))
  {
    // The embedded resource is fetched again by the name the search just found.
    pImage = mEmbeddedResources
               ? APIBitmap::Load(*mEmbeddedResources("PNG", path.c_str()), sourceScale)
               : APIBitmap::Load(path, sourceScale);
  }
  if (!pImage)
  {
    RecordMissing(name);
    return IBitmap();
  }
  return IBitmap(std::move(pImage), nFrames, framesAreHorizontal, name);
}

// Loads the same resource again at the current image scale, keeping its frame count and
// orientation; an invalid bitmap is returned unchanged.
IBitmap IGraphics::GetScaledBitmap(const IBitmap& bitmap)
{
  if (!bitmap.IsValid())
    return bitmap;
  return LoadBitmap(bitmap.GetResourceName().c_str(), bitmap.N(), bitmap.GetFramesAreHorizontal());
}

bool IGraphics::LoadFont(const char* fontID, const char* fileName)
{
  auto find = [this, fileName]() -> CairoFont {
    if (mEmbeddedResources)
    {
      const EmbeddedResource* pResource = mEmbeddedResources("TTF", fileName);
      return pResource ? LoadEmbeddedFont(*pResource) : CairoFont{};
    }
    std::string path;
    return LocateResource(fileName, GetResourcePaths(), path) ? LoadFontFile(path) : CairoFont{};
  };
  // A null or empty ID or a null file name counts as a missing font. A font under an existing ID
  // replaces the earlier one.
  CairoFont font = fontID && *fontID && fileName ? find() : CairoFont{};
  if (!font.mFace)
  {
    RecordMissing(fileName);
    return false;
  }
  mFonts[fontID] = std::move(font);
  return true;
}

void IGraphics::RecordMissing(const char* name)
{
  // Only the first missing resource is kept.
  if (mMissingResource.empty())
    mMissingResource = name && *name ? name : "(no name)";
}

} // namespace iplug::igraphics
