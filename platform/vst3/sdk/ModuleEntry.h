// Linux module entry and exit. Hosts call them in pairs, possibly nested: the first entry runs
// the module's InitModule, the exit that brings the count back to 0 runs DeinitModule.
#pragma once

#include "pluginterfaces/funknown.h"

// Defined by the plug-in.
bool InitModule();
bool DeinitModule();

extern "C" {
// Called right after dlopen with its handle, before GetPluginFactory. The first call (count
// 0 -> 1) returns InitModule's result; later calls only count.
SMTG_EXPORT_SYMBOL bool ModuleEntry(void* sharedLibraryHandle);
// Called before dlclose. At count 0 DeinitModule's result is returned;
// an exit without a matching entry returns false and changes nothing.
SMTG_EXPORT_SYMBOL bool ModuleExit();
}
