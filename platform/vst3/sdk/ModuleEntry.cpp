#include "sdk/ModuleEntry.h"

#include <mutex>

namespace {
// Host threads may enter and leave the module; the count and handle change together.
std::mutex gModuleMutex;
int gModuleCount = 0;
void* gSharedLibraryHandle = nullptr;
}  // namespace

extern "C" SMTG_EXPORT_SYMBOL bool ModuleEntry(void* sharedLibraryHandle) {
  std::lock_guard lock(gModuleMutex);
  if (++gModuleCount > 1) {
    return true;
  }
  gSharedLibraryHandle = sharedLibraryHandle;
  if (!InitModule()) {
    // The host rejects the module and will not call ModuleExit for this entry.
    gModuleCount = 0;
    gSharedLibraryHandle = nullptr;
    return false;
  }
  return true;
}

extern "C" SMTG_EXPORT_SYMBOL bool ModuleExit() {
  std::lock_guard lock(gModuleMutex);
  if (gModuleCount == 0) {
    return false;
  }
  if (--gModuleCount > 0) {
    return true;
  }
  gSharedLibraryHandle = nullptr;
  return DeinitModule();
}

namespace Steinberg {
void* GetSharedLibraryHandle() {
  std::lock_guard lock(gModuleMutex);
  return gSharedLibraryHandle;
}
}  // namespace Steinberg
