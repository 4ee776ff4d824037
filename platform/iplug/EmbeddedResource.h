#pragma once

#include <cstddef>
#include <span>

namespace iplug
{

// A file that the build embedded in the module under a type and a name, as a Windows module
// carries its resources; the AAX build finds its images and its font this way.
struct EmbeddedResource
{
  const char* type;  // "PNG", "TTF"
  const char* name;  // "KNOB@2X.PNG"
  const unsigned char* data;
  std::size_t size;
};

// Every resource embedded in this module. The build generates the table (see
// veltoran_aax_resources in resources/CMakeLists.txt).
std::span<const EmbeddedResource> EmbeddedResources();

// The resource of this type and name, both compared without regard to the case of ASCII
// letters as Windows compares resource names; nullptr when there is none or an argument is
// null.
const EmbeddedResource* FindEmbeddedResource(const char* type, const char* name);

// A module's FindEmbeddedResource, handed to code that is built once for modules with and
// without embedded resources (the editor's graphics context).
using EmbeddedResourceLookup = const EmbeddedResource* (*)(const char* type, const char* name);

} // namespace iplug
