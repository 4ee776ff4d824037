#pragma once

#include "AAX.h"

// Takes the results of host calls that must succeed: a failing result is logged through the
// host's services ("AAX_CheckedResult - throwing ...") and thrown as an
// AAX::Exception::ResultError.
//
//   AAX_CheckedResult err;
//   err = component.AddAudioIn(kFieldAudioIn);   // throws when the host refuses
class AAX_CheckedResult
{
public:
  AAX_CheckedResult& operator=(AAX_Result result);
};
