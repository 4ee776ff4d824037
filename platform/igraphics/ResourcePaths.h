#pragma once

#include <string>
#include <vector>

// Where the editor's images and font are looked for on Linux, in this order:
//   1. the Resources folder of the bundle that holds this module:
//      <bundle>/Contents/x86_64-linux/Veltoran.so  ->  <bundle>/Contents/Resources
//   2. the shared data locations under the product's sub-path:
//      $XDG_DATA_HOME (or ~/.local/share when it is unset), /usr/local/share, /usr/share.

namespace iplug
{

// <Contents>/Resources for the module that contains this code, found from the module's own
// path; empty when the module's path cannot be learnt.
std::string GetResourcePathFromBundle();

// The shared data folders, each joined with subPath; none for an empty subPath.
std::vector<std::string> GetResourcePathsFromSharedLocation(const std::string& subPath);

// The first of folders that holds a regular file called name; its path goes to path. An
// absolute name is taken as it stands.
bool LocateResource(const std::string& name, const std::vector<std::string>& folders,
                    std::string& path);

} // namespace iplug
