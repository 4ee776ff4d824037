#pragma once

#include <memory>
#include <vector>

#include "ACFUnknown.h"

// The wrappers (V) of the host objects that one description object made through the host,
// kept as long as that object lives; the host objects themselves stay the host's.
template <class V>
class AAX_VWrappers
{
public:
  // Wraps a new host object; nullptr when the host made none or it lacks V's interface.
  V* Add(IACFUnknown* pHostObject)
  {
    auto pWrapper = std::make_unique<V>(pHostObject);
    if (!pWrapper->IsValid())
      return nullptr;
    mWrappers.push_back(std::move(pWrapper));
    return mWrappers.back().get();
  }

  // The wrapper that pInterface points at, when it is one of these; otherwise nullptr.
  template <class Interface>
  V* Find(const Interface* pInterface) const
  {
    for (const std::unique_ptr<V>& pWrapper : mWrappers)
    {
      if (pInterface && pWrapper.get() == pInterface)
        return pWrapper.get();
    }
    return nullptr;
  }

private:
  std::vector<std::unique_ptr<V>> mWrappers;
};
