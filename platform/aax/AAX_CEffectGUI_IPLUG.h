#pragma once

#include "AAX_CModuleObject.h"
#include "AAX_CUnknown.h"
#include "AAX_IEffectGUI.h"
#include "AAX_IEffectParameters.h"

namespace iplug
{

class IPlugAAX;

// The framework's AAX editor object, which the host creates through the procedure registered
// under AAX_eProcPtrID_CreateEffectGUI. It shows the editor of the instance it is bound to
// through the instance's editor delegate (OpenWindow, CloseWindow), which makes the graphics
// context and lays it out; the context finds the images and the font among the library's
// embedded resources. Nothing here throws into the host.
//
// Threads: the host's user-interface thread only.
class AAX_CEffectGUI_IPLUG : public AAX_CUnknown<AAX_IEffectGUI>
{
public:
  AAX_CEffectGUI_IPLUG() = default;
  ~AAX_CEffectGUI_IPLUG() override;

  AAX_Result Initialize(IACFUnknown* pEffectParameters) override;
  AAX_Result Uninitialize() override;
  AAX_Result CreateViewContents(void* pParentWindow) override;
  AAX_Result DeleteViewContents() override;
  AAX_Result GetViewSize(float* pWidth, float* pHeight) const override;
  AAX_Result TimerWakeup() override;

private:
  // The instance between Initialize and Uninitialize: the host's reference that this object
  // holds, and the plug-in behind it.
  ACFInterfacePtr<AAX_IEffectParameters> mEffect;
  IPlugAAX* mPlug = nullptr;
  // Whether the instance's open editor is this object's view.
  bool mViewOpen = false;
  AAX_CModuleObject mModuleObject;
};

} // namespace iplug
