#pragma once

// Counts itself among the library's live objects that the host holds (effect instances,
// editors), so that ACFCanUnloadNow can tell whether unloading the library is safe.
class AAX_CModuleObject
{
public:
  AAX_CModuleObject();
  ~AAX_CModuleObject();
  AAX_CModuleObject(const AAX_CModuleObject&) = delete;
  AAX_CModuleObject& operator=(const AAX_CModuleObject&) = delete;

  static int NumAlive();
};
