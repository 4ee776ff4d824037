// Pictures of the editor as the window tests and the Ardour GUI test compare them: pixels
// 0xRRGGBB, row by row, as the server shows a window.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "X11ParentWindow.h"

// The picture in a PNG file over black (cairo's premultiplied pixels); empty when the file
// cannot be read.
vst3host::X11Image ReadPng(const std::string& path);

// The pixels that differ by more than a tolerance in a channel: how many and the first.
struct PixelDifferences
{
  size_t count = 0;
  size_t first = 0;
};

// Nothing when the sizes differ.
std::optional<PixelDifferences> ComparePictures(const vst3host::X11Image& a,
                                                const vst3host::X11Image& b, int tolerance);
