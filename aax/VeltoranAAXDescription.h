#pragma once

#include "AAX.h"
#include "AAX_ICollection.h"
#include "AAX_IEffectDescriptor.h"
#include "IPlugAAXDescribe.h"
#include "IPlugProcessor.h"

// The AAX library's description of Veltoran: DescribeAAXEffects (declared with the library's
// entry points in "AAX_Exports.h") and the steps it is made of.

// Adds each line of names (up to the first empty one) to the effect as a plug-in name and to
// the collection as a package name. Returns the plug-in names' results combined with a bitwise
// OR; the package names' results are not counted.
AAX_Result AddAAXPlugInNames(AAX_IEffectDescriptor& effect, AAX_ICollection& collection,
                             const char* names);

// Fills a record that has its defaults for channel configuration configIdx.
void FillAAXSetupInfo(int configIdx, const iplug::IOConfig& config, AAX_CTypeID nativeID,
                      AAX_CTypeID audioSuiteID, iplug::AAXSetupInfo& setupInfo);
