// The built Veltoran bundle as a host meets it: the module, its factory and class, the
// parameters and presets it announces, the latency it reports, and the render tool on it.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "BundleFixture.h"
#include "ExportedSymbols.h"
#include "RenderToolRunner.h"

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace vst3host;
using namespace bundletest;

namespace {

namespace fs = std::filesystem;

// F2 AE E7 0D 00 DE 4F 4E, then the maker's and the plug-in's four-character ids.
constexpr unsigned char kClassIdBytes[16] = {0xF2, 0xAE, 0xE7, 0x0D, 0x00, 0xDE, 0x4F, 0x4E,
                                             'W',  'q',  'n',  'o',  'z',  'K',  'f',  'e'};

// Compares every field that a host reads from a class description, so two loads of the same bundle
// can be checked for the identical class.
void ExpectSameClass(const ClassDescription& a, const ClassDescription& b) {
  EXPECT_EQ(a.cid, b.cid);
  EXPECT_EQ(a.cardinality, b.cardinality);
  EXPECT_EQ(a.category, b.category);
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.classFlags, b.classFlags);
  EXPECT_EQ(a.subCategories, b.subCategories);
  EXPECT_EQ(a.vendor, b.vendor);
  EXPECT_EQ(a.version, b.version);
  EXPECT_EQ(a.sdkVersion, b.sdkVersion);
}

TEST(VeltoranBundle, DescribesItsOneAudioEffectClass) {
  PluginModule module(BundlePath());
  EXPECT_STREQ(module.GetFactoryInfo().vendor, "Dalvimore");
  EXPECT_EQ(module.GetFactoryInfo().flags, PFactoryInfo::kUnicode);
  // Exactly one class must be registered; the checks below take it as the audio effect and as
  // factory index 0.
  ASSERT_EQ(module.GetClasses().size(), 1u);
  const ClassDescription& effect = module.FindAudioEffect();
  // Streams the id as text on failure, since the byte comparison alone would only report a
  // mismatch.
  EXPECT_EQ(std::memcmp(effect.cid.toTUID(), kClassIdBytes, 16), 0) << effect.cid.toString();
  EXPECT_EQ(effect.cardinality, 0x7FFFFFFF);
  EXPECT_EQ(effect.category, "Audio Module Class");
  EXPECT_EQ(effect.name, "Veltoran");
  EXPECT_EQ(effect.classFlags, 2u);
  EXPECT_EQ(effect.subCategories, "Fx|Delay");
  EXPECT_EQ(effect.vendor, "Dalvimore");  // the class names none: hosts show the factory's
  EXPECT_EQ(effect.version, "1.0.3");
  EXPECT_EQ(effect.sdkVersion, "VST 3.7.2");

  // Older hosts read the same class through the first two factory versions.
  PClassInfo info;
  // The first factory version has no vendor, flags or sub-categories, so only id, cardinality,
  // category and name are compared here.
  ASSERT_EQ(module.GetFactory()->getClassInfo(0, &info), kResultOk);
  EXPECT_EQ(std::memcmp(info.cid, kClassIdBytes, 16), 0);
  EXPECT_EQ(info.cardinality, 0x7FFFFFFF);
  EXPECT_STREQ(info.category, "Audio Module Class");
  EXPECT_STREQ(info.name, "Veltoran");
  ASSERT_NE(module.GetFactory2(), nullptr);
  PClassInfo2 info2;
  ASSERT_EQ(module.GetFactory2()->getClassInfo2(0, &info2), kResultOk);
  EXPECT_EQ(std::memcmp(info2.cid, kClassIdBytes, 16), 0);
  EXPECT_EQ(info2.classFlags, 2u);
  EXPECT_STREQ(info2.subCategories, "Fx|Delay");
  EXPECT_STREQ(info2.vendor, "");
  EXPECT_STREQ(info2.version, "1.0.3");
  EXPECT_STREQ(info2.sdkVersion, "VST 3.7.2");
  // With a single class, index 1 is past the end and must be refused with kInvalidArgument rather
  // than filling `info`.
  EXPECT_EQ(module.GetFactory()->getClassInfo(1, &info), kInvalidArgument);

  // Unloading after the class queries expects no factory reference left over from GetFactory,
  // GetFactory2 or getClassInfo, and a true exit result.
  const PluginModule::UnloadResult unloaded = module.Unload();
  EXPECT_EQ(unloaded.factoryCount, 0u);
  EXPECT_TRUE(unloaded.exitResult);
}

TEST(VeltoranBundle, MakesAFreshFactoryAfterTheLastRelease) {
  // The binary stays mapped between the two loads, so that the second one meets the module's
  // own record of its released factory rather than a freshly loaded library.
  void* pinned = dlopen(PluginModule::GetBinaryPathOf(BundlePath()).c_str(), RTLD_LAZY | RTLD_LOCAL);
  // Without this extra handle the module's own unload could unmap the binary, and the second load
  // would then start from a freshly loaded library.
  ASSERT_NE(pinned, nullptr) << dlerror();
  std::vector<ClassDescription> first;
  {
    PluginModule module(BundlePath());
    // Asked again while it exists, the module hands out the same factory with one more reference.
    auto getFactory = reinterpret_cast<GetFactoryProc>(dlsym(module.GetHandle(), "GetPluginFactory"));
    ASSERT_NE(getFactory, nullptr);
    IPluginFactory* again = getFactory();
    EXPECT_EQ(again, module.GetFactory());
    // release must leave a count above zero, because the module's own reference is still held;
    // zero here would mean the repeat call added no reference.
    EXPECT_GT(again->release(), 0u);
    first = module.GetClasses();
    // After this unload the factory is fully released while the binary stays mapped through
    // `pinned`.
    EXPECT_EQ(module.Unload().factoryCount, 0u);
  }
  {
    PluginModule module(BundlePath());
    // A count of two here would mean the class was registered again on a factory left over from
    // the first load.
    ASSERT_EQ(module.GetClasses().size(), 1u);  // registered once on the new factory
    ExpectSameClass(module.GetClasses()[0], first[0]);
    PluginInstance plugin(module, module.FindAudioEffect().cid);
    // Creating and closing an instance proves the new factory works; Close reports no references
    // left.
    EXPECT_EQ(plugin.Close(), 0u);
    EXPECT_EQ(module.Unload().factoryCount, 0u);
  }
  // Closed only after both modules are unloaded, so the binary stays mapped through the whole
  // test.
  dlclose(pinned);
}

TEST(VeltoranBundle, CreatesANewObjectForEveryRequest) {
  PluginModule module(BundlePath());
  IPluginFactory* factory = module.GetFactory();
  const char* cid = module.FindAudioEffect().cid.toTUID();
  struct Case {
    const char* name;
    const char* iid;
  };
  // Each entry is copied, which is cheap: it holds two pointers.
  for (const Case entry : {Case{"IComponent", IComponent::iid}, Case{"IAudioProcessor", IAudioProcessor::iid}}) {
    SCOPED_TRACE(entry.name);
    void* first = nullptr;
    void* second = nullptr;
    ASSERT_EQ(factory->createInstance(cid, entry.iid, &first), kResultOk);
    ASSERT_EQ(factory->createInstance(cid, entry.iid, &second), kResultOk);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Two calls for the same interface must give two objects, not one shared instance with its
    // reference count raised.
    EXPECT_NE(first, second);
    // Each is a whole object of its own: its component identity differs too.
    void* firstComponent = nullptr;
    void* secondComponent = nullptr;
    // queryInterface adds a reference to each object; the two releases below must come before the
    // final release checks, or those would not reach zero.
    ASSERT_EQ(static_cast<FUnknown*>(first)->queryInterface(IComponent::iid, &firstComponent), kResultOk);
    ASSERT_EQ(static_cast<FUnknown*>(second)->queryInterface(IComponent::iid, &secondComponent), kResultOk);
    EXPECT_NE(firstComponent, secondComponent);
    static_cast<FUnknown*>(firstComponent)->release();
    static_cast<FUnknown*>(secondComponent)->release();
    // Creation hands the caller exactly one reference.
    EXPECT_EQ(static_cast<FUnknown*>(first)->release(), 0u);
    EXPECT_EQ(static_cast<FUnknown*>(second)->release(), 0u);
  }

  // An unknown class or interface gives no object (and leaves nothing behind).
  const char unknownClass[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  // Starts the out pointer at a non-null value, its own address, so the check below proves the
  // factory wrote nullptr rather than leaving it untouched.
  void* object = &object;
  EXPECT_NE(factory->createInstance(unknownClass, IComponent::iid, &object), kResultOk);
  EXPECT_EQ(object, nullptr);
  object = &object;
  // A known class asked for an interface it lacks must give kNoInterface specifically, not just
  // any failure.
  EXPECT_EQ(factory->createInstance(cid, IPluginFactory::iid, &object), kNoInterface);
  EXPECT_EQ(object, nullptr);
  // A count of zero shows the failed requests left no reference on the factory.
  EXPECT_EQ(module.Unload().factoryCount, 0u);
}

TEST(VeltoranBundle, ExportsOnlyTheThreeEntryPoints) {
  // Compares whole sets, so an extra exported symbol fails the test as surely as a missing one.
  EXPECT_EQ(ExportedSymbols(VELTORAN_BINARY_PATH),
            (std::set<std::string>{"GetPluginFactory", "ModuleEntry", "ModuleExit"}));
}

TEST_F(VeltoranBundleTest, AnnouncesItsParametersAsHostsExpectThem) {
  const std::vector<ParameterDescription> parameters = mPlugin->GetParameters();
  std::set<ParamID> ids;
  int bypassSwitches = 0;
  for (const ParameterDescription& parameter : parameters) {
    // insert returns false in `.second` when the id is already present, which flags a duplicate
    // parameter id.
    EXPECT_TRUE(ids.insert(parameter.id).second) << parameter.title;
    EXPECT_LE(parameter.id, kMaxParamId) << parameter.title;
    EXPECT_FALSE(parameter.title.empty());
    EXPECT_GE(parameter.stepCount, 0) << parameter.title;
    EXPECT_GE(parameter.defaultNormalized, 0.0) << parameter.title;
    EXPECT_LE(parameter.defaultNormalized, 1.0) << parameter.title;
    const bool readOnly = (parameter.flags & ParameterInfo::kIsReadOnly) != 0;
    // A read-only parameter may not also be offered for automation or as the program change.
    EXPECT_FALSE(readOnly && (parameter.flags & (ParameterInfo::kCanAutomate | ParameterInfo::kIsProgramChange)))
        << parameter.title;
    // The flag test yields a bool that adds 0 or 1, counting the parameters marked as bypass.
    bypassSwitches += (parameter.flags & ParameterInfo::kIsBypass) != 0;
  }
  EXPECT_EQ(bypassSwitches, 1);
  // The single bypass parameter must also be the one the host finds, at id 0x10000.
  EXPECT_EQ(HostBypassId(*mPlugin), 0x10000u);

  for (const ParameterFacts& entry : PluginParameters()) {
    const ParameterDescription parameter = Parameter(entry.title);
    EXPECT_EQ(parameter.units, entry.units) << entry.title;
    EXPECT_EQ(parameter.stepCount, entry.stepCount) << entry.title;
    // Normalized 0 and 1 must map exactly onto each parameter's listed low and high plain values.
    EXPECT_NEAR(mPlugin->NormalizedToPlain(parameter.id, 0.0), entry.low, 1e-9) << entry.title;
    EXPECT_NEAR(mPlugin->NormalizedToPlain(parameter.id, 1.0), entry.high, 1e-9) << entry.title;
    // The default is checked at a looser tolerance than the endpoints, 1e-6 against 1e-9.
    EXPECT_NEAR(mPlugin->NormalizedToPlain(parameter.id, parameter.defaultNormalized), entry.defaultPlain, 1e-6)
        << entry.title;
  }
  // The expected default is where 1000 lies on a logarithmic scale from 60 to 8000: ln(16.67) /
  // ln(133.3) ≈ 2.813 / 4.893 ≈ 0.575.
  EXPECT_NEAR(Parameter("Freq").defaultNormalized, std::log(1000.0 / 60.0) / std::log(8000.0 / 60.0), 1e-9);

  const ParameterDescription mode = Parameter("Mode");
  const char* modeTexts[] = {"Normal", "Mid Only", "Side only", "Left Only", "Right Only"};
  for (int value = 0; value < 5; ++value) {
    // The five entries sit at normalized steps of a quarter: value 2 gives 2 / 4.0 = 0.5, which
    // must read "Side only".
    EXPECT_EQ(mPlugin->GetValueText(mode.id, value / 4.0), modeTexts[value]);
  }
}

TEST_F(VeltoranBundleTest, OffersItsFourteenPresetsInOrder) {
  const std::optional<ParameterDescription> programChange = mPlugin->FindProgramChangeParameter();
  ASSERT_TRUE(programChange);
  // Not offered for automation: a host replaying it would recall presets over its own values.
  EXPECT_EQ(programChange->flags, ParameterInfo::kIsProgramChange | ParameterInfo::kIsList);
  // The program list is found through the program-change parameter, not looked up on its own.
  const std::optional<ProgramList> list = mPlugin->FindProgramList(*programChange);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->programNames,
            (std::vector<std::string>{"Default", "SimpleDoubler", "StereoWidener", "GraceNote", "Haas10L",
                                      "Haas15R", "HighDetail", "Kickwoof", "ManualFlange", "CenterMFlange",
                                      "HighMFlange", "MidFwd", "SideFwd", "SideDetail"}));
  // Fourteen names give 13 steps, so program k sits at normalized k / 13 and the last program at
  // 1.0.
  EXPECT_EQ(programChange->stepCount, 13);
}

TEST_F(VeltoranBundleTest, ReportsTheLatencyOfTheSampleRateInUse) {
  struct Case {
    double sampleRate;
    uint32 latency;
  };
  // 32000 expects the same figure as 44100, and 384000 the same as 192000, so the reported latency
  // is checked outside the span that scales with the rate as well.
  const Case cases[] = {{44100, 5278}, {48000, 5473},   {32000, 5278},
                        {96000, 10945}, {192000, 21889}, {384000, 21889}};
  for (const Case& entry : cases) {
    // Configure may only be called while the instance is inactive, which is why each round ends
    // with Deactivate.
    mPlugin->Configure({.sampleRate = entry.sampleRate, .maxBlockSize = 512});
    mPlugin->Activate();
    // Lets the host act on any restart request that activation raised before the latency is read.
    mPlugin->HandleRestartRequests();
    EXPECT_EQ(mPlugin->GetLatency(), entry.latency) << entry.sampleRate;
    mPlugin->Deactivate();
  }
}

TEST_F(VeltoranBundleTest, RenderToolReturnsTheInputWithDefaultSettings) {
  // The fixture's instance is dropped before the render tool loads the bundle; this test does not
  // use it.
  mPlugin.reset();
  const fs::path dir = vst3test::MakeTestDirectory("veltoran-bundle");
  const vst3test::Sound input = vst3test::TestSignal(2, 20000, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100);
  vst3test::WriteSound(dir / "in.wav", input);
  const vst3test::ToolRun run = vst3test::RunRenderTool(
      {"--bundle", BundlePath(), (dir / "in.wav").string(), (dir / "out.wav").string()}, dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const vst3test::Sound output = vst3test::ReadSound(dir / "out.wav");
  // Exact equality of the samples means that the latency the plug-in reports at 44100 must already
  // be taken out of the rendered file.
  EXPECT_EQ(output.samples, input.samples);

  const vst3test::ToolRun list = vst3test::RunRenderTool({"--bundle", BundlePath(), "--list"}, dir);
  EXPECT_EQ(list.exitCode, 0) << list.err;
  // The last preset's name must appear, so the listing reaches the end of the program list.
  EXPECT_NE(list.out.find("SideDetail"), std::string::npos) << list.out;
  fs::remove_all(dir);
}

}  // namespace
