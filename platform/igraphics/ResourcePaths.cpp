/*
 * Builds the folders where resource files are looked for and finds a named file in them. One
 * folder comes from this module's own file path, the others from the shared data locations, and
 * LocateResource returns the first folder, in the order given, that holds a regular file by that
 * name.
 */
#include "ResourcePaths.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace iplug
{

namespace fs = std::filesystem;

std::string GetResourcePathFromBundle()
{
  Dl_info info{};
  // The address of this function identifies the module that contains it; without a module file
  // name there is no bundle path.
  if (!dladdr(reinterpret_cast<void*>(&GetResourcePathFromBundle), &info) || !info.dli_fname ||
      !*info.dli_fname)
    return {};
  std::error_code error;
  const fs::path module = fs::absolute(info.dli_fname, error);
  if (error)
    return {};
  // Two levels up from the module file, then Resources: /b/Contents/arch/m.so gives
  // /b/Contents/Resources.
  return (module.parent_path().parent_path() / "Resources").string();
}

std::vector<std::string> GetResourcePathsFromSharedLocation(const std::string& subPath)
{
  if (subPath.empty())
    return {};
  std::vector<std::string> folders;
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (dataHome && *dataHome)
    folders.push_back((fs::path(dataHome) / subPath).string());
  else if (home && *home)
    folders.push_back((fs::path(home) / ".local/share" / subPath).string());
  folders.push_back((fs::path("/usr/local/share") / subPath).string());
  folders.push_back((fs::path("/usr/share") / subPath).string());
  return folders;
}

bool LocateResource(const std::string& name, const std::vector<std::string>& folders,
                    std::string& path)
{
  if (name.empty())
    return false;
  std::error_code error;
  if (fs::path(name).is_absolute())
  {
    if (!fs::is_regular_file(name, error))
      return false;
    path = name;
    return true;
  }
  for (const std::string& folder : folders)
  {
    if (folder.empty())
      continue;
    const fs::path candidate = fs::path(folder) / name;
    // A failed check reports through error instead of throwing, so an unreadable folder is skipped
    // and the search goes on.
    if (fs::is_regular_file(candidate, error))
    {
      path = candidate.string();
      return true;
    }
  }
  return false;
}

} // namespace iplug
