// Plug-in base and the class factory: IPluginBase, IPluginFactory/2/3 and their records.
#pragma once

#include <cstddef>
#include <cstring>

#include "pluginterfaces/funknown.h"

namespace Steinberg {

class IPluginBase : public FUnknown {
public:
  // The context is the host; query it for Vst::IHostApplication.
  virtual tresult initialize(FUnknown* context) = 0;
  virtual tresult terminate() = 0;

  static const Uid iid;
};
inline constexpr Uid IPluginBase::iid = MakeUid(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625);

namespace Detail {
// Copies a null-terminated string into a fixed field, always terminated; a null source
// leaves the field empty. A long text is cut before the UTF-8 sequence that would not fit.
template <size_t N>
void CopyField(char8 (&field)[N], const char8* source) {
  size_t length = source != nullptr ? strnlen(source, N) : 0;
  if (length == N) {
    // Too long: keep N - 1 bytes, less the start of a sequence cut at byte N - 1.
    length = N - 1;
    while (length > 0 && (static_cast<unsigned char>(source[length]) & 0xC0) == 0x80) {
      --length;
    }
  }
  std::memset(field, 0, N);
  if (length > 0) {
    std::memcpy(field, source, length);
  }
}
}  // namespace Detail

struct PFactoryInfo {
  enum FactoryFlags : int32 {
    kNoFlags = 0,
    kClassesDiscardable = 1 << 0,
    kLicenseCheck = 1 << 1,
    kComponentNonDiscardable = 1 << 3,
    kUnicode = 1 << 4,
  };

  char8 vendor[64] = {};
  char8 url[256] = {};
  char8 email[128] = {};
  int32 flags = 0;

  PFactoryInfo() = default;
  PFactoryInfo(const char8* vendorText, const char8* urlText, const char8* emailText,
               int32 factoryFlags)
      : flags(factoryFlags) {
    Detail::CopyField(vendor, vendorText);
    Detail::CopyField(url, urlText);
    Detail::CopyField(email, emailText);
  }
};
static_assert(sizeof(PFactoryInfo) == 452 && alignof(PFactoryInfo) == 4);
static_assert(offsetof(PFactoryInfo, vendor) == 0 && offsetof(PFactoryInfo, url) == 64);
static_assert(offsetof(PFactoryInfo, email) == 320 && offsetof(PFactoryInfo, flags) == 448);

struct PClassInfo {
  enum ClassCardinality : int32 { kManyInstances = 0x7FFFFFFF };

  TUID cid = {};
  int32 cardinality = 0;
  char8 category[32] = {};
  char8 name[64] = {};

  PClassInfo() = default;
  PClassInfo(const TUID classId, int32 classCardinality, const char8* categoryText,
             const char8* nameText)
      : cardinality(classCardinality) {
    std::memcpy(cid, classId, sizeof(TUID));
    Detail::CopyField(category, categoryText);
    Detail::CopyField(name, nameText);
  }
};
static_assert(sizeof(PClassInfo) == 116 && alignof(PClassInfo) == 4);
static_assert(offsetof(PClassInfo, cid) == 0 && offsetof(PClassInfo, cardinality) == 16);
static_assert(offsetof(PClassInfo, category) == 20 && offsetof(PClassInfo, name) == 52);

class IPluginFactory : public FUnknown {
public:
  virtual tresult getFactoryInfo(PFactoryInfo* info) = 0;
  virtual int32 countClasses() = 0;
  // kInvalidArgument for an index outside 0 .. countClasses() - 1.
  virtual tresult getClassInfo(int32 index, PClassInfo* info) = 0;
  // Creates the class cid and hands back its interface iid with one reference.
  virtual tresult createInstance(FIDString cid, FIDString iid, void** obj) = 0;

  static const Uid iid;
};
inline constexpr Uid IPluginFactory::iid =
    MakeUid(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F);

struct PClassInfo2 {
  TUID cid = {};
  int32 cardinality = 0;
  char8 category[32] = {};
  char8 name[64] = {};
  uint32 classFlags = 0;
  char8 subCategories[128] = {};  // '|'-separated, e.g. "Fx|Delay"
  char8 vendor[64] = {};
  char8 version[64] = {};
  char8 sdkVersion[64] = {};

  PClassInfo2() = default;
  // Null texts leave their field empty.
  PClassInfo2(const TUID classId, int32 classCardinality, const char8* categoryText,
              const char8* nameText, int32 flags, const char8* subCategoriesText,
              const char8* vendorText, const char8* versionText, const char8* sdkVersionText)
      : cardinality(classCardinality), classFlags(static_cast<uint32>(flags)) {
    std::memcpy(cid, classId, sizeof(TUID));
    Detail::CopyField(category, categoryText);
    Detail::CopyField(name, nameText);
    Detail::CopyField(subCategories, subCategoriesText);
    Detail::CopyField(vendor, vendorText);
    Detail::CopyField(version, versionText);
    Detail::CopyField(sdkVersion, sdkVersionText);
  }
};
static_assert(sizeof(PClassInfo2) == 440 && alignof(PClassInfo2) == 4);
static_assert(offsetof(PClassInfo2, cardinality) == 16 && offsetof(PClassInfo2, category) == 20);
static_assert(offsetof(PClassInfo2, name) == 52 && offsetof(PClassInfo2, classFlags) == 116);
static_assert(offsetof(PClassInfo2, subCategories) == 120 && offsetof(PClassInfo2, vendor) == 248);
static_assert(offsetof(PClassInfo2, version) == 312 && offsetof(PClassInfo2, sdkVersion) == 376);

class IPluginFactory2 : public IPluginFactory {
public:
  virtual tresult getClassInfo2(int32 index, PClassInfo2* info) = 0;

  static const Uid iid;
};
inline constexpr Uid IPluginFactory2::iid =
    MakeUid(0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);

// The category and the sub-categories stay 8-bit; the other texts are UTF-16.
struct PClassInfoW {
  TUID cid = {};
  int32 cardinality = 0;
  char8 category[32] = {};
  char16 name[64] = {};
  uint32 classFlags = 0;
  char8 subCategories[128] = {};
  char16 vendor[64] = {};
  char16 version[64] = {};
  char16 sdkVersion[64] = {};
};
static_assert(sizeof(PClassInfoW) == 696 && alignof(PClassInfoW) == 4);
static_assert(offsetof(PClassInfoW, cardinality) == 16 && offsetof(PClassInfoW, category) == 20);
static_assert(offsetof(PClassInfoW, name) == 52 && offsetof(PClassInfoW, classFlags) == 180);
static_assert(offsetof(PClassInfoW, subCategories) == 184 && offsetof(PClassInfoW, vendor) == 312);
static_assert(offsetof(PClassInfoW, version) == 440 && offsetof(PClassInfoW, sdkVersion) == 568);

class IPluginFactory3 : public IPluginFactory2 {
public:
  virtual tresult getClassInfoUnicode(int32 index, PClassInfoW* info) = 0;
  // The host's context; on Linux it may offer Linux::IRunLoop.
  virtual tresult setHostContext(FUnknown* context) = 0;

  static const Uid iid;
};
inline constexpr Uid IPluginFactory3::iid =
    MakeUid(0x4555A2AB, 0xC1234E57, 0x9B122910, 0x36878931);

// The three functions a Linux module exports, as a host looks them up.
using GetFactoryProc = IPluginFactory* (*)();
using ModuleEntryProc = bool (*)(void* sharedLibraryHandle);
using ModuleExitProc = bool (*)();

}  // namespace Steinberg

// The module's factory, with one reference for the caller.
extern "C" SMTG_EXPORT_SYMBOL Steinberg::IPluginFactory* GetPluginFactory();
