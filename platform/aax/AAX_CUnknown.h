#pragma once

#include <atomic>

#include "ACFUnknown.h"

// The IACFUnknown part of an object that implements Interface: answers for IACFUnknown and
// Interface, starts with the one reference that its creator hands on, and deletes itself at
// the last Release.
template <class Interface>
class AAX_CUnknown : public Interface
{
public:
  AAX_CUnknown() = default;
  virtual ~AAX_CUnknown() = default;
  AAX_CUnknown(const AAX_CUnknown&) = delete;
  AAX_CUnknown& operator=(const AAX_CUnknown&) = delete;

  AAX_Result QueryInterface(const acfIID& iid, void** ppOut) override
  {
    if (!ppOut)
      return AAX_ERROR_INVALID_ARGUMENT;
    if (iid == IACFUnknown::kIID || iid == Interface::kIID)
    {
      AddRef();
      *ppOut = static_cast<Interface*>(this);
      return AAX_SUCCESS;
    }
    *ppOut = nullptr;
    return AAX_ERROR_NO_INTERFACE;
  }

  uint32_t AddRef() override { return mRefCount.fetch_add(1, std::memory_order_relaxed) + 1; }

  uint32_t Release() override
  {
    const uint32_t left = mRefCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0)
      delete this;
    return left;
  }

private:
  std::atomic<uint32_t> mRefCount{1};
};
