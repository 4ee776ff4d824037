/*
 * Binds an editor object to one plug-in instance, then opens, sizes, refreshes and closes that
 * instance's window for the host. Initialize must come first; it holds a reference to the
 * instance. CreateViewContents opens the window and records in mViewOpen whether the open editor
 * is this object's. DeleteViewContents, Uninitialize and the destructor close it again. Exceptions
 * from the editor are turned into result codes.
 */
#include "AAX_CEffectGUI_IPLUG.h"

#include "IGraphics.h"
#include "IPlugAAX.h"

namespace iplug
{

AAX_CEffectGUI_IPLUG::~AAX_CEffectGUI_IPLUG() { Uninitialize(); }

AAX_Result AAX_CEffectGUI_IPLUG::Initialize(IACFUnknown* pEffectParameters)
{
  // A second Initialize without Uninitialize is refused, and the first binding stays.
  if (mEffect)
    return AAX_ERROR_INVALID_ARGUMENT;
  ACFInterfacePtr<AAX_IEffectParameters> effect(pEffectParameters);
  if (!effect)
    return AAX_ERROR_NULL_OBJECT;
  // Only instances built on IPlugAAX can be shown; any other effect object is refused.
  auto* pPlug = dynamic_cast<IPlugAAX*>(effect.Get());
  if (!pPlug)
    return AAX_ERROR_INVALID_ARGUMENT;
  mEffect = std::move(effect);
  mPlug = pPlug;
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI_IPLUG::Uninitialize()
{
  DeleteViewContents();
  mPlug = nullptr;
  mEffect.Reset();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI_IPLUG::CreateViewContents(void* pParentWindow)
{
  if (!mPlug)
    return AAX_ERROR_NULL_OBJECT;
  // An instance whose editor is already open, but not through this object, is refused.
  if (mPlug->GetUI() && !mViewOpen)
    return AAX_ERROR_INVALID_ARGUMENT;
  try
  {
    // A window that could not be made in the host's window leaves no view either.
    if (!mPlug->OpenWindow(pParentWindow) && pParentWindow)
      mPlug->CloseWindow();
  }
  catch (...)
  {
    mPlug->CloseWindow();
    mViewOpen = false;
    return AAX_ERROR_UNKNOWN_EXCEPTION;
  }
  // Success is judged by whether the instance now has a UI, not by what OpenWindow returned.
  mViewOpen = mPlug->GetUI() != nullptr;
  return mViewOpen ? AAX_SUCCESS : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_CEffectGUI_IPLUG::DeleteViewContents()
{
  if (mViewOpen)
    mPlug->CloseWindow();
  mViewOpen = false;
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI_IPLUG::GetViewSize(float* pWidth, float* pHeight) const
{
  if (!pWidth || !pHeight)
    return AAX_ERROR_INVALID_ARGUMENT;
  if (!mViewOpen)
    return AAX_ERROR_NULL_OBJECT;
  // The reported size is the layout size times the draw scale: 300 wide at scale 2 gives 600.
  const igraphics::IGraphics& g = *mPlug->GetUI();
  *pWidth = static_cast<float>(g.Width()) * g.GetDrawScale();
  *pHeight = static_cast<float>(g.Height()) * g.GetDrawScale();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI_IPLUG::TimerWakeup()
{
  if (!mViewOpen)
    return AAX_SUCCESS;
  try
  {
    // On each timer tick, pushes rendered changes, handles pending backend events, then redraws
    // only dirty regions.
    mPlug->ShowRenderedChanges();
    igraphics::IGraphics& g = *mPlug->GetUI();
    g.GetBackend()->ProcessEvents();
    g.DrawDirty();
  }
  catch (...)
  {
    return AAX_ERROR_UNKNOWN_EXCEPTION;
  }
  return AAX_SUCCESS;
}

} // namespace iplug
