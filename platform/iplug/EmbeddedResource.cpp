/*
 * Finds an embedded resource by linear search over the generated table, comparing type and name
 * with ASCII-only case folding; the first matching entry is returned.
 */
#include "EmbeddedResource.h"

namespace iplug
{

namespace
{

char AsciiUpper(char c)
{
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameIgnoringCase(const char* a, const char* b)
{
  for (; *a && *b; ++a, ++b)
    if (AsciiUpper(*a) != AsciiUpper(*b))
      return false;
  // Both strings must end together, so a prefix such as "PNG" against "PNGX" does not match.
  return *a == *b;
}

} // namespace

const EmbeddedResource* FindEmbeddedResource(const char* type, const char* name)
{
  if (!type || !name)
    return nullptr;
  for (const EmbeddedResource& resource : EmbeddedResources())
    if (SameIgnoringCase(resource.type, type) && SameIgnoringCase(resource.name, name))
      return &resource;
  return nullptr;
}

} // namespace iplug
