// The one routine that creates plug-in objects, in either format's module.

#include "IPlug_include_in_plug_src.h"
#include "Veltoran.h"
#include "WDL_Mutex.h"

namespace iplug
{

// Every instance of the module is built here, one at a time.
IPlugAPIBase* MakePlug(const InstanceInfo& info)
{
  static WDL_Mutex sCreationLock;
  WDL_MutexLock lock(&sCreationLock);
  return new Veltoran(info);
}

} // namespace iplug
