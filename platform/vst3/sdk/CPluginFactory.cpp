/*
 * Implements the module's class factory over a vector of class entries kept in registration order.
 * Index queries (getClassInfo, getClassInfo2, getClassInfoUnicode) find their entry through
 * ClassAt, and id lookups (createInstance and registerClass's duplicate check) go through
 * FindClass, a linear scan by id. createInstance runs the stored create function with its context,
 * queries the new object and drops the creation reference. setHostContext swaps the held host
 * context and its run loop, one reference each, and the destructor releases both by passing null.
 */
#include "sdk/CPluginFactory.h"

#include <cstring>

#include "sdk/StringConvert.h"

namespace Steinberg {

CPluginFactory* gPluginFactory = nullptr;

namespace {
// A text field that may fill its array without a terminator.
template <size_t N>
std::string_view FieldText(const char8 (&field)[N]) {
  // strnlen stops at N, so a field filled to the end without a terminator gives a view of exactly
  // N characters and nothing past the array is read.
  return {field, strnlen(field, N)};
}
}  // namespace

CPluginFactory::CPluginFactory(const PFactoryInfo& info) : mFactoryInfo(info) {}

CPluginFactory::~CPluginFactory() {
  // Passing null releases both held references, the context's and the run loop's.
  setHostContext(nullptr);
  // Only a global that points at this factory is cleared; one that points at another factory
  // stays.
  if (gPluginFactory == this) {
    gPluginFactory = nullptr;
  }
}

bool CPluginFactory::registerClass(const PClassInfo2* info, CreateFunction createFunc,
                                   void* context) {
  // The duplicate check keeps class ids unique, so FindClass's first match is the only match.
  if (info == nullptr || createFunc == nullptr || isClassRegistered(info->cid)) {
    return false;
  }
  // The record is copied, so the caller's info need not outlive the call.
  mClasses.push_back({*info, createFunc, context});
  return true;
}

bool CPluginFactory::isClassRegistered(const TUID cid) const { return FindClass(cid) != nullptr; }

const CPluginFactory::ClassEntry* CPluginFactory::FindClass(const char* cid) const {
  for (const ClassEntry& entry : mClasses) {
    if (UidEqual(entry.info.cid, cid)) {
      return &entry;
    }
  }
  return nullptr;
}

const CPluginFactory::ClassEntry* CPluginFactory::ClassAt(int32 index) const {
  // A negative or past-the-end index gives null, which each caller turns into kInvalidArgument.
  if (index < 0 || index >= static_cast<int32>(mClasses.size())) {
    return nullptr;
  }
  return &mClasses[static_cast<size_t>(index)];
}

void* CPluginFactory::InterfaceFor(const TUID iid) {
  // In the VST3 interfaces IPluginFactory3 derives from IPluginFactory2 and IPluginFactory, so the
  // one pointer serves all three ids; FUnknown and IPluginFactory3 ids are answered by the base.
  if (UidEqual(iid, IPluginFactory::iid) || UidEqual(iid, IPluginFactory2::iid)) {
    return static_cast<IPluginFactory3*>(this);
  }
  return FUnknownObject::InterfaceFor(iid);
}

tresult CPluginFactory::getFactoryInfo(PFactoryInfo* info) {
  if (info == nullptr) {
    return kInvalidArgument;
  }
  *info = mFactoryInfo;
  return kResultOk;
}

int32 CPluginFactory::countClasses() { return static_cast<int32>(mClasses.size()); }

tresult CPluginFactory::getClassInfo(int32 index, PClassInfo* info) {
  const ClassEntry* entry = ClassAt(index);
  if (entry == nullptr || info == nullptr) {
    return kInvalidArgument;
  }
  *info = PClassInfo(entry->info.cid, entry->info.cardinality, entry->info.category,
                     entry->info.name);
  return kResultOk;
}

tresult CPluginFactory::createInstance(FIDString cid, FIDString iid, void** obj) {
  if (obj == nullptr) {
    return kInvalidArgument;
  }
  *obj = nullptr;
  if (cid == nullptr || iid == nullptr) {
    return kInvalidArgument;
  }
  const ClassEntry* entry = FindClass(cid);
  if (entry == nullptr) {
    // An unknown class id gives kNoInterface, not kInvalidArgument.
    return kNoInterface;
  }
  FUnknown* instance = entry->create(entry->context);
  if (instance == nullptr) {
    return kNoInterface;
  }
  // A successful query adds its own reference, so releasing the creation reference next leaves
  // exactly the caller's one.
  const tresult result = instance->queryInterface(iid, obj);
  instance->release();
  // Clears the pointer here too, so a failed query never hands one back, whatever the object's
  // queryInterface left in it.
  if (result != kResultOk) {
    *obj = nullptr;
  }
  return result;
}

tresult CPluginFactory::getClassInfo2(int32 index, PClassInfo2* info) {
  const ClassEntry* entry = ClassAt(index);
  if (entry == nullptr || info == nullptr) {
    return kInvalidArgument;
  }
  *info = entry->info;
  return kResultOk;
}

tresult CPluginFactory::getClassInfoUnicode(int32 index, PClassInfoW* info) {
  const ClassEntry* entry = ClassAt(index);
  if (entry == nullptr || info == nullptr) {
    return kInvalidArgument;
  }
  const PClassInfo2& source = entry->info;
  // Category and sub-categories stay 8-bit in the wide record and are copied raw; only the text
  // fields are converted.
  PClassInfoW converted;
  std::memcpy(converted.cid, source.cid, sizeof(TUID));
  converted.cardinality = source.cardinality;
  std::memcpy(converted.category, source.category, sizeof(converted.category));
  // 64 units include the terminator, so a longer name is cut to at most 63 units at a character
  // boundary.
  ConvertUtf8ToUtf16(FieldText(source.name), converted.name, 64);
  converted.classFlags = source.classFlags;
  std::memcpy(converted.subCategories, source.subCategories, sizeof(converted.subCategories));
  ConvertUtf8ToUtf16(FieldText(source.vendor), converted.vendor, 64);
  ConvertUtf8ToUtf16(FieldText(source.version), converted.version, 64);
  ConvertUtf8ToUtf16(FieldText(source.sdkVersion), converted.sdkVersion, 64);
  *info = converted;
  return kResultOk;
}

tresult CPluginFactory::setHostContext(FUnknown* context) {
  if (context != nullptr) {
    // The new context is referenced before the old one is released, so setting the context already
    // held never drops its count to zero in between.
    context->addRef();
  }
  Linux::IRunLoop* runLoop = nullptr;
  if (context != nullptr) {
    void* queried = nullptr;
    // A successful query adds the reference that mHostRunLoop then owns; a context without
    // IRunLoop leaves it null.
    if (context->queryInterface(Linux::IRunLoop::iid, &queried) == kResultOk) {
      runLoop = static_cast<Linux::IRunLoop*>(queried);
    }
  }
  if (mHostRunLoop != nullptr) {
    mHostRunLoop->release();
  }
  if (mHostContext != nullptr) {
    mHostContext->release();
  }
  mHostContext = context;
  mHostRunLoop = runLoop;
  // Null counts as success too.
  return kResultTrue;
}

}  // namespace Steinberg
