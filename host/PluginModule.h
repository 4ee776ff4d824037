// Loads a VST3 bundle the way hosts do: NAME.vst3/Contents/<machine>-linux/NAME.so through
// dlopen, ModuleEntry, GetPluginFactory. Unloading releases the factory, calls ModuleExit and
// closes the library.
#pragma once

#include <string>
#include <vector>

#include "pluginterfaces/ipluginbase.h"
#include "sdk/FUID.h"

namespace vst3host {

// One class of the factory, with the texts as UTF-8.
struct ClassDescription {
  Steinberg::FUID cid;
  Steinberg::int32 cardinality = 0;
  std::string category;
  std::string name;
  Steinberg::uint32 classFlags = 0;
  std::string subCategories;
  std::string vendor;  // the factory's vendor when the class names none
  std::string version;
  std::string sdkVersion;
};

class PluginModule {
public:
  // Throws HostError with a one-line reason when the bundle cannot be loaded.
  explicit PluginModule(const std::string& bundlePath);
  ~PluginModule();

  PluginModule(const PluginModule&) = delete;
  PluginModule& operator=(const PluginModule&) = delete;

  // The binary that hosts load for a bundle path (whether or not it exists).
  static std::string GetBinaryPathOf(const std::string& bundlePath);

  const std::string& GetBundlePath() const { return mBundlePath; }
  const std::string& GetBinaryPath() const { return mBinaryPath; }
  void* GetHandle() const { return mHandle; }

  // Borrowed; valid until Unload. The two newer factory versions may be null.
  Steinberg::IPluginFactory* GetFactory() const { return mFactory; }
  Steinberg::IPluginFactory2* GetFactory2() const { return mFactory2; }
  Steinberg::IPluginFactory3* GetFactory3() const { return mFactory3; }

  const Steinberg::PFactoryInfo& GetFactoryInfo() const { return mFactoryInfo; }
  // Read through the newest factory version offered, as hosts do.
  const std::vector<ClassDescription>& GetClasses() const { return mClasses; }
  // The first class of category "Audio Module Class"; throws HostError when there is none.
  const ClassDescription& FindAudioEffect() const;

  // IPluginFactory3::setHostContext; false when the factory is older or refuses it. The
  // factory may hold the context until it is destroyed: the context must outlive the module.
  bool SetHostContext(Steinberg::FUnknown* context);

  struct UnloadResult {
    Steinberg::uint32 factoryCount;  // the count the factory's last release returned
    bool exitResult;                 // what ModuleExit returned
  };
  // Releases the factory, calls ModuleExit and closes the library; the destructor does it
  // when it has not been done.
  UnloadResult Unload();

private:
  void ReadClasses();

  std::string mBundlePath;
  std::string mBinaryPath;
  void* mHandle = nullptr;
  Steinberg::ModuleExitProc mModuleExit = nullptr;
  Steinberg::IPluginFactory* mFactory = nullptr;
  Steinberg::IPluginFactory2* mFactory2 = nullptr;
  Steinberg::IPluginFactory3* mFactory3 = nullptr;
  Steinberg::PFactoryInfo mFactoryInfo;
  std::vector<ClassDescription> mClasses;
};

}  // namespace vst3host
