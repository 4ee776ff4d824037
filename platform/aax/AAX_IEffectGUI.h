#pragma once

#include "AAX.h"
#include "ACFUnknown.h"

// An effect's editor as the host holds it, from the procedure registered under
// AAX_eProcPtrID_CreateEffectGUI. The host owns the reference that creation gives it.
class AAX_IEffectGUI : public IACFUnknown
{
public:
  static constexpr acfIID kIID = {{0x2A9D5C61, 0xF84E4D07, 0x96B03E1C, 0xD7425A98}};

protected:
  ~AAX_IEffectGUI() = default;
};

// The procedure registered under AAX_eProcPtrID_CreateEffectGUI: a new editor object, or
// nullptr when none could be made.
using AAX_CreateEffectGUIProc = AAX_IEffectGUI* (*)();
