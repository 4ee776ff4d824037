#pragma once

#include "IPlugAPIBase.h"
#include "InstanceInfo.h"

namespace iplug
{

// Creates one plug-in object; defined by the plug-in, called by every format's entry code.
// The caller owns the object. The pointer is the object's IPlugAPIBase part; a format wrapper
// converts it to its own class with static_cast.
IPlugAPIBase* MakePlug(const InstanceInfo& info);

} // namespace iplug
