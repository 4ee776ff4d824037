/*
 * mkdtemp makes a unique folder in the temporary directory; if it fails Path stays empty and
 * nothing is removed.
 */
#include "TempFolder.h"

#include <cstdlib>
#include <filesystem>

TempFolder::TempFolder()
{
  std::string pattern = (std::filesystem::temp_directory_path() / "veltoran-test-XXXXXX").string();
  if (mkdtemp(pattern.data()))
    mPath = pattern;
}

TempFolder::~TempFolder()
{
  std::error_code error;
  if (!mPath.empty())
    std::filesystem::remove_all(mPath, error);
}
