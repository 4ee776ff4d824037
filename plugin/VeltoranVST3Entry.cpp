// The VST3 module's face to a host: module hooks and the exported factory entry.

#include <mutex>

#include "IPlug_include_in_plug_src.h"
#include "Veltoran.h"
#include "VeltoranConfig.h"
#include "pluginterfaces/ivstaudioprocessor.h"
#include "sdk/CPluginFactory.h"
#include "sdk/FUID.h"
#include "sdk/ModuleEntry.h"

using namespace Steinberg;

bool InitModule()
{
  return true;
}

bool DeinitModule()
{
  return true;
}

namespace
{

// An exception must not cross into the host: a failed construction is a failed creation.
FUnknown* createInstance(void*)
{
  try
  {
    auto* plug = static_cast<Veltoran*>(iplug::MakePlug(iplug::InstanceInfo{}));
    return static_cast<Vst::IAudioProcessor*>(plug);
  }
  catch (...)
  {
    return nullptr;
  }
}

} // namespace

// Hosts may ask from several threads at once while no factory exists; the lock makes sure
// that only one factory is made and the class is registered on it once.
extern "C" SMTG_EXPORT_SYMBOL IPluginFactory* GetPluginFactory()
{
  namespace cfg = veltoran::config;
  static std::mutex sFactoryLock;
  std::lock_guard<std::mutex> lock(sFactoryLock);

  if (gPluginFactory)
  {
    gPluginFactory->addRef();
    return gPluginFactory;
  }

  static const PFactoryInfo factoryInfo(cfg::kMfrName, cfg::kVST3Url, cfg::kVST3Email,
                                        PFactoryInfo::kUnicode);
  gPluginFactory = new CPluginFactory(factoryInfo);

  const FUID classId(cfg::kVST3ClassIdWord1, cfg::kVST3ClassIdWord2,
                     static_cast<uint32>(cfg::kMfrID), static_cast<uint32>(cfg::kUniqueID));
  static const PClassInfo2 classInfo(classId.toTUID(), PClassInfo::kManyInstances, Vst::kVstAudioEffectClass,
                                     cfg::kPluginName, cfg::kVST3ClassFlags, cfg::kVST3SubCategories,
                                     nullptr, cfg::kVersionStr, cfg::kVST3SdkVersion);
  gPluginFactory->registerClass(&classInfo, createInstance, nullptr);
  return gPluginFactory;
}
