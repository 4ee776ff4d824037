#pragma once

#include <set>
#include <string>

// The names of the symbols that a shared library exports (nm -D --defined-only); an empty set
// when nm cannot read it.
std::set<std::string> ExportedSymbols(const std::string& libraryPath);
