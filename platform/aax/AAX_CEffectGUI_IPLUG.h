#pragma once

#include "AAX_CModuleObject.h"
#include "AAX_CUnknown.h"
#include "AAX_IEffectGUI.h"

namespace iplug
{

// The framework's AAX editor object, which the host creates through the procedure registered
// under AAX_eProcPtrID_CreateEffectGUI. It draws nothing yet.
class AAX_CEffectGUI_IPLUG : public AAX_CUnknown<AAX_IEffectGUI>
{
private:
  AAX_CModuleObject mModuleObject;
};

} // namespace iplug
