/*
 * Runs nm on the library through a pipe and keeps each output line's first field, the symbol name;
 * a pipe that fails to open or a nonzero nm exit gives an empty set.
 */
#include "ExportedSymbols.h"

#include <cstdio>

std::set<std::string> ExportedSymbols(const std::string& libraryPath)
{
  const std::string command = "nm -D --defined-only --format=posix '" + libraryPath + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe)
    return {};
  std::set<std::string> names;
  char line[1024];
  while (std::fgets(line, sizeof(line), pipe))
  {
    const std::string text(line);
    names.insert(text.substr(0, text.find(' ')));
  }
  return pclose(pipe) == 0 ? names : std::set<std::string>{};
}
