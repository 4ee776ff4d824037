// Comparing a picture of the editor with its reference: pictures are PNG files read as 8-bit
// RGBA, compared pixel by pixel with a small tolerance that absorbs rounding in antialiased
// edges but not a moved, missing or recoloured part of the picture.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace editortest
{

struct PictureDifference
{
  std::size_t pixels = 0;
  // Pixels whose channels differ by more than the tolerance.
  std::size_t count = 0;
  // The largest difference of one channel over the whole picture.
  int largest = 0;
};

// Both PNG files read; nothing when either cannot be read or the sizes differ.
std::optional<PictureDifference> ComparePictures(const std::string& actualPath,
                                                 const std::string& referencePath,
                                                 int tolerance);

// A picture of where they differ: the reference faded to grey, the differing pixels red.
// False when either file cannot be read, the sizes differ or the file cannot be written.
bool WriteDifferencePicture(const std::string& actualPath, const std::string& referencePath,
                            int tolerance, const std::string& outPath);

} // namespace editortest
