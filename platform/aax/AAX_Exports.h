#pragma once

#include <cstdint>

#include "AAX.h"
#include "AAX_ICollection.h"
#include "ACFUnknown.h"

// The entry points that an AAX plug-in library exports, and the description that the library
// defines for them.
//
// The host loads the library, calls ACFStartup, registers the plug-in (ACFRegisterPlugin with
// an object offering AAX_IACFCollection and, if it likes, AAX_IACFHostServices), creates
// instances and editors through the procedures of the description, asks ACFCanUnloadNow and
// finally calls ACFShutdown. Nothing here throws into the host.

// Describes the library's effects into the collection; defined by the plug-in. Returns
// AAX_SUCCESS or the failed results combined; may throw AAX::Exception::ResultError.
AAX_Result DescribeAAXEffects(AAX_ICollection* pCollection);

#define AAX_EXPORT extern "C" __attribute__((visibility("default")))

AAX_EXPORT AAX_Result ACFStartup(IACFUnknown* pUnkHost);
AAX_EXPORT AAX_Result ACFShutdown(IACFUnknown* pUnkHost);
// Runs DescribeAAXEffects on the host's collection, with the host's services taking its
// failed checks and its log. A failed description is logged ("AAXRegisterPlugin exception
// caught: ...") and its code returned.
AAX_EXPORT AAX_Result ACFRegisterPlugin(IACFUnknown* pUnkHost);
// The library registers no components of its own besides its description: every index is
// answered with AAX_ERROR_NOT_REGISTERED and no object.
AAX_EXPORT AAX_Result ACFRegisterComponent(IACFUnknown* pUnkHost, uint32_t index,
                                           IACFUnknown** ppComponent);
// No class is made through a class factory: AAX_ERROR_NOT_REGISTERED and no object.
AAX_EXPORT AAX_Result ACFGetClassFactory(IACFUnknown* pUnkHost, const acfIID* pClassID,
                                         const acfIID* pIID, void** ppOut);
// AAX_SUCCESS when no instance or editor of the library is alive any more, else AAX_FALSE.
AAX_EXPORT AAX_Result ACFCanUnloadNow(IACFUnknown* pUnkHost);
AAX_EXPORT AAX_Result ACFGetSDKVersion(uint64_t* pVersion);
