/*
 * Tests the plugin factory: registering classes with creation functions, describing them, creating
 * objects, counting references, and holding a host context. SetUp stores a new factory in the
 * global gPluginFactory and registers one class whose creation function receives a context
 * pointer. The factory's last release clears that global, so TearDown releases it only if it is
 * still set. TearDown then requires that no FakeObject is alive, so every test must release each
 * object it creates.
 */
#include "sdk/CPluginFactory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pluginterfaces/ivstaudioprocessor.h"
#include "sdk/FUID.h"

using namespace Steinberg;

namespace {

// A registered class with two interfaces, counting its live objects.
class FakeObject final : public FUnknownObject<IPluginBase, Linux::ITimerHandler> {
public:
  // sLive counts constructions minus destructions, and TearDown checks it. sLastContext records
  // the context the factory passed to Create.
  static inline int sLive = 0;
  static inline void* sLastContext = nullptr;

  FakeObject() { ++sLive; }
  ~FakeObject() override { --sLive; }

  tresult initialize(FUnknown*) override { return kResultOk; }
  tresult terminate() override { return kResultOk; }
  void onTimer() override {}

  static FUnknown* Create(void* context) {
    sLastContext = context;
    // The result is converted through one interface base because FakeObject has two interface
    // bases, which would make a direct conversion to FUnknown* ambiguous.
    return static_cast<IPluginBase*>(new FakeObject);
  }
};

// A host context that counts its references and may offer a run loop.
class FakeContext final : public Linux::IRunLoop {
public:
  explicit FakeContext(bool offersRunLoop) : mOffersRunLoop(offersRunLoop) {}

  // FUnknown is always answered, and the run loop only when offered. A successful query adds a
  // reference, so whatever the factory holds shows up in mRefCount.
  tresult queryInterface(const TUID iid, void** obj) override {
    if (UidEqual(iid, FUnknown::iid) || (mOffersRunLoop && UidEqual(iid, Linux::IRunLoop::iid))) {
      addRef();
      *obj = this;
      return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
  }
  uint32 addRef() override { return ++mRefCount; }
  uint32 release() override { return --mRefCount; }
  tresult registerEventHandler(Linux::IEventHandler*, Linux::FileDescriptor) override { return kResultTrue; }
  tresult unregisterEventHandler(Linux::IEventHandler*) override { return kResultTrue; }
  tresult registerTimer(Linux::ITimerHandler*, Linux::TimerInterval) override { return kResultTrue; }
  tresult unregisterTimer(Linux::ITimerHandler*) override { return kResultTrue; }

  // It starts at 1 for the test's own ownership of the stack object.
  uint32 mRefCount = 1;

private:
  bool mOffersRunLoop;
};

const FUID kClassId(0x01234567, 0x89ABCDEF, 0x01234567, 0x89ABCDEF);
// kUnknownClassId is never registered.
const FUID kUnknownClassId(0x76543210, 0, 0, 0);

class PluginFactoryTest : public ::testing::Test {
protected:
  void SetUp() override {
    gPluginFactory = new CPluginFactory(
        PFactoryInfo("Vendor", "https://example.invalid", "info@example.invalid",
                     PFactoryInfo::kUnicode));
    mFactory = gPluginFactory;
    // The vendor is passed as null, which is why the wide description later reports an empty
    // vendor.
    mClassInfo = PClassInfo2(kClassId.toTUID(), PClassInfo::kManyInstances,
                             Vst::kVstAudioEffectClass, "D\xC3\xA9lai", 2, "Fx|Delay", nullptr,
                             "1.0.3", "VST 3.7.2");
    // The third argument is the context handed to FakeObject::Create on each creation.
    ASSERT_TRUE(mFactory->registerClass(&mClassInfo, &FakeObject::Create, &mContextMarker));
  }

  void TearDown() override {
    // A test that released the factory to zero has left gPluginFactory null.
    if (gPluginFactory != nullptr) {
      gPluginFactory->release();
    }
    EXPECT_EQ(FakeObject::sLive, 0);
  }

  CPluginFactory* mFactory = nullptr;
  PClassInfo2 mClassInfo;
  int mContextMarker = 0;
};

TEST_F(PluginFactoryTest, DescribesTheFactoryAndItsClass) {
  PFactoryInfo factoryInfo;
  ASSERT_EQ(mFactory->getFactoryInfo(&factoryInfo), kResultOk);
  EXPECT_STREQ(factoryInfo.vendor, "Vendor");
  EXPECT_STREQ(factoryInfo.email, "info@example.invalid");
  EXPECT_EQ(factoryInfo.flags, PFactoryInfo::kUnicode);

  EXPECT_EQ(mFactory->countClasses(), 1);
  PClassInfo info;
  ASSERT_EQ(mFactory->getClassInfo(0, &info), kResultOk);
  EXPECT_EQ(FUID(info.cid), kClassId);
  EXPECT_EQ(info.cardinality, PClassInfo::kManyInstances);
  // The category registered as Vst::kVstAudioEffectClass is expected to read back as this string.
  EXPECT_STREQ(info.category, "Audio Module Class");
  EXPECT_STREQ(info.name, "D\xC3\xA9lai");

  PClassInfo2 info2;
  ASSERT_EQ(mFactory->getClassInfo2(0, &info2), kResultOk);
  // memcmp compares every byte of the struct, so the stored class info must be a byte-for-byte
  // copy of what was registered.
  EXPECT_EQ(std::memcmp(&info2, &mClassInfo, sizeof(info2)), 0);

  PClassInfoW infoW;
  ASSERT_EQ(mFactory->getClassInfoUnicode(0, &infoW), kResultOk);
  EXPECT_EQ(FUID(infoW.cid), kClassId);
  EXPECT_STREQ(infoW.category, "Audio Module Class");
  // The narrow UTF-8 name is expected to come back as the same text in UTF-16.
  EXPECT_EQ(std::u16string(infoW.name), u"D\u00E9lai");
  EXPECT_EQ(infoW.classFlags, 2u);
  EXPECT_STREQ(infoW.subCategories, "Fx|Delay");
  EXPECT_EQ(std::u16string(infoW.vendor), u"");
  EXPECT_EQ(std::u16string(infoW.version), u"1.0.3");
  EXPECT_EQ(std::u16string(infoW.sdkVersion), u"VST 3.7.2");
}

TEST_F(PluginFactoryTest, RefusesBadIndicesAndNullPointers) {
  PClassInfo info;
  PClassInfo2 info2;
  PClassInfoW infoW;
  // Only index 0 exists, so indices below it, just past it and far past it are all refused.
  for (int32 index : {-1, 1, 1000}) {
    EXPECT_EQ(mFactory->getClassInfo(index, &info), kInvalidArgument) << index;
    EXPECT_EQ(mFactory->getClassInfo2(index, &info2), kInvalidArgument) << index;
    EXPECT_EQ(mFactory->getClassInfoUnicode(index, &infoW), kInvalidArgument) << index;
  }
  EXPECT_EQ(mFactory->getFactoryInfo(nullptr), kInvalidArgument);
  EXPECT_EQ(mFactory->getClassInfo(0, nullptr), kInvalidArgument);
  EXPECT_EQ(mFactory->getClassInfo2(0, nullptr), kInvalidArgument);
  EXPECT_EQ(mFactory->getClassInfoUnicode(0, nullptr), kInvalidArgument);
  EXPECT_EQ(mFactory->queryInterface(IPluginFactory::iid, nullptr), kInvalidArgument);

  // obj starts out non-null to show that a refused creation clears it.
  void* obj = &info;
  EXPECT_EQ(mFactory->createInstance(nullptr, FUnknown::iid, &obj), kInvalidArgument);
  EXPECT_EQ(obj, nullptr);
  EXPECT_EQ(mFactory->createInstance(kClassId.toTUID(), nullptr, &obj), kInvalidArgument);
  EXPECT_EQ(mFactory->createInstance(kClassId.toTUID(), FUnknown::iid, nullptr), kInvalidArgument);
  EXPECT_EQ(FakeObject::sLive, 0);
}

TEST_F(PluginFactoryTest, RefusesASecondOrIncompleteRegistration) {
  // A class id that is already registered is refused, as are a null info and a null creation
  // function. Flipping one bit of the id gives a distinct class, which then registers.
  EXPECT_FALSE(mFactory->registerClass(&mClassInfo, &FakeObject::Create));
  EXPECT_FALSE(mFactory->registerClass(nullptr, &FakeObject::Create));
  PClassInfo2 other = mClassInfo;
  other.cid[0] ^= 1;
  EXPECT_FALSE(mFactory->registerClass(&other, nullptr));
  EXPECT_EQ(mFactory->countClasses(), 1);
  EXPECT_TRUE(mFactory->registerClass(&other, &FakeObject::Create));
  EXPECT_EQ(mFactory->countClasses(), 2);
}

TEST_F(PluginFactoryTest, CreatesANewObjectAndHandsBackTheRequestedInterface) {
  void* first = nullptr;
  ASSERT_EQ(mFactory->createInstance(kClassId.toTUID(), Linux::ITimerHandler::iid, &first),
            kResultOk);
  // The context marker given at registration reaches Create.
  EXPECT_EQ(FakeObject::sLastContext, &mContextMarker);
  void* second = nullptr;
  ASSERT_EQ(mFactory->createInstance(kClassId.toTUID(), Linux::ITimerHandler::iid, &second),
            kResultOk);
  EXPECT_NE(first, second);
  EXPECT_EQ(FakeObject::sLive, 2);

  // The interface sub-object, not the object's start.
  auto* timer = static_cast<Linux::ITimerHandler*>(first);
  void* base = nullptr;
  ASSERT_EQ(timer->queryInterface(IPluginBase::iid, &base), kResultOk);
  // The two interface sub-objects of one FakeObject sit at different addresses.
  EXPECT_NE(base, first);
  // This drops the reference queryInterface added, so each object is back to exactly one
  // reference.
  static_cast<IPluginBase*>(base)->release();

  // Exactly one reference each: the factory dropped its creation reference.
  EXPECT_EQ(timer->release(), 0u);
  EXPECT_EQ(static_cast<Linux::ITimerHandler*>(second)->release(), 0u);
  EXPECT_EQ(FakeObject::sLive, 0);
}

TEST_F(PluginFactoryTest, AnswersUnknownClassesAndInterfacesWithNoInterface) {
  int garbage = 0;
  void* obj = &garbage;
  // Both an unknown class and an interface the class lacks clear obj. sLive staying at 0 shows
  // that an object created for an unsupported interface is destroyed again.
  EXPECT_EQ(mFactory->createInstance(kUnknownClassId.toTUID(), FUnknown::iid, &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);

  obj = &garbage;
  EXPECT_EQ(mFactory->createInstance(kClassId.toTUID(), Vst::IAudioProcessor::iid, &obj),
            kNoInterface);
  EXPECT_EQ(obj, nullptr);
  EXPECT_EQ(FakeObject::sLive, 0);
}

TEST_F(PluginFactoryTest, CountsReferencesAndClearsTheModulePointerWhenDestroyed) {
  // The factory starts with one reference from its creation, so addRef gives 2.
  EXPECT_EQ(mFactory->addRef(), 2u);
  for (const char* iid : {FUnknown::iid.bytes, IPluginFactory::iid.bytes,
                          IPluginFactory2::iid.bytes, IPluginFactory3::iid.bytes}) {
    void* obj = nullptr;
    // Every one of the four ids returns the same IPluginFactory3 pointer and adds one reference.
    // The release then returns the count to 2.
    ASSERT_EQ(mFactory->queryInterface(iid, &obj), kResultOk);
    EXPECT_EQ(obj, static_cast<IPluginFactory3*>(mFactory));
    EXPECT_EQ(mFactory->release(), 2u);
  }
  void* obj = mFactory;
  EXPECT_EQ(mFactory->queryInterface(Vst::IComponent::iid, &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);

  // At 1 reference the global still points at the factory, and the release to 0 clears it.
  EXPECT_EQ(mFactory->release(), 1u);
  EXPECT_EQ(gPluginFactory, mFactory);
  EXPECT_EQ(mFactory->release(), 0u);
  EXPECT_EQ(gPluginFactory, nullptr);
}

TEST_F(PluginFactoryTest, KeepsTheHostContextAndItsRunLoopUntilReplaced) {
  FakeContext withRunLoop(true);
  FakeContext plain(false);

  EXPECT_EQ(mFactory->setHostContext(&withRunLoop), kResultTrue);
  EXPECT_EQ(mFactory->GetHostRunLoop(), &withRunLoop);
  // 1 for the test, plus 2 for the context and its run loop.
  EXPECT_EQ(withRunLoop.mRefCount, 3u);  // the context and its run loop are held

  EXPECT_EQ(mFactory->setHostContext(&plain), kResultTrue);
  // Replacing the context releases both earlier references, and only one is taken on a context
  // that has no run loop.
  EXPECT_EQ(withRunLoop.mRefCount, 1u);
  EXPECT_EQ(mFactory->GetHostRunLoop(), nullptr);
  EXPECT_EQ(plain.mRefCount, 2u);

  // This drops the factory's last reference and, with it, the hold on the context.
  mFactory->release();
  EXPECT_EQ(plain.mRefCount, 1u);
}

}  // namespace
