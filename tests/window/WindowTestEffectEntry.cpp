// The test effect's module entry: one class, "WindowTest".
#include "WindowTestEffect.h"
#include "pluginterfaces/ivstaudioprocessor.h"
#include "sdk/CPluginFactory.h"
#include "sdk/FUID.h"
#include "sdk/ModuleEntry.h"

using namespace Steinberg;

// The module has nothing to set up or tear down, so both calls succeed.
bool InitModule() { return true; }

bool DeinitModule() { return true; }

namespace
{

FUnknown* CreateEffect(void*)
{
  // The cast picks the IAudioProcessor base, whose FUnknown the factory hands out.
  return static_cast<Vst::IAudioProcessor*>(new WindowTestEffect());
}

} // namespace

extern "C" SMTG_EXPORT_SYMBOL IPluginFactory* GetPluginFactory()
{
  // Later calls return the same factory, with one more reference for the caller.
  if (gPluginFactory)
  {
    gPluginFactory->addRef();
    return gPluginFactory;
  }
  static const PFactoryInfo factoryInfo("Maker", "https://maker.invalid", "test@maker.invalid",
                                        PFactoryInfo::kUnicode);
  gPluginFactory = new CPluginFactory(factoryInfo);
  static const FUID classId(0x57544558, 0x31D44F1A, 0x57716E6F, 0x57546566);
  // kManyInstances lets a host create any number of instances of the one class.
  static const PClassInfo2 classInfo(classId.toTUID(), PClassInfo::kManyInstances,
                                     Vst::kVstAudioEffectClass, "WindowTest", 0, "Fx", nullptr,
                                     "1.0.0", "VST 3.7.2");
  // One class, made by CreateEffect.
  gPluginFactory->registerClass(&classInfo, CreateEffect, nullptr);
  return gPluginFactory;
}
