#pragma once

#include "Cairo.h"
#include "FontFace.h"
#include "ImageTable.h"

namespace resgen
{

// Draws every frame of the image at scale 1 or 2, frames stacked at the pitch that the image
// height over the frame count gives; each frame is clipped to its own rows.
SurfacePtr RenderImage(const ImageSpec& image, int scale, const FontFace& font);

} // namespace resgen
