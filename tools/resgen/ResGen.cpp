// Draws every image of the editor at single and double resolution ("Name.png",
// "Name@2x.png") into a folder.
//
//   veltoran_resgen OUT_DIR FONT.ttf

#include <cstdio>
#include <exception>
#include <string>

#include "ImageTable.h"
#include "RenderImage.h"

int main(int argc, char** argv)
{
  if (argc != 3)
  {
    std::fprintf(stderr, "usage: veltoran_resgen OUT_DIR FONT.ttf\n");
    return 2;
  }
  try
  {
    const std::string outDir = argv[1];
    const resgen::FontFace font(argv[2]);
    for (const resgen::ImageSpec& image : resgen::Images())
      for (int scale : {1, 2})
        resgen::WritePng(resgen::RenderImage(image, scale, font).get(),
                         outDir + "/" + resgen::ScaledFileName(image.file, scale));
  }
  catch (const std::exception& error)
  {
    std::fprintf(stderr, "veltoran_resgen: %s\n", error.what());
    return 1;
  }
  return 0;
}
