/*
 * Loads a VST3 bundle's shared library, takes its plug-in factory and records a description of
 * every class it offers. The constructor derives the binary path, checks the bundle and binary
 * exist, opens the library, resolves its three entry points, calls ModuleEntry, fetches the
 * factory and queries its newer versions, then reads the classes. Any failure along the way throws
 * HostError after Unload gives back whatever was already acquired. Unload undoes the steps in
 * reverse and is also run by the destructor.
 */
#include "PluginModule.h"

#include <dlfcn.h>
#include <sys/utsname.h>

#include <cstring>
#include <filesystem>

#include "HostError.h"
#include "pluginterfaces/ivstaudioprocessor.h"
#include "sdk/StringConvert.h"

using namespace Steinberg;

namespace vst3host {

namespace {

std::string MachineName() {
  utsname names{};
  if (uname(&names) != 0) {
    // When uname fails, this fixed machine name is used for the architecture folder.
    return "x86_64";
  }
  return names.machine;
}

template <size_t N>
std::string FieldText(const char8 (&field)[N]) {
  // strnlen stops at the first NUL or at N, so a field filling its whole array without a
  // terminator still yields at most N characters.
  return {field, strnlen(field, N)};
}

template <size_t N>
std::string FieldText(const char16 (&field)[N]) {
  return ConvertUtf16ToUtf8(field, N);
}

// The fields that every version of the class record has.
template <class Info>
void DescribeBasics(const Info& info, ClassDescription& description) {
  description.cid = FUID(info.cid);
  description.cardinality = info.cardinality;
  description.category = FieldText(info.category);
  description.name = FieldText(info.name);
}

// The basics and the fields that the second and third versions add, in UTF-8 either way.
template <class Info>
void DescribeExtended(const Info& info, ClassDescription& description) {
  DescribeBasics(info, description);
  description.classFlags = info.classFlags;
  description.subCategories = FieldText(info.subCategories);
  description.vendor = FieldText(info.vendor);
  description.version = FieldText(info.version);
  description.sdkVersion = FieldText(info.sdkVersion);
}

void* Symbol(void* handle, const char* name, const std::string& binaryPath) {
  void* symbol = dlsym(handle, name);
  if (symbol == nullptr) {
    throw HostError(binaryPath + " does not export " + name);
  }
  return symbol;
}

template <class Interface>
Interface* Query(FUnknown* object) {
  void* result = nullptr;
  if (object->queryInterface(Interface::iid, &result) != kResultOk) {
    return nullptr;
  }
  return static_cast<Interface*>(result);
}

}  // namespace

std::string PluginModule::GetBinaryPathOf(const std::string& bundlePath) {
  std::filesystem::path bundle(bundlePath);
  // A path with a trailing separator, such as "Foo.vst3/", has an empty filename, so its parent
  // "Foo.vst3" is used; with machine "aarch64" this gives
  // "Foo.vst3/Contents/aarch64-linux/Foo.so".
  if (!bundle.has_filename()) {
    bundle = bundle.parent_path();
  }
  const std::string stem = bundle.stem().string();
  return (bundle / "Contents" / (MachineName() + "-linux") / (stem + ".so")).string();
}

PluginModule::PluginModule(const std::string& bundlePath)
    : mBundlePath(bundlePath), mBinaryPath(GetBinaryPathOf(bundlePath)) {
  // The error_code overloads do not throw on filesystem errors; they report false, which leads to
  // the HostError below.
  std::error_code error;
  if (!std::filesystem::is_directory(bundlePath, error)) {
    throw HostError("no VST3 bundle at " + bundlePath);
  }
  if (!std::filesystem::is_regular_file(mBinaryPath, error)) {
    throw HostError("the bundle has no binary at " + mBinaryPath);
  }
  mHandle = dlopen(mBinaryPath.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (mHandle == nullptr) {
    const char* reason = dlerror();
    throw HostError("cannot load " + mBinaryPath + ": " + (reason ? reason : "unknown error"));
  }
  try {
    // All three exports are resolved before ModuleEntry runs, so a missing export leaves the
    // module's entry uncalled.
    auto moduleEntry = reinterpret_cast<ModuleEntryProc>(Symbol(mHandle, "ModuleEntry", mBinaryPath));
    auto moduleExit = reinterpret_cast<ModuleExitProc>(Symbol(mHandle, "ModuleExit", mBinaryPath));
    auto getFactory =
        reinterpret_cast<GetFactoryProc>(Symbol(mHandle, "GetPluginFactory", mBinaryPath));
    if (!moduleEntry(mHandle)) {
      throw HostError("ModuleEntry of " + mBinaryPath + " failed");
    }
    // Stored only after ModuleEntry succeeded, so Unload calls ModuleExit only for a module that
    // was entered.
    mModuleExit = moduleExit;
    mFactory = getFactory();
    if (mFactory == nullptr) {
      throw HostError("GetPluginFactory of " + mBinaryPath + " returned no factory");
    }
    // Each successful query adds a reference, which Unload releases separately from the factory's
    // own.
    mFactory2 = Query<IPluginFactory2>(mFactory);
    mFactory3 = Query<IPluginFactory3>(mFactory);
    if (mFactory->getFactoryInfo(&mFactoryInfo) != kResultOk) {
      throw HostError("the factory of " + mBinaryPath + " gives no factory information");
    }
    ReadClasses();
  } catch (...) {
    Unload();
    throw;
  }
}

PluginModule::~PluginModule() { Unload(); }

void PluginModule::ReadClasses() {
  const std::string factoryVendor = FieldText(mFactoryInfo.vendor);
  const int32 count = mFactory->countClasses();
  for (int32 index = 0; index < count; ++index) {
    // Any result other than kResultOk aborts the whole read, naming the index of the failing
    // class.
    const auto check = [index](tresult result) {
      if (result != kResultOk) {
        throw HostError("the factory gives no information on class " + std::to_string(index));
      }
    };
    ClassDescription description;
    // The newest factory version present is used; only the oldest record lacks flags,
    // subcategories, vendor and versions.
    if (mFactory3 != nullptr) {
      PClassInfoW info;
      check(mFactory3->getClassInfoUnicode(index, &info));
      DescribeExtended(info, description);
    } else if (mFactory2 != nullptr) {
      PClassInfo2 info;
      check(mFactory2->getClassInfo2(index, &info));
      DescribeExtended(info, description);
    } else {
      PClassInfo info;
      check(mFactory->getClassInfo(index, &info));
      DescribeBasics(info, description);
    }
    if (description.vendor.empty()) {
      description.vendor = factoryVendor;
    }
    mClasses.push_back(std::move(description));
  }
}

const ClassDescription& PluginModule::FindAudioEffect() const {
  for (const ClassDescription& description : mClasses) {
    if (description.category == Vst::kVstAudioEffectClass) {
      return description;
    }
  }
  throw HostError(mBundlePath + " holds no class of category \"" + Vst::kVstAudioEffectClass +
                  "\"");
}

bool PluginModule::SetHostContext(FUnknown* context) {
  // Only kResultTrue counts as accepted; an older factory is never asked.
  return mFactory3 != nullptr && mFactory3->setHostContext(context) == kResultTrue;
}

PluginModule::UnloadResult PluginModule::Unload() {
  // Each field is cleared after use, so a second call finds nothing to do and returns this
  // default.
  UnloadResult result{0, true};
  if (mFactory3 != nullptr) {
    mFactory3->release();
    mFactory3 = nullptr;
  }
  if (mFactory2 != nullptr) {
    mFactory2->release();
    mFactory2 = nullptr;
  }
  if (mFactory != nullptr) {
    // The base factory is released after the two queried versions, so its count reflects the last
    // reference the module held.
    result.factoryCount = mFactory->release();
    mFactory = nullptr;
  }
  if (mModuleExit != nullptr) {
    // ModuleExit runs after every factory reference is given back and before the library is
    // closed.
    result.exitResult = mModuleExit();
    mModuleExit = nullptr;
  }
  if (mHandle != nullptr) {
    dlclose(mHandle);
    mHandle = nullptr;
  }
  return result;
}

}  // namespace vst3host
