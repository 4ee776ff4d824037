#pragma once

// The plug-in base of the format being built, for the plug-in class's header: each format's
// build target defines its API (VST3_API or AAX_API), and the plug-in class derives from
// iplug::IPlugFormatBase, which is that format's base.

#if defined(VST3_API)
#include "IPlugVST3.h"
namespace iplug
{
using IPlugFormatBase = IPlugVST3;
}
#elif defined(AAX_API)
#include "IPlugAAX.h"
namespace iplug
{
using IPlugFormatBase = IPlugAAX;
}
#else
#error "The build target defines no plug-in format: VST3_API or AAX_API"
#endif
