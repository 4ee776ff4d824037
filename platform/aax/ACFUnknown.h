#pragma once

#include <cstdint>

#include "AAX.h"

// The component model that the AAX host and a plug-in library talk through: every object that
// crosses the library boundary is an IACFUnknown, asked for its interfaces by id and kept
// alive by reference counts.

// An interface id: four 32-bit words.
struct acfIID
{
  uint32_t mWords[4];

  friend constexpr bool operator==(const acfIID& a, const acfIID& b)
  {
    return a.mWords[0] == b.mWords[0] && a.mWords[1] == b.mWords[1] &&
           a.mWords[2] == b.mWords[2] && a.mWords[3] == b.mWords[3];
  }
};

// QueryInterface hands out the object's interface for iid with one reference added, or
// AAX_ERROR_NO_INTERFACE and a null pointer. The last Release frees the object unless its
// owner says otherwise (objects made by a collection belong to it).
class IACFUnknown
{
public:
  static constexpr acfIID kIID = {{0x3C1A5E70, 0x9D2B4F81, 0xA6E03B57, 0x1F8C4D92}};

  virtual AAX_Result QueryInterface(const acfIID& iid, void** ppOut) = 0;
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;

protected:
  ~IACFUnknown() = default;
};

// One reference to interface T of an object, asked for with QueryInterface and given back when
// the holder goes; empty when there is no object or it lacks T.
template <class T>
class ACFInterfacePtr
{
public:
  ACFInterfacePtr() = default;
  explicit ACFInterfacePtr(IACFUnknown* pObject)
  {
    void* pInterface = nullptr;
    if (pObject && pObject->QueryInterface(T::kIID, &pInterface) == AAX_SUCCESS)
      mInterface = static_cast<T*>(pInterface);
  }
  ~ACFInterfacePtr() { Reset(); }
  ACFInterfacePtr(ACFInterfacePtr&& other) noexcept : mInterface(other.mInterface)
  {
    other.mInterface = nullptr;
  }
  ACFInterfacePtr& operator=(ACFInterfacePtr&& other) noexcept
  {
    if (this != &other)
    {
      Reset();
      mInterface = other.mInterface;
      other.mInterface = nullptr;
    }
    return *this;
  }
  ACFInterfacePtr(const ACFInterfacePtr&) = delete;
  ACFInterfacePtr& operator=(const ACFInterfacePtr&) = delete;

  T* Get() const { return mInterface; }
  T* operator->() const { return mInterface; }
  explicit operator bool() const { return mInterface != nullptr; }

  void Reset()
  {
    if (mInterface)
      mInterface->Release();
    mInterface = nullptr;
  }

private:
  T* mInterface = nullptr;
};
