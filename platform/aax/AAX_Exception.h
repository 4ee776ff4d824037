#pragma once

#include <exception>

#include "AAX.h"

namespace AAX::Exception
{

// A failed host call, carried out of the code that made it to the entry point that the host
// called, which logs it and returns its code.
class ResultError : public std::exception
{
public:
  explicit ResultError(AAX_Result result);

  AAX_Result Result() const { return mResult; }
  // "AAX_ERROR_NULL_OBJECT (-20004)", or "AAX result -20001" for a code without a name.
  const char* what() const noexcept override { return mText; }

private:
  AAX_Result mResult;
  char mText[64];
};

} // namespace AAX::Exception
