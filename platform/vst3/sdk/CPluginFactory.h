// The module's class factory: holds the factory record and the registered classes, creates
// instances by class id and keeps the host context that a module may need later (its run
// loop).
//
//   gPluginFactory = new CPluginFactory(factoryInfo);          // one reference, for the host
//   gPluginFactory->registerClass(&classInfo, &CreateEffect, nullptr);
//   return gPluginFactory;
#pragma once

#include <vector>

#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/ipluginbase.h"
#include "sdk/FUnknownObject.h"

namespace Steinberg {

class CPluginFactory : public FUnknownObject<IPluginFactory3> {
public:
  // Creates one object with one reference; the factory queries it for the interface the host
  // asked for and then drops that creation reference.
  using CreateFunction = FUnknown* (*)(void* context);

  // Starts with one reference.
  explicit CPluginFactory(const PFactoryInfo& info);
  // Clears gPluginFactory when it points at this factory; releases the host context.
  ~CPluginFactory() override;

  CPluginFactory(const CPluginFactory&) = delete;
  CPluginFactory& operator=(const CPluginFactory&) = delete;

  // Registers a class before the factory is handed out. False for a null record or function,
  // or a class id that is already registered. `context` is passed to createFunc unchanged.
  bool registerClass(const PClassInfo2* info, CreateFunction createFunc, void* context = nullptr);
  bool isClassRegistered(const TUID cid) const;

  // The Linux run loop that the context of the last setHostContext offers, or null. Borrowed:
  // valid until the next setHostContext or the factory's destruction.
  Linux::IRunLoop* GetHostRunLoop() const { return mHostRunLoop; }

  // IPluginFactory
  tresult getFactoryInfo(PFactoryInfo* info) override;
  int32 countClasses() override;
  tresult getClassInfo(int32 index, PClassInfo* info) override;
  tresult createInstance(FIDString cid, FIDString iid, void** obj) override;

  // IPluginFactory2
  tresult getClassInfo2(int32 index, PClassInfo2* info) override;

  // IPluginFactory3
  tresult getClassInfoUnicode(int32 index, PClassInfoW* info) override;
  tresult setHostContext(FUnknown* context) override;

protected:
  // IPluginFactory and IPluginFactory2 answer with the IPluginFactory3 part too.
  void* InterfaceFor(const TUID iid) override;

private:
  struct ClassEntry {
    PClassInfo2 info;
    CreateFunction create;
    void* context;
  };

  const ClassEntry* FindClass(const char* cid) const;
  const ClassEntry* ClassAt(int32 index) const;

  PFactoryInfo mFactoryInfo;
  // Filled by registerClass before the factory reaches the host, read-only afterwards.
  std::vector<ClassEntry> mClasses;
  // Both set and read on the host's main thread; each holds one reference.
  FUnknown* mHostContext = nullptr;
  Linux::IRunLoop* mHostRunLoop = nullptr;
};

// The module's one factory: null until the entry creates it, null again once the host has
// released it for the last time.
extern CPluginFactory* gPluginFactory;

}  // namespace Steinberg
