#include "sdk/ModuleEntry.h"

#include <mutex>

namespace {
// Host threads may enter and leave the module.
std::mutex gModuleMutex;
int gModuleCount = 0;
}  // namespace

extern "C" SMTG_EXPORT_SYMBOL bool ModuleEntry(void*) {
  std::lock_guard lock(gModuleMutex);
  if (++gModuleCount > 1) {
    return true;
  }
  if (!InitModule()) {
    // The host rejects the module and will not call ModuleExit for this entry.
    gModuleCount = 0;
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
  return DeinitModule();
}
