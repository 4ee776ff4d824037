#pragma once

#include "AAX.h"
#include "ACFUnknown.h"

// An effect's editor as the host holds it, from the procedure registered under
// AAX_eProcPtrID_CreateEffectGUI. The host owns the reference that creation gives it.
//
// Calling order, all on the host's user-interface thread: Initialize with the effect instance
// that the editor shows; then, as often as the user opens and closes the editor,
// CreateViewContents, TimerWakeup at the host's pace while the view is open, and
// DeleteViewContents; Uninitialize before the last Release.
class AAX_IEffectGUI : public IACFUnknown
{
public:
  static constexpr acfIID kIID = {{0x2A9D5C61, 0xF84E4D07, 0x96B03E1C, 0xD7425A98}};

  // Binds the editor to its effect instance: an object offering AAX_IEffectParameters, made by
  // the same library's parameters procedure. The editor holds a reference to the instance
  // until Uninitialize. AAX_ERROR_NULL_OBJECT when the object offers no effect instance,
  // AAX_ERROR_INVALID_ARGUMENT when the instance is not one of this library's or the editor is
  // bound already.
  virtual AAX_Result Initialize(IACFUnknown* pEffectParameters) = 0;
  // Deletes the view, if one is open, and gives the instance back.
  virtual AAX_Result Uninitialize() = 0;
  // Opens the editor's view in the host's native window pParentWindow (on Linux an X11 window
  // id); nullptr opens it without a window, drawn offscreen, which is all that an AAX host on
  // Linux could ask for, since none gives a window. A view already open is opened anew.
  // AAX_ERROR_NULL_OBJECT before Initialize or when the editor or its window could not be
  // opened (the plug-in then names the cause on the standard error stream);
  // AAX_ERROR_INVALID_ARGUMENT while another editor object shows the same instance.
  virtual AAX_Result CreateViewContents(void* pParentWindow) = 0;
  // Closes the view; nothing when none is open.
  virtual AAX_Result DeleteViewContents() = 0;
  // The open view's size in window units: the editor's layout units times its draw scale.
  // AAX_ERROR_NULL_OBJECT while no view is open, AAX_ERROR_INVALID_ARGUMENT for a null pointer.
  virtual AAX_Result GetViewSize(float* pWidth, float* pHeight) const = 0;
  // The host's periodic call: an open view handles its window's waiting events and draws what
  // changed since the last call.
  virtual AAX_Result TimerWakeup() = 0;

protected:
  ~AAX_IEffectGUI() = default;
};

// The procedure registered under AAX_eProcPtrID_CreateEffectGUI: a new editor object, or
// nullptr when none could be made.
using AAX_CreateEffectGUIProc = AAX_IEffectGUI* (*)();
