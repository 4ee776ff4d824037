// iplug::IPlugVST3 driven through its VST3 interfaces, as a host drives it, with a small test
// effect: five parameters of every kind, three presets, a latency of its own and a solo pair
// whose release reports an edit from inside the parameter handler.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "AllocationCounter.h"
#include "ComponentHandler.h"
#include "HostApplication.h"
#include "HostObject.h"
#include "IPlugVST3.h"
#include "MemoryStream.h"
#include "ParameterChanges.h"
#include "sdk/CPluginFactory.h"

using namespace Steinberg;
using iplug::IParam;
using iplug::IPlugVST3;
using vst3host::ComponentHandler;
using vst3host::HandlerCall;
using vst3host::HostApplication;
using vst3host::MemoryStream;
using vst3host::ParameterChanges;
using Steinberg::CPluginFactory;
using Steinberg::gPluginFactory;

namespace
{

// The tests pass these indices directly as VST3 parameter ids.
enum ETestParams
{
  kAdvance,
  kMode,
  kGain,
  kSoloA,
  kSoloB,
  kNumTestParams
};

// These are the wrapper's own parameters, listed after the five of the effect at indices 5 and 6
// of getParameterInfo.
constexpr Vst::ParamID kBypassId = IPlugVST3::kBypassParamId;
constexpr Vst::ParamID kPresetId = IPlugVST3::kPresetParamId;
// The values, then the selected preset: a tag and a 32-bit index.
constexpr int kStateSize = kNumTestParams * 8 + 8;
// 126 units and then a character that needs two: longer than a String128 holds.
const std::string kLongLabel = std::string(126, 'x') + "\U0001D11E";

// Five parameters, three presets and the channel string "1-1 2-2".
// ArrangementsOfTheChannelConfigurations shows that string accepts only mono to mono or stereo to
// stereo. The other positional arguments go to iplug::Config as they stand.
iplug::Config MakeTestConfig()
{
  return iplug::Config(kNumTestParams, 3, "1-1 2-2", "Tester", "Tester", "Maker", 0x10003,
                       0x7A4B6665, 0x57716E6F, 0, false, false, false, false, 0, true, 400, 300,
                       200, 800, 150, 600, false, "com.maker.tester");
}

// Output = -0.5 x input on every channel; reports the latency asked for at each reset.
class TestEffect final : public IPlugVST3
{
public:
  // pDestroyed is optional; the destructor sets it so lifetime tests can see the delete. Advance
  // runs -15..0 in 0.1 steps with default 0, which is normalised 1.0. Gain runs -12..12 in 0.5
  // steps and cannot be automated. Mid Forward sets two parameters (Mode 1, Advance -6) and Loud
  // sets one (Gain 6). Each preset takes the defaults for the rest.
  explicit TestEffect(bool* pDestroyed = nullptr)
    : IPlugVST3(iplug::InstanceInfo{}, MakeTestConfig())
    , mDestroyed(pDestroyed)
  {
    GetParam(kAdvance)->InitDouble("Advance", 0., -15., 0., 0.1, "ms");
    GetParam(kMode)->InitEnum("Mode", 0, 3, "", 0, "", "Normal", "Mid", "S\u00EDde \U0001D11E");
    GetParam(kGain)->InitDouble("Gain", 0., -12., 12., 0.5, "dB", IParam::kFlagCannotAutomate);
    GetParam(kSoloA)->InitBool("Solo A", false, "", 0, "", "Off", "On");
    // Solo B's label overflows a String128, so its units must be cut.
    GetParam(kSoloB)->InitBool("Solo B", false, kLongLabel.c_str(), 0, "", "Off", "On");
    MakeDefaultPreset("Default");
    MakePresetFromNamedParams("Mid Forward", 2, kMode, 1, kAdvance, -6.);
    MakePresetFromNamedParams("Loud", 1, kGain, 6.);
  }
  ~TestEffect() override
  {
    if (mDestroyed)
      *mDestroyed = true;
  }

  using IPlugVST3::OnParamChange;
  // Counts the change, then runs the test hook. When this solo is on and the other is at 1.0, the
  // other is released twice: once as a UI value, which reaches the host as an edit, and once
  // through the delegate with notification. Example: Solo B is 1.0 and Solo A arrives at 1.0, so
  // Solo B is set to 0.0 from inside this handler.
  void OnParamChange(int idx) override
  {
    ++mChanges[static_cast<size_t>(idx)];
    if (mDuringParamChange)
      mDuringParamChange();
    // Switching one solo on releases the other, through the framework, as the plug-in does.
    const int other = idx == kSoloA ? kSoloB : idx == kSoloB ? kSoloA : -1;
    if (other >= 0 && GetParam(idx)->Value() != 0.0 && GetParam(other)->Value() == 1.0)
    {
      SendParameterValueFromUI(other, 0.0);
      SendParameterValueFromDelegate(other, 0.0, true);
    }
  }
  // Records how often and from where the editor side is told, and the normalised value at that
  // moment. Any call on a thread other than the constructing one is counted as off the UI thread.
  void OnParamChangeUI(int idx, iplug::EParamSource source) override
  {
    ++mUIChanges[static_cast<size_t>(idx)];
    mLastUISource = source;
    mLastUIValue[static_cast<size_t>(idx)] = GetParam(idx)->GetNormalized();
    if (std::this_thread::get_id() != mUIThread)
      ++mUICallsOffTheUIThread;
  }
  // Throwing bad_alloc here stands for a set-up that cannot allocate. Latency is only set when it
  // differs, so a second reset with the same latency reports nothing to the host.
  void OnReset() override
  {
    if (mThrowOnReset)
      throw std::bad_alloc();
    ++mResets;
    if (GetLatency() != mLatencyToReport)
      SetLatency(mLatencyToReport);
  }
  void OnActivate(bool active) override { ++(active ? mActivations : mDeactivations); }
  void OnProcessingStopped() override { ++mStops; }
  void OnIdle() override { ++mIdles; }
  // mLargestBlock shows whether a large host block was split. Each output channel reads the input
  // channel with the same index.
  void ProcessBlock(iplug::sample** inputs, iplug::sample** outputs, int nFrames) override
  {
    ++mBlocks;
    mLargestBlock = std::max(mLargestBlock, nFrames);
    for (int ch = 0; ch < MaxNChannels(iplug::kOutput); ++ch)
    {
      for (int i = 0; i < nFrames; ++i)
        outputs[ch][i] = -0.5 * inputs[ch][i];
    }
  }

  int TotalChanges() const
  {
    int total = 0;
    for (const int n : mChanges)
      total += n;
    return total;
  }

  // The latency that each OnReset reports, so getLatencySamples is 3 after the first set-up.
  int mLatencyToReport = 3;
  bool mThrowOnReset = false;
  // Runs inside every OnParamChange, before it returns.
  std::function<void()> mDuringParamChange;
  // Counted on whichever thread delivers the change.
  std::array<std::atomic<int>, kNumTestParams> mChanges{};
  // The editor side, which belongs to mUIThread.
  std::thread::id mUIThread = std::this_thread::get_id();
  std::atomic<int> mUICallsOffTheUIThread{0};
  std::array<int, kNumTestParams> mUIChanges{};
  std::array<double, kNumTestParams> mLastUIValue{};
  iplug::EParamSource mLastUISource = iplug::kUnknown;
  int mResets = 0;
  int mStops = 0;
  int mActivations = 0;
  int mDeactivations = 0;
  int mIdles = 0;
  int mBlocks = 0;
  int mLargestBlock = 0;

private:
  // May be null, in which case the destructor writes nothing.
  bool* mDestroyed;
};

// A run loop that only records the timer it was given; the test fires it by hand.
class RecordingRunLoop final : public vst3host::HostObject<Linux::IRunLoop>
{
public:
  // Keeps one timer slot and no event handlers, so tests can fire the idle timer by hand on their
  // own thread.
  tresult queryInterface(const TUID iid, void** obj) override
  {
    return QueryOwnInterface(iid, obj);
  }
  tresult registerEventHandler(Linux::IEventHandler*, Linux::FileDescriptor) override
  {
    return kNotImplemented;
  }
  tresult unregisterEventHandler(Linux::IEventHandler*) override { return kNotImplemented; }
  tresult registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval ms) override
  {
    handler->addRef();
    mTimer = handler;
    mIntervalMs = ms;
    return kResultTrue;
  }
  // Only the handler it recorded can be removed. The reference is released and the slot cleared,
  // which is how tests see that terminate unregistered.
  tresult unregisterTimer(Linux::ITimerHandler* handler) override
  {
    if (handler != mTimer)
      return kResultFalse;
    mTimer->release();
    mTimer = nullptr;
    return kResultTrue;
  }

  Linux::ITimerHandler* mTimer = nullptr;
  Linux::TimerInterval mIntervalMs = 0;
};

// Narrows each UTF-16 unit to one char. The tests only use it on ASCII text.
std::string Ascii(const char16_t* text)
{
  std::string out;
  for (; *text; ++text)
    out += static_cast<char>(*text);
  return out;
}

// Widens each byte to one UTF-16 unit, which matches only for ASCII input.
std::u16string Utf16(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// The milliseconds-to-samples conversion of a plug-in that works in single precision.
int MsToSamples(double ms, float rate)
{
  // At 48000, -6.0 gives 6 * 0.001 * 48000 = 288 samples. -5.99999964 gives just under 288, which
  // truncates to 287.
  return static_cast<int>(std::fabs(static_cast<float>(ms)) * 0.001f * rate);
}

// Copies the doubles' bytes in host order, 8 per value. This is the values part of the component
// state that setState reads.
std::vector<std::uint8_t> DoublesAsBytes(const std::vector<double>& values)
{
  std::vector<std::uint8_t> bytes(values.size() * 8);
  std::memcpy(bytes.data(), values.data(), bytes.size());
  return bytes;
}

// A component state as this version writes it: the values and the selected preset.
std::vector<std::uint8_t> StateBytes(const std::vector<double>& values, std::uint8_t preset)
{
  // Appends the four-character tag and the preset index as a byte followed by three zero bytes.
  // Five values give 40 + 8 = 48 bytes, which is kStateSize.
  std::vector<std::uint8_t> bytes = DoublesAsBytes(values);
  bytes.insert(bytes.end(), {'S', 'e', 'l', '1', preset, 0, 0, 0});
  return bytes;
}

// One stereo block of either sample type, input filled with values that survive float
// exactly, through a ProcessData that the test can adjust.
template <typename Sample>
struct AudioBlock
{
  // Inputs are multiples of 1/64 in -0.5..0.484375; for example i = 0 and ch = 0 give -32/64 =
  // -0.5. Such values and their halves are exact in float, so -0.5 x input can be compared with ==
  // for both sample types. In place, the output pointers alias the input buffers.
  AudioBlock(int nFrames, bool inPlace = false, int nChannels = 2)
    : in(static_cast<size_t>(nChannels), std::vector<Sample>(static_cast<size_t>(nFrames)))
    , out(in)
  {
    for (int ch = 0; ch < nChannels; ++ch)
    {
      for (int i = 0; i < nFrames; ++i)
        in[ch][i] = static_cast<Sample>(((i * 7 + ch * 13) % 64 - 32) / 64.0);
      inPtrs.push_back(in[ch].data());
      outPtrs.push_back(inPlace ? in[ch].data() : out[ch].data());
    }
    Bind(inBus, inPtrs, nChannels);
    Bind(outBus, outPtrs, nChannels);
    data.symbolicSampleSize = std::is_same_v<Sample, double> ? Vst::kSample64 : Vst::kSample32;
    data.numSamples = nFrames;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &inBus;
    data.outputs = &outBus;
  }

  // silenceFlags starts with every bit set so a test can see process clear them, or set exactly
  // the bits of the silent channels.
  static void Bind(Vst::AudioBusBuffers& bus, std::vector<Sample*>& ptrs, int nChannels)
  {
    bus.numChannels = nChannels;
    bus.silenceFlags = ~uint64{0};
    if constexpr (std::is_same_v<Sample, double>)
      bus.channelBuffers64 = ptrs.data();
    else
      bus.channelBuffers32 = ptrs.data();
  }

  // Reads through outPtrs, so an in-place block reads back its input buffers.
  Sample Out(int ch, int i) const { return outPtrs[ch][i]; }

  std::vector<std::vector<Sample>> in;
  std::vector<std::vector<Sample>> out;
  std::vector<Sample*> inPtrs;
  std::vector<Sample*> outPtrs;
  Vst::AudioBusBuffers inBus;
  Vst::AudioBusBuffers outBus;
  Vst::ProcessData data;
};

// One instance and its interfaces, with the host's objects around it.
class IPlugVST3Test : public ::testing::Test
{
protected:
  // One TestEffect seen through four of its interfaces. It starts with one reference, which the
  // destructor gives back.
  IPlugVST3Test()
    : mPlug(new TestEffect(&mDestroyed))
    , mComponent(mPlug)
    , mProcessor(mPlug)
    , mController(mPlug)
    , mUnits(mPlug)
  {
  }
  // The handler goes first, giving back its reference, then terminate gives back the host context
  // and the idle timer. The last release deletes the effect before the host objects, declared as
  // members, are destroyed.
  ~IPlugVST3Test() override
  {
    mController->setComponentHandler(nullptr);
    mComponent->terminate();
    mComponent->release();
  }

  // ASSERT_EQ in a helper returns only from the helper, so the calling test goes on after a
  // failure here.
  void Initialize() { ASSERT_EQ(mComponent->initialize(&mHost), kResultOk); }

  tresult Setup(int32 sampleSize, int32 maxBlock = 64, double rate = 48000.)
  {
    Vst::ProcessSetup setup{Vst::kRealtime, sampleSize, maxBlock, rate};
    return mProcessor->setupProcessing(setup);
  }

  // Initialised, set up, active and processing, as a host leaves it before the first block.
  void Start(int32 sampleSize, int32 maxBlock = 64)
  {
    Initialize();
    ASSERT_EQ(Setup(sampleSize, maxBlock), kResultOk);
    ASSERT_EQ(mComponent->setActive(true), kResultOk);
    ASSERT_EQ(mProcessor->setProcessing(true), kResultOk);
  }

  // A parameter flush: no audio, one block of changes.
  tresult Flush(ParameterChanges& changes, Vst::IParameterChanges* outputChanges = nullptr)
  {
    Vst::ProcessData data;
    data.inputParameterChanges = &changes;
    data.outputParameterChanges = outputChanges;
    return mProcessor->process(data);
  }

  std::vector<std::uint8_t> SaveState()
  {
    MemoryStream stream;
    EXPECT_EQ(mComponent->getState(&stream), kResultOk);
    return stream.GetData();
  }

  // Plain values in the order of ETestParams.
  std::vector<double> Values() const
  {
    std::vector<double> values;
    for (int i = 0; i < kNumTestParams; ++i)
      values.push_back(mPlug->GetParam(i)->Value());
    return values;
  }

  bool mDestroyed = false;
  TestEffect* mPlug;
  Vst::IComponent* mComponent;
  Vst::IAudioProcessor* mProcessor;
  Vst::IEditController* mController;
  Vst::IUnitInfo* mUnits;
  // Offers no run loop, so the idle timer has nowhere to run.
  HostApplication mHost{"test host"};
  RecordingRunLoop mRunLoop;
  // Offers mRunLoop, declared above it, so the idle timer is recorded there and fired by hand.
  HostApplication mHostWithRunLoop{"host with run loop", &mRunLoop};
  ComponentHandler mHandler;
};

// ---- Interfaces and reference counting ----

TEST_F(IPlugVST3Test, EachInterfaceIdAnswersWithItsPart)
{
  struct Case
  {
    const char* iid;
    void* expected;
  };
  // FUnknown and IPluginBase answer with the IComponent pointer; every other id answers with the
  // pointer for its own interface.
  const Case cases[] = {
    {FUnknown::iid, mComponent},
    {Steinberg::IPluginBase::iid, mComponent},
    {Vst::IComponent::iid, mComponent},
    {Vst::IAudioProcessor::iid, mProcessor},
    {Vst::IEditController::iid, mController},
    {Vst::IProcessContextRequirements::iid,
     static_cast<Vst::IProcessContextRequirements*>(mPlug)},
    {Vst::IUnitInfo::iid, mUnits},
  };
  for (const Case& c : cases)
  {
    void* obj = nullptr;
    ASSERT_EQ(mComponent->queryInterface(c.iid, &obj), kResultOk);
    EXPECT_EQ(obj, c.expected);
    // Each successful query takes one reference, so releasing brings the count back to the
    // fixture's 1.
    EXPECT_EQ(mComponent->release(), 1u) << "the query took one reference";
  }
  // Zero asks the host for none of the optional process context fields.
  EXPECT_EQ(static_cast<Vst::IProcessContextRequirements*>(mPlug)->getProcessContextRequirements(),
            0u);
}

TEST_F(IPlugVST3Test, OtherIdsGetNoInterfaceAndNull)
{
  // These are interfaces the effect does not offer. obj starts non-null so the test can see each
  // refusal clear it.
  const Uid connectionPoint = MakeUid(0x70A4156F, 0x6E6E4026, 0x989148BF, 0xAA60D8D1);
  const Uid midiMapping = MakeUid(0xDF0FF9F7, 0x49B74669, 0xB63AB732, 0x7ADBF5E5);
  const char* const others[] = {connectionPoint,          midiMapping,   Vst::IEditController2::iid,
                                Vst::IComponentHandler::iid, IPlugView::iid, IPluginFactory::iid};
  for (const char* iid : others)
  {
    void* obj = this;
    EXPECT_EQ(mController->queryInterface(iid, &obj), kNoInterface);
    EXPECT_EQ(obj, nullptr);
  }
  EXPECT_EQ(mComponent->addRef(), 2u) << "no reference was taken";
  mComponent->release();
  // A null obj pointer is refused, not dereferenced.
  EXPECT_EQ(mComponent->queryInterface(Vst::IComponent::iid, nullptr), kInvalidArgument);
}

// There is no fixture here, so the effect's first reference is the one from new.
TEST(IPlugVST3Lifetime, StartsWithOneReferenceAndDeletesItselfAtZero)
{
  bool destroyed = false;
  Vst::IAudioProcessor* pProcessor = new TestEffect(&destroyed);
  EXPECT_EQ(pProcessor->addRef(), 2u);
  EXPECT_EQ(pProcessor->release(), 1u);
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(pProcessor->release(), 0u);
  EXPECT_TRUE(destroyed);
}

// Releasing the last reference without terminate must still give back the host context and the
// component handler.
TEST(IPlugVST3Lifetime, ReleaseWithoutTerminateGivesBackHostObjects)
{
  HostApplication host("host");
  ComponentHandler handler;
  TestEffect* pPlug = new TestEffect();
  static_cast<Vst::IComponent*>(pPlug)->initialize(&host);
  static_cast<Vst::IEditController*>(pPlug)->setComponentHandler(&handler);
  static_cast<Vst::IComponent*>(pPlug)->release();
  EXPECT_EQ(host.GetRefCount(), 1);
  EXPECT_EQ(handler.GetRefCount(), 1);
}

// ---- Life cycle ----

TEST_F(IPlugVST3Test, RepeatedInitializeAndTerminateAsArdourCallsThem)
{
  // Initialize delivers every parameter once to OnParamChange and once to the editor side, and
  // keeps one reference to the host context.
  Initialize();
  EXPECT_EQ(mPlug->TotalChanges(), kNumTestParams) << "every parameter delivered once";
  EXPECT_EQ(mPlug->mUIChanges[kMode], 1);
  EXPECT_EQ(mHost.GetRefCount(), 2) << "host context kept";

  // A second initialize, through the controller interface, neither delivers values again nor takes
  // another host reference.
  EXPECT_EQ(mController->initialize(&mHost), kResultOk);
  EXPECT_EQ(mPlug->TotalChanges(), kNumTestParams) << "second initialize resets nothing";
  EXPECT_EQ(mHost.GetRefCount(), 2);

  // terminate works through either interface. After both calls the host has only its own reference
  // left.
  EXPECT_EQ(mComponent->terminate(), kResultOk);
  EXPECT_EQ(mController->terminate(), kResultOk);
  EXPECT_EQ(mHost.GetRefCount(), 1);

  EXPECT_EQ(mComponent->initialize(&mHost), kResultOk) << "terminate then initialize";
  EXPECT_EQ(mHost.GetRefCount(), 2);
}

TEST_F(IPlugVST3Test, IdleTimerRunsOnTheHostRunLoopUntilTerminate)
{
  // The idle timer is registered at 20 ms on the run loop that the host context offers.
  ASSERT_EQ(mComponent->initialize(&mHostWithRunLoop), kResultOk);
  ASSERT_NE(mRunLoop.mTimer, nullptr);
  EXPECT_EQ(mRunLoop.mIntervalMs, 20u);

  mRunLoop.mTimer->onTimer();
  mRunLoop.mTimer->onTimer();
  EXPECT_EQ(mPlug->mIdles, 2);

  // terminate unregisters the timer and gives back the run loop and host references.
  mComponent->terminate();
  EXPECT_EQ(mRunLoop.mTimer, nullptr);
  EXPECT_EQ(mRunLoop.GetRefCount(), 1);
  EXPECT_EQ(mHostWithRunLoop.GetRefCount(), 1);
}

// The idle timer runs on the run loop of initialize's context, else on the one the factory
// received through setHostContext (the SDK's hosts offer it there only), else nowhere.
TEST(IPlugVST3RunLoop, IdleTimerRunsOnTheRunLoopTheHostOffers)
{
  // Where the test expects the idle timer to be registered.
  enum EWhere
  {
    kNowhere,
    kContext,
    kFactory
  };
  struct Case
  {
    const char* name;
    bool contextOffers;
    bool factoryOffers;
    EWhere expected;
  };
  const Case cases[] = {
    {"initialize's context", true, false, kContext},
    {"the factory's host context", false, true, kFactory},
    {"both", true, true, kContext},
    {"neither", false, false, kNowhere},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    RecordingRunLoop contextLoop;
    RecordingRunLoop factoryLoop;
    HostApplication context("host", c.contextOffers ? &contextLoop : nullptr);
    HostApplication factoryContext("factory host", &factoryLoop);
    // The global factory is replaced for each case and released at its end, so one case's host
    // context cannot leak into the next.
    gPluginFactory = new CPluginFactory(PFactoryInfo("Maker", "https://example.invalid",
                                                     "info@example.invalid",
                                                     PFactoryInfo::kUnicode));
    if (c.factoryOffers)
      gPluginFactory->setHostContext(&factoryContext);

    TestEffect* pPlug = new TestEffect();
    Vst::IComponent* pComponent = pPlug;
    ASSERT_EQ(pComponent->initialize(&context), kResultOk);
    EXPECT_EQ(contextLoop.mTimer != nullptr, c.expected == kContext);
    EXPECT_EQ(factoryLoop.mTimer != nullptr, c.expected == kFactory);
    for (RecordingRunLoop* pLoop : {&contextLoop, &factoryLoop})
    {
      if (pLoop->mTimer)
        pLoop->mTimer->onTimer();
    }
    // Each existing timer is fired once, so OnIdle runs exactly once unless no run loop was found.
    EXPECT_EQ(pPlug->mIdles, c.expected == kNowhere ? 0 : 1);

    // terminate must unregister from whichever loop it used, before the factory and the component
    // are released.
    pComponent->terminate();
    EXPECT_EQ(contextLoop.mTimer, nullptr);
    EXPECT_EQ(factoryLoop.mTimer, nullptr);
    gPluginFactory->release();
    pComponent->release();
    EXPECT_EQ(contextLoop.GetRefCount(), 1);
    EXPECT_EQ(factoryLoop.GetRefCount(), 1);
  }
}

// ---- Parameters ----

TEST_F(IPlugVST3Test, ParameterInfosDescribeEveryParameter)
{
  using PI = Vst::ParameterInfo;
  struct Case
  {
    Vst::ParamID id;
    const char* title;
    const char* units;
    int32 stepCount;
    int32 flags;
    double defaultNormalized;
  };
  // stepCount is 0 for continuous values and one less than the choices for lists. Advance's
  // default of 0 at the top of -15..0 is 1.0, and Gain's 0 in -12..12 is 0.5. kFlagCannotAutomate
  // leaves Gain with no flags. Solo B's units are skipped here and checked in TextsCrossAsUtf16.
  const Case cases[] = {
    {kAdvance, "Advance", "ms", 0, PI::kCanAutomate, 1.0},
    {kMode, "Mode", "", 2, PI::kCanAutomate | PI::kIsList, 0.0},
    {kGain, "Gain", "dB", 0, 0, 0.5},
    {kSoloA, "Solo A", "", 1, PI::kCanAutomate | PI::kIsList, 0.0},
    {kSoloB, "Solo B", nullptr, 1, PI::kCanAutomate | PI::kIsList, 0.0},
    {kBypassId, IPlugVST3::kBypassParamTitle, "", 1, PI::kCanAutomate | PI::kIsBypass, 0.0},
    {kPresetId, "Preset", "", 2, PI::kIsProgramChange | PI::kIsList, 0.0},
  };
  // Five parameters of the effect, then bypass, then preset.
  ASSERT_EQ(mController->getParameterCount(), 7);
  for (int32 i = 0; i < 7; ++i)
  {
    const Case& c = cases[i];
    PI info;
    ASSERT_EQ(mController->getParameterInfo(i, info), kResultOk);
    EXPECT_EQ(info.id, c.id);
    EXPECT_EQ(Ascii(info.title), c.title);
    if (c.units)
    {
      EXPECT_EQ(Ascii(info.units), c.units);
    }
    EXPECT_EQ(info.stepCount, c.stepCount) << c.title;
    EXPECT_EQ(info.flags, c.flags) << c.title;
    EXPECT_DOUBLE_EQ(info.defaultNormalizedValue, c.defaultNormalized) << c.title;
    EXPECT_EQ(info.unitId, 0);
  }
  // The wrapper's own bypass must not share a title with a plug-in's own Bypass parameter.
  EXPECT_STRNE(IPlugVST3::kBypassParamTitle, "Bypass") << "distinct from a plug-in's own Bypass";
  Vst::ParameterInfo info;
  EXPECT_EQ(mController->getParameterInfo(7, info), kResultFalse);
  EXPECT_EQ(mController->getParameterInfo(-1, info), kResultFalse);
}

TEST_F(IPlugVST3Test, ValuesShowAsTheParameterShowsThem)
{
  Initialize();
  struct Case
  {
    Vst::ParamID id;
    double normalized;
    const char* text;
  };
  // Advance at 0.6 is -15 + 0.6 x 15 = -6.0, and the float 0.6 shows the same. Mode 0.5 picks the
  // middle of three, "Mid". Gain 0.75 is -12 + 0.75 x 24 = 6.0. Preset 0.5 is the second of three
  // programs.
  const Case cases[] = {
    {kAdvance, 0.6, "-6.0"},
    {kAdvance, static_cast<float>(0.6), "-6.0"},
    {kMode, 0.5, "Mid"},
    {kGain, 0.75, "6.0"},
    {kSoloA, 1.0, "On"},
    {kBypassId, 1.0, "On"},
    {kBypassId, 0.0, "Off"},
    {kPresetId, 0.5, "Mid Forward"},
    {kPresetId, 1.0, "Loud"},
  };
  for (const Case& c : cases)
  {
    Vst::String128 text = {};
    ASSERT_EQ(mController->getParamStringByValue(c.id, c.normalized, text), kResultTrue);
    EXPECT_EQ(Ascii(text), c.text) << c.id << " at " << c.normalized;
  }
  // The text starts non-empty so the test can see an unknown id clear it. A NaN value is refused.
  Vst::String128 text = {'x', 0};
  EXPECT_EQ(mController->getParamStringByValue(99, 0.5, text), kResultFalse);
  EXPECT_EQ(text[0], 0);
  EXPECT_EQ(mController->getParamStringByValue(kMode, NAN, text), kResultFalse);
}

TEST_F(IPlugVST3Test, TextsReadBackThroughTheParameter)
{
  struct Case
  {
    Vst::ParamID id;
    const char* text;
    bool accepted;
    double normalized;
  };
  // Units may follow the number but must be the parameter's own; "-6 Hz" is refused. A value
  // beyond the range is clamped, so -100 gives normalised 0.0. List entries match regardless of
  // case. On refusal the value stays at -1.
  const Case cases[] = {
    {kAdvance, "-6 ms", true, 0.6},
    {kAdvance, "-6.0", true, 0.6},
    {kAdvance, "-100", true, 0.0},
    {kMode, "mid", true, 0.5},
    {kBypassId, "On", true, 1.0},
    {kBypassId, "off", true, 0.0},
    {kPresetId, "Loud", true, 1.0},
    {kAdvance, "abc", false, 0.0},
    {kAdvance, "", false, 0.0},
    {kAdvance, "-6 Hz", false, 0.0},
    {kBypassId, "maybe", false, 0.0},
    {kPresetId, "Nope", false, 0.0},
    {99, "1", false, 0.0},
  };
  for (const Case& c : cases)
  {
    std::u16string text = Utf16(c.text);
    Vst::ParamValue value = -1.0;
    const tresult result = mController->getParamValueByString(c.id, text.data(), value);
    EXPECT_EQ(result, c.accepted ? kResultTrue : kResultFalse) << c.text;
    EXPECT_NEAR(value, c.accepted ? c.normalized : -1.0, 1e-12) << c.text;
  }
}

TEST_F(IPlugVST3Test, TextsCrossAsUtf16)
{
  Vst::String128 text = {};
  ASSERT_EQ(mController->getParamStringByValue(kMode, 1.0, text), kResultTrue);
  // The last character needs a UTF-16 surrogate pair, and it must read back to the same normalised
  // value.
  EXPECT_EQ(std::u16string(text), u"S\u00EDde \U0001D11E");
  Vst::ParamValue value = 0.0;
  ASSERT_EQ(mController->getParamValueByString(kMode, text, value), kResultTrue);
  EXPECT_EQ(value, 1.0);

  Vst::ParameterInfo info;
  ASSERT_EQ(mController->getParameterInfo(kSoloB, info), kResultOk);
  // 126 units plus a two-unit character exceed the 127 a String128 holds before its terminator, so
  // the whole character is dropped.
  EXPECT_EQ(std::u16string(info.units), std::u16string(126, u'x'))
    << "cut before the character that does not fit";
}

TEST_F(IPlugVST3Test, PlainValuesFollowEachParameterShape)
{
  struct Case
  {
    Vst::ParamID id;
    double normalized;
    double plain;
  };
  // Mode 1.0 is the last index, 2. Preset 0.5 is program 1. Bypass is 0 or 1.
  const Case cases[] = {
    {kAdvance, 0.6, -6.0}, {kAdvance, 0.0, -15.0}, {kMode, 1.0, 2.0},
    {kGain, 0.75, 6.0},    {kPresetId, 0.5, 1.0},  {kBypassId, 1.0, 1.0},
  };
  for (const Case& c : cases)
  {
    EXPECT_DOUBLE_EQ(mController->normalizedParamToPlain(c.id, c.normalized), c.plain) << c.id;
    EXPECT_DOUBLE_EQ(mController->plainParamToNormalized(c.id, c.plain), c.normalized) << c.id;
  }
  // Unknown ids give 0 from every conversion.
  EXPECT_EQ(mController->normalizedParamToPlain(99, 0.5), 0.0);
  EXPECT_EQ(mController->plainParamToNormalized(99, 0.5), 0.0);
  EXPECT_EQ(mController->getParamNormalized(99), 0.0);
}

// Ardour keeps normalised values in single precision: -6 ms of -15..0 arrives as
// -5.99999964 ms, which a plug-in truncating to whole samples at 48 kHz turns into 287.
TEST_F(IPlugVST3Test, SinglePrecisionHostValuesLandOnTheStep)
{
  Initialize();
  // The float 0.6 is slightly above 0.6, giving -5.99999964 ms, which truncates to 287 samples.
  const double fromArdour = static_cast<float>(0.6);
  const IParam& advance = *mPlug->GetParam(kAdvance);
  ASSERT_EQ(MsToSamples(advance.FromNormalized(fromArdour), 48000.f), 287) << "the fault";

  // setParamNormalized lands this value on Advance's 0.1 step, -6.0, which gives 288 samples.
  ASSERT_EQ(mController->setParamNormalized(kAdvance, fromArdour), kResultTrue);
  EXPECT_EQ(advance.Value(), -6.0);
  EXPECT_EQ(MsToSamples(advance.Value(), 48000.f), 288);

  mController->setParamNormalized(kAdvance, 0.0);
  ParameterChanges changes;
  changes.AddChange(kAdvance, 0, fromArdour);
  // A block's queue with the same value lands on the same step.
  ASSERT_EQ(Flush(changes), kResultOk);
  EXPECT_EQ(advance.Value(), -6.0) << "through the process queue";

  mController->setParamNormalized(kAdvance, 0.61234);
  // A value that is not near a step is kept as given.
  EXPECT_DOUBLE_EQ(advance.Value(), advance.FromNormalized(0.61234)) << "off the step: kept";
  EXPECT_EQ(mController->normalizedParamToPlain(kAdvance, fromArdour), -6.0);
}

TEST_F(IPlugVST3Test, HostValueUpdatesParameterAndEditorOnly)
{
  Initialize();
  mController->setComponentHandler(&mHandler);
  const int changesBefore = mPlug->TotalChanges();

  // The value and the editor side change at once; the editor count goes from 1 after initialize to
  // 2. OnParamChange waits for the next block, and the host is not sent the value back as an edit.
  ASSERT_EQ(mController->setParamNormalized(kMode, 1.0), kResultTrue);
  EXPECT_EQ(mPlug->GetParam(kMode)->Value(), 2.0);
  EXPECT_EQ(mController->getParamNormalized(kMode), 1.0);
  EXPECT_EQ(mPlug->mUIChanges[kMode], 2);
  EXPECT_EQ(mPlug->mLastUISource, iplug::kDelegate);
  EXPECT_EQ(mPlug->TotalChanges(), changesBefore) << "OnParamChange waits for the block";
  EXPECT_TRUE(mHandler.GetCalls().empty()) << "never echoed with performEdit";

  // An unknown id or a NaN is refused, and the value stays where it was.
  EXPECT_EQ(mController->setParamNormalized(99, 0.5), kInvalidArgument);
  EXPECT_EQ(mController->setParamNormalized(kMode, NAN), kInvalidArgument);
  EXPECT_EQ(mController->getParamNormalized(kMode), 1.0);
}

// ---- Buses ----

TEST_F(IPlugVST3Test, OneMainAudioBusEachWayAndNoEventBus)
{
  // One main audio bus each way, two channels, active by default, and no event buses.
  EXPECT_EQ(mComponent->getBusCount(Vst::kAudio, Vst::kInput), 1);
  EXPECT_EQ(mComponent->getBusCount(Vst::kAudio, Vst::kOutput), 1);
  EXPECT_EQ(mComponent->getBusCount(Vst::kEvent, Vst::kInput), 0);
  EXPECT_EQ(mComponent->getBusCount(Vst::kEvent, Vst::kOutput), 0);

  Vst::BusInfo info;
  ASSERT_EQ(mComponent->getBusInfo(Vst::kAudio, Vst::kOutput, 0, info), kResultTrue);
  EXPECT_EQ(info.mediaType, Vst::kAudio);
  EXPECT_EQ(info.direction, Vst::kOutput);
  EXPECT_EQ(info.channelCount, 2);
  EXPECT_EQ(Ascii(info.name), "Output");
  EXPECT_EQ(info.busType, Vst::kMain);
  EXPECT_EQ(info.flags, Vst::BusInfo::kDefaultActive);
  EXPECT_EQ(mComponent->getBusInfo(Vst::kAudio, Vst::kInput, 1, info), kInvalidArgument);
  EXPECT_EQ(mComponent->getBusInfo(Vst::kEvent, Vst::kInput, 0, info), kInvalidArgument);
  EXPECT_EQ(mComponent->activateBus(Vst::kAudio, Vst::kInput, 0, true), kResultTrue);
  EXPECT_EQ(mComponent->activateBus(Vst::kAudio, Vst::kInput, 3, true), kInvalidArgument);
  TUID cid = {};
  // No separate controller class: the component is also the edit controller.
  EXPECT_EQ(mComponent->getControllerClassId(cid), kResultFalse);
}

TEST_F(IPlugVST3Test, ArrangementsOfTheChannelConfigurations)
{
  using namespace Vst::SpeakerArr;
  // Two channels that are not left and right, and a six-channel layout, both fall outside "1-1
  // 2-2".
  constexpr Vst::SpeakerArrangement kLeftCentre = Vst::kSpeakerL | Vst::kSpeakerC;
  constexpr Vst::SpeakerArrangement kSurround = kStereo | Vst::kSpeakerC | Vst::kSpeakerLs |
                                                Vst::kSpeakerRs | Vst::kSpeakerLfe;
  struct Case
  {
    Vst::SpeakerArrangement in;
    Vst::SpeakerArrangement out;
    tresult result;
    Vst::SpeakerArrangement nowIn;
    Vst::SpeakerArrangement nowOut;
  };
  // A refused pair still changes the arrangement. When the requested output is a supported width,
  // both sides follow it (stereo out gives stereo/stereo, mono out gives mono/mono); otherwise
  // both are set to stereo, even from mono/mono as in the case after the fourth.
  const Case cases[] = {
    {kMono, kMono, kResultTrue, kMono, kMono},
    {kStereo, kStereo, kResultTrue, kStereo, kStereo},
    {kMono, kStereo, kResultFalse, kStereo, kStereo},
    {kStereo, kMono, kResultFalse, kMono, kMono},
    {kLeftCentre, kLeftCentre, kResultFalse, kStereo, kStereo},
    {kSurround, kSurround, kResultFalse, kStereo, kStereo},
  };
  for (const Case& c : cases)
  {
    Vst::SpeakerArrangement in = c.in;
    Vst::SpeakerArrangement out = c.out;
    EXPECT_EQ(mProcessor->setBusArrangements(&in, 1, &out, 1), c.result) << c.in << "/" << c.out;
    for (const Vst::BusDirection dir : {Vst::kInput, Vst::kOutput})
    {
      Vst::SpeakerArrangement now = 0;
      Vst::BusInfo info;
      ASSERT_EQ(mProcessor->getBusArrangement(dir, 0, now), kResultTrue);
      ASSERT_EQ(mComponent->getBusInfo(Vst::kAudio, dir, 0, info), kResultTrue);
      EXPECT_EQ(now, dir == Vst::kInput ? c.nowIn : c.nowOut) << c.in << "/" << c.out;
      // The bus info and the effect's connected channel count follow the arrangement.
      EXPECT_EQ(info.channelCount, getChannelCount(now));
      EXPECT_EQ(mPlug->NChannelsConnected(static_cast<iplug::ERoute>(dir)), info.channelCount);
    }
  }

  Vst::SpeakerArrangement mono = kMono;
  EXPECT_EQ(mProcessor->setBusArrangements(&mono, 1, &mono, 1), kResultTrue);
  // A request without input buses is refused and leaves the mono arrangement in place.
  EXPECT_EQ(mProcessor->setBusArrangements(nullptr, 0, &mono, 1), kResultFalse);
  Vst::SpeakerArrangement now = 0;
  mProcessor->getBusArrangement(Vst::kOutput, 0, now);
  EXPECT_EQ(now, kMono) << "a refusal without buses keeps the arrangement";
}

TEST_F(IPlugVST3Test, ChannelConnectionsFollowBusActivation)
{
  // No input channels count as connected until setupProcessing.
  EXPECT_EQ(mPlug->NChannelsConnected(iplug::kInput), 0) << "the core's until the host sets up";
  ASSERT_EQ(Setup(Vst::kSample32), kResultOk);
  EXPECT_EQ(mPlug->NChannelsConnected(iplug::kInput), 2);
  // Deactivating the input bus disconnects its channels and leaves the output's alone.
  mComponent->activateBus(Vst::kAudio, Vst::kInput, 0, false);
  EXPECT_EQ(mPlug->NChannelsConnected(iplug::kInput), 0);
  EXPECT_EQ(mPlug->NChannelsConnected(iplug::kOutput), 2);
  mComponent->activateBus(Vst::kAudio, Vst::kInput, 0, true);
  EXPECT_EQ(mPlug->NChannelsConnected(iplug::kInput), 2);
}

// ---- Set-up ----

TEST_F(IPlugVST3Test, SetupRefusesWhatCannotBeProcessed)
{
  Initialize();
  ASSERT_EQ(Setup(Vst::kSample32, 256, 44100.), kResultOk);
  ASSERT_EQ(mPlug->mResets, 1);
  struct Case
  {
    int32 sampleSize;
    double rate;
  };
  // Refused: an unknown sample size code, a rate of zero or below, NaN and infinity. A refused
  // set-up runs no reset and keeps the previous rate and block size.
  const Case cases[] = {{2, 48000.}, {-1, 48000.}, {Vst::kSample32, 0.}, {Vst::kSample64, -48000.},
                        {Vst::kSample32, NAN}, {Vst::kSample32, INFINITY}};
  for (const Case& c : cases)
  {
    EXPECT_EQ(Setup(c.sampleSize, 512, c.rate), kResultFalse) << c.sampleSize << " " << c.rate;
    EXPECT_EQ(mPlug->mResets, 1) << "no reset";
    EXPECT_EQ(mPlug->GetSampleRate(), 44100.) << "the previous set-up stays";
    EXPECT_EQ(mPlug->GetBlockSize(), 256);
  }
  EXPECT_EQ(mProcessor->canProcessSampleSize(Vst::kSample32), kResultTrue);
  EXPECT_EQ(mProcessor->canProcessSampleSize(Vst::kSample64), kResultTrue);
  EXPECT_EQ(mProcessor->canProcessSampleSize(2), kResultFalse);

  // A maximum block of 0 is raised to 1, and any finite positive rate is taken as given.
  EXPECT_EQ(Setup(Vst::kSample64, 0, 1234.5678), kResultOk) << "any positive rate";
  EXPECT_EQ(mPlug->GetSampleRate(), 1234.5678);
  EXPECT_EQ(mPlug->GetBlockSize(), 1);
  EXPECT_EQ(mPlug->mResets, 2);
}

TEST_F(IPlugVST3Test, ActivationAndProcessingSwitchReachTheHooks)
{
  Initialize();
  ASSERT_EQ(Setup(Vst::kSample32), kResultOk);
  // Activation and deactivation each reach their hook once.
  EXPECT_EQ(mComponent->setActive(true), kResultOk);
  EXPECT_EQ(mComponent->setActive(false), kResultOk);
  EXPECT_EQ(mPlug->mActivations, 1);
  EXPECT_EQ(mPlug->mDeactivations, 1);

  // Switching processing on or off sets nothing up; off drops the audio history.
  const int resets = mPlug->mResets;
  EXPECT_EQ(mProcessor->setProcessing(true), kResultOk);
  EXPECT_EQ(mPlug->mStops, 0);
  EXPECT_EQ(mProcessor->setProcessing(false), kResultOk);
  EXPECT_EQ(mPlug->mStops, 1);
  EXPECT_EQ(mPlug->mResets, resets);
  // The effect reports no tail.
  EXPECT_EQ(mProcessor->getTailSamples(), 0u);
}

TEST_F(IPlugVST3Test, LatencyChangeReachesTheComponentHandler)
{
  Initialize();
  mController->setComponentHandler(&mHandler);
  // Latency is 0 until the first reset sets 3.
  EXPECT_EQ(mProcessor->getLatencySamples(), 0u);

  ASSERT_EQ(Setup(Vst::kSample32), kResultOk);
  EXPECT_EQ(mProcessor->getLatencySamples(), 3u);
  // The first set-up changes the latency from 0 to 3, so the handler receives kLatencyChanged.
  EXPECT_EQ(mHandler.TakeRestartFlags(), Vst::kLatencyChanged);

  ASSERT_EQ(Setup(Vst::kSample32), kResultOk);
  EXPECT_EQ(mHandler.TakeRestartFlags(), 0) << "same latency, no report";
}

// ---- Processing ----

template <typename Sample>
class IPlugVST3ProcessTest : public IPlugVST3Test
{
protected:
  // The VST3 sample size code that matches TypeParam.
  static constexpr int32 kSampleSize =
    std::is_same_v<Sample, double> ? Vst::kSample64 : Vst::kSample32;
};

using SampleTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(IPlugVST3ProcessTest, SampleTypes);

TYPED_TEST(IPlugVST3ProcessTest, OutputIsThePluginsProcessing)
{
  this->Start(this->kSampleSize, 64);
  // Out of place and then in place; in place, the output buffers are the input buffers.
  for (const bool inPlace : {false, true})
  {
    AudioBlock<TypeParam> block(48, inPlace);
    const auto input = block.in;
    ASSERT_EQ(this->mProcessor->process(block.data), kResultOk);
    for (int ch = 0; ch < 2; ++ch)
    {
      for (int i = 0; i < 48; ++i)
        ASSERT_EQ(block.Out(ch, i), -0.5f * input[ch][i]) << inPlace << " " << ch << " " << i;
    }
    // Processing clears the silence flags of the output.
    EXPECT_EQ(block.outBus.silenceFlags, 0u);
  }
}

// An output bus that the host has switched off gets silence and the flags that say so, block
// after block, whatever its buffers held; once it is back on, the plug-in's output returns.
TYPED_TEST(IPlugVST3ProcessTest, ADeactivatedOutputBusGetsSilenceAndItsFlags)
{
  this->Start(this->kSampleSize, 64);
  // The output bus is switched off before any block, and stays off for three blocks.
  ASSERT_EQ(this->mComponent->activateBus(Vst::kAudio, Vst::kOutput, 0, false), kResultTrue);
  for (int b = 0; b < 3; ++b)
  {
    AudioBlock<TypeParam> block(48);
    for (auto& channel : block.out)
      std::fill(channel.begin(), channel.end(), TypeParam(5));
    block.outBus.silenceFlags = 0;
    ASSERT_EQ(this->mProcessor->process(block.data), kResultOk);
    EXPECT_EQ(block.out, std::vector<std::vector<TypeParam>>(2, std::vector<TypeParam>(48)));
    EXPECT_EQ(block.outBus.silenceFlags, 3u);
  }
  ASSERT_EQ(this->mComponent->activateBus(Vst::kAudio, Vst::kOutput, 0, true), kResultTrue);
  AudioBlock<TypeParam> block(48);
  ASSERT_EQ(this->mProcessor->process(block.data), kResultOk);
  // Once the bus is back on, the effect's -0.5 x input returns.
  EXPECT_EQ(block.Out(1, 5), -0.5f * block.in[1][5]);
  EXPECT_EQ(block.outBus.silenceFlags, 0u);
}

TYPED_TEST(IPlugVST3ProcessTest, BlockLargerThanTheSetUpIsProcessedInChunks)
{
  this->Start(this->kSampleSize, 64);
  // 197 frames with a maximum of 64 run as 64, 64, 64 and 5: four blocks, the largest 64.
  AudioBlock<TypeParam> block(3 * 64 + 5);
  ASSERT_EQ(this->mProcessor->process(block.data), kResultOk);
  EXPECT_EQ(this->mPlug->mLargestBlock, 64);
  EXPECT_EQ(this->mPlug->mBlocks, 4);
  for (int i = 0; i < 3 * 64 + 5; ++i)
    ASSERT_EQ(block.Out(1, i), -0.5f * block.in[1][i]) << i;
}

TYPED_TEST(IPlugVST3ProcessTest, HostBypassGivesTheInputDelayedByTheLatency)
{
  this->Start(this->kSampleSize, 64);
  ASSERT_EQ(this->mProcessor->getLatencySamples(), 3u);
  // The host's bypass passes the input through, delayed by the 3-sample latency.
  ASSERT_EQ(this->mController->setParamNormalized(kBypassId, 1.0), kResultTrue);

  // Two blocks in place, so that the delay crosses a block boundary and the input must be
  // taken before the plug-in overwrites it.
  std::vector<TypeParam> sent;
  std::vector<TypeParam> received;
  for (int b = 0; b < 2; ++b)
  {
    // Each block is 40 frames processed in place, so the wrapper must keep the input before the
    // effect overwrites it.
    AudioBlock<TypeParam> block(40, true);
    sent.insert(sent.end(), block.in[0].begin(), block.in[0].end());
    ASSERT_EQ(this->mProcessor->process(block.data), kResultOk);
    received.insert(received.end(), block.in[0].begin(), block.in[0].end());
  }
  EXPECT_GT(this->mPlug->mBlocks, 0) << "the plug-in keeps running";
  for (size_t i = 0; i < received.size(); ++i)
    ASSERT_EQ(received[i], i < 3 ? TypeParam(0) : sent[i - 3]) << i;
}

TYPED_TEST(IPlugVST3ProcessTest, NothingIsAllocatedWhileProcessing)
{
  this->Start(this->kSampleSize, 64);
  AudioBlock<TypeParam> block(200);
  ParameterChanges changes;
  // A first block that carries a program change and other values goes unmeasured.
  changes.AddChange(kMode, 10, 0.5);
  changes.AddChange(kAdvance, 0, static_cast<float>(0.6));
  changes.AddChange(kBypassId, 0, 1.0);
  changes.AddChange(kPresetId, 0, 1.0);
  block.data.inputParameterChanges = &changes;
  ASSERT_EQ(this->mProcessor->process(block.data), kResultOk);

  for (int i = 0; i < 3; ++i)
  {
    // Back to the first preset on the user-interface side, so that every block restores one.
    this->mController->setParamNormalized(kPresetId, 0.0);
    // Counts allocations made while the scope is alive.
    AllocationCounter::Scope scope;
    this->mProcessor->process(block.data);
    EXPECT_EQ(scope.Allocations(), 0);
  }
  // Gain 6.0 is Loud's value, which shows the measured blocks did restore the preset.
  EXPECT_EQ(this->mPlug->GetParam(kGain)->Value(), 6.0) << "the preset was restored";
}

TEST_F(IPlugVST3Test, BlockBeforeSetupIsSilent)
{
  Initialize();
  AudioBlock<float> block(32);
  std::fill(block.out[0].begin(), block.out[0].end(), 1.f);
  // Before any set-up the block is processed as silence, without calling ProcessBlock. Both
  // channels are zeroed and flagged silent.
  ASSERT_EQ(mProcessor->process(block.data), kResultOk);
  EXPECT_EQ(mPlug->mBlocks, 0);
  for (const float sample : block.out[0])
    ASSERT_EQ(sample, 0.f);
  EXPECT_EQ(block.outBus.silenceFlags, 3u);
}

// A set-up that throws (an allocation or an FFT plan that failed) is refused at the boundary,
// and no block runs through the half-sized path until a set-up succeeds.
TEST_F(IPlugVST3Test, SetUpThatThrowsIsRefusedAndLeavesTheOutputSilent)
{
  Start(Vst::kSample32);
  // OnReset now throws, and the set-up must be refused, not let the exception through.
  mPlug->mThrowOnReset = true;
  EXPECT_EQ(Setup(Vst::kSample32), kResultFalse);
  EXPECT_EQ(mProcessor->setProcessing(false), kResultOk) << "stopping sets nothing up";

  const int blocks = mPlug->mBlocks;
  AudioBlock<float> block(32);
  // After a failed set-up, blocks are silent and never reach ProcessBlock.
  ASSERT_EQ(mProcessor->process(block.data), kResultOk);
  EXPECT_EQ(mPlug->mBlocks, blocks);
  for (const float sample : block.out[0])
    ASSERT_EQ(sample, 0.f);

  mPlug->mThrowOnReset = false;
  // A set-up that succeeds brings ProcessBlock back.
  ASSERT_EQ(Setup(Vst::kSample32), kResultOk);
  ASSERT_EQ(mProcessor->process(block.data), kResultOk);
  EXPECT_EQ(mPlug->mBlocks, blocks + 1);
}

TEST_F(IPlugVST3Test, FlushesApplyChangesWithoutAudio)
{
  Start(Vst::kSample32);
  const int blocks = mPlug->mBlocks;
  ParameterChanges changes;
  // Two points for Mode: 0.0 at offset 0 and 1.0 at offset 5.
  changes.AddChange(kMode, 0, 0.0);
  changes.AddChange(kMode, 5, 1.0);

  // No bus arrays at all.
  ASSERT_EQ(Flush(changes), kResultOk);
  EXPECT_EQ(mPlug->GetParam(kMode)->Value(), 2.0) << "the last point of the queue";
  // Only the last point is delivered. The count is 2: one from initialize and one from this flush.
  EXPECT_EQ(mPlug->mChanges[kMode], 2);

  // Bus arrays whose buses have no channels.
  Vst::AudioBusBuffers empty[2];
  Vst::ProcessData data;
  data.numInputs = 1;
  data.numOutputs = 1;
  data.inputs = &empty[0];
  data.outputs = &empty[1];
  EXPECT_EQ(mProcessor->process(data), kResultOk);
  data.numSamples = 16;
  EXPECT_EQ(mProcessor->process(data), kResultOk) << "samples but null channel arrays";
  EXPECT_EQ(mPlug->mBlocks, blocks);
}

TEST_F(IPlugVST3Test, UnknownQueuesAreIgnored)
{
  Start(Vst::kSample64);
  ParameterChanges changes;
  int32 index = 0;
  // A queue for kNoParamId and one for unknown id 77 are skipped without failing the block.
  changes.addParameterData(Vst::kNoParamId, index);
  changes.AddChange(77, 0, 0.5);
  changes.AddChange(kSoloA, 0, 1.0);
  ASSERT_EQ(Flush(changes), kResultOk);
  EXPECT_EQ(mPlug->GetParam(kSoloA)->Value(), 1.0);
  // Only Solo A is delivered on top of the initialize's five. Solo B is off, so nothing is
  // released.
  EXPECT_EQ(mPlug->TotalChanges(), kNumTestParams + 1);
}

TEST_F(IPlugVST3Test, HostBypassSwitchThroughTheQueue)
{
  Start(Vst::kSample32);
  ParameterChanges changes;
  changes.AddChange(kBypassId, 0, 1.0);
  ASSERT_EQ(Flush(changes), kResultOk);
  // A bypass arriving in a block switches the wrapper's bypass, and the controller reads it back.
  EXPECT_TRUE(mPlug->IsBypassed());
  EXPECT_EQ(mController->getParamNormalized(kBypassId), 1.0);
}

// ---- Edits ----

TEST_F(IPlugVST3Test, EditorGestureReachesTheComponentHandler)
{
  Initialize();
  mController->setComponentHandler(&mHandler);
  // Begin, perform and end from the effect reach the handler in order, as beginEdit, performEdit
  // and endEdit.
  mPlug->BeginInformHostOfParamChange(kMode);
  mPlug->SendParameterValueFromUI(kMode, 0.5);
  mPlug->EndInformHostOfParamChange(kMode);

  const std::vector<HandlerCall> calls = mHandler.GetCalls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].kind, HandlerCall::kBeginEdit);
  EXPECT_EQ(calls[1].kind, HandlerCall::kPerformEdit);
  EXPECT_EQ(calls[1].id, static_cast<Vst::ParamID>(kMode));
  EXPECT_EQ(calls[1].value, 0.5);
  EXPECT_EQ(calls[2].kind, HandlerCall::kEndEdit);
  // The controller holds one reference to the handler while it is set.
  EXPECT_EQ(mHandler.GetRefCount(), 2);

  mController->setComponentHandler(nullptr);
  EXPECT_EQ(mHandler.GetRefCount(), 1) << "released when replaced";
}

TEST_F(IPlugVST3Test, EditReportedInsideProcessGoesBackWithTheBlock)
{
  Start(Vst::kSample32);
  mController->setComponentHandler(&mHandler);
  ParameterChanges changes;
  changes.AddChange(kSoloB, 0, 1.0);
  // Solo B is switched on by a block first, so that Solo A can release it next.
  ASSERT_EQ(Flush(changes), kResultOk);

  // Solo A on while Solo B is on: the plug-in releases Solo B from its parameter handler.
  changes.Clear();
  changes.AddChange(kSoloA, 7, 1.0);
  ParameterChanges outputChanges;
  // Solo A at offset 7, with an output queue, so the release made inside process can travel back
  // to the host.
  ASSERT_EQ(Flush(changes, &outputChanges), kResultOk);

  EXPECT_EQ(mPlug->GetParam(kSoloB)->Value(), 0.0);
  vst3host::ParamValueQueue* pQueue = outputChanges.FindQueue(kSoloB);
  ASSERT_NE(pQueue, nullptr);
  int32 offset = -1;
  Vst::ParamValue value = -1.0;
  // The last point of Solo B's output queue is 0.0, the release.
  ASSERT_EQ(pQueue->getPoint(pQueue->getPointCount() - 1, offset, value), kResultTrue);
  EXPECT_EQ(value, 0.0);
  EXPECT_TRUE(mHandler.GetCalls().empty()) << "the handler is not called from process";

  // The same release outside process goes to the handler, inside the editor's gesture on
  // Solo A and with a gesture of its own, as hosts record edits only between beginEdit and
  // endEdit.
  mController->setParamNormalized(kSoloA, 0.0);
  mPlug->GetParam(kSoloB)->Set(1.0);
  mPlug->BeginInformHostOfParamChange(kSoloA);
  mPlug->SendParameterValueFromUI(kSoloA, 1.0);
  mPlug->EndInformHostOfParamChange(kSoloA);
  const std::vector<HandlerCall> calls = mHandler.GetCalls();
  using Call = std::pair<HandlerCall::Kind, Vst::ParamID>;
  std::vector<Call> sequence;
  for (const HandlerCall& call : calls)
    sequence.emplace_back(call.kind, call.id);
  const auto a = static_cast<Vst::ParamID>(kSoloA);
  const auto b = static_cast<Vst::ParamID>(kSoloB);
  // The release of Solo B is wrapped in its own begin and end, nested inside the editor's gesture
  // on Solo A.
  EXPECT_EQ(sequence, (std::vector<Call>{{HandlerCall::kBeginEdit, a},
                                         {HandlerCall::kPerformEdit, a},
                                         {HandlerCall::kBeginEdit, b},
                                         {HandlerCall::kPerformEdit, b},
                                         {HandlerCall::kEndEdit, b},
                                         {HandlerCall::kEndEdit, a}}));
}

// ---- State ----

TEST_F(IPlugVST3Test, ComponentStateRoundTrip)
{
  Initialize();
  // Loud is selected first and then edited, so the state saves edited values together with program
  // 2.
  mController->setParamNormalized(kPresetId, 1.0);
  mController->setParamNormalized(kMode, 1.0);
  mController->setParamNormalized(kAdvance, 0.6);
  const std::vector<std::uint8_t> state = SaveState();
  ASSERT_EQ(state.size(), static_cast<size_t>(kStateSize));

  TestEffect* pOther = new TestEffect();
  Vst::IComponent* pComponent = pOther;
  pComponent->initialize(&mHost);
  MemoryStream stream(state);
  ASSERT_EQ(pComponent->setState(&stream), kResultOk);
  EXPECT_EQ(pOther->GetParam(kMode)->Value(), 2.0);
  EXPECT_EQ(pOther->GetParam(kAdvance)->Value(), -6.0);
  EXPECT_EQ(pOther->GetCurrentPresetIdx(), 2) << "the selection travels with the values";
  // The count of 2 is one from initialize and one from the restore.
  EXPECT_EQ(pOther->mChanges[kMode], 2) << "restored values are delivered";
  pComponent->terminate();
  pComponent->release();
}

// A host's stream may hold more than the state, before it and after it: the state is read from
// the stream's position, and what follows it is left unread, whether a state of the values alone
// (as earlier versions wrote it) or a whole one.
TEST_F(IPlugVST3Test, StateIsWrittenAndReadAtTheStreamPositionAndTheRestLeftUnread)
{
  Initialize();
  mController->setParamNormalized(kGain, 1.0);
  MemoryStream stream;
  std::uint8_t header[3] = {'h', 'd', 'r'};
  stream.write(header, 3, nullptr);
  // The state is written at the stream's position after the 3-byte header, growing the stream to 3
  // + 48 bytes.
  ASSERT_EQ(mComponent->getState(&stream), kResultOk);
  ASSERT_EQ(stream.GetData().size(), 3u + kStateSize);
  EXPECT_EQ(stream.GetData()[0], 'h') << "the header stays";
  std::uint8_t trailer[5] = {'m', 'o', 'r', 'e', '!'};
  stream.write(trailer, 5, nullptr);

  mController->setParamNormalized(kGain, 0.0);
  // Reading starts at 3 and must stop after the 48 bytes, before the trailer.
  stream.seek(3, IBStream::kIBSeekSet, nullptr);
  ASSERT_EQ(mComponent->setState(&stream), kResultOk);
  EXPECT_EQ(mPlug->GetParam(kGain)->Value(), 12.0);
  EXPECT_EQ(stream.GetPosition(), 3 + kStateSize);

  std::vector<std::uint8_t> valuesAlone = DoublesAsBytes({-6.0, 2.0, 3.0, 1.0, 0.0});
  valuesAlone.insert(valuesAlone.end(), trailer, trailer + 5);
  MemoryStream earlier(valuesAlone);
  // Forty bytes of values alone are followed by the trailer. The trailer does not begin with the
  // selection tag, so reading ends after the values, at position 40.
  ASSERT_EQ(mComponent->setState(&earlier), kResultOk);
  EXPECT_EQ(Values(), (std::vector<double>{-6.0, 2.0, 3.0, 1.0, 0.0}));
  EXPECT_EQ(earlier.GetPosition(), kNumTestParams * 8);
}

TEST_F(IPlugVST3Test, BadComponentStatesAreRefusedAndChangeNothing)
{
  Initialize();
  mController->setParamNormalized(kMode, 0.5);
  const std::vector<double> good = {-6.0, 2.0, 6.0, 1.0, 0.0};
  std::vector<double> withNan = good;
  withNan[2] = NAN;
  std::vector<double> withInf = good;
  withInf[4] = INFINITY;
  std::vector<std::uint8_t> truncated = DoublesAsBytes(good);
  truncated.pop_back();
  // Empty, one byte short, a NaN and an infinity. Both the component and the controller refuse
  // each one, and no value moves.
  const std::vector<std::vector<std::uint8_t>> cases = {
    {}, truncated, DoublesAsBytes(withNan), DoublesAsBytes(withInf)};

  const std::vector<double> before = Values();
  for (size_t i = 0; i < cases.size(); ++i)
  {
    MemoryStream forComponent(cases[i]);
    EXPECT_EQ(mComponent->setState(&forComponent), kResultFalse) << "case " << i;
    MemoryStream forController(cases[i]);
    EXPECT_EQ(mController->setComponentState(&forController), kResultFalse) << "case " << i;
    EXPECT_EQ(Values(), before) << "case " << i;
  }
  EXPECT_EQ(mComponent->setState(nullptr), kResultFalse);
  EXPECT_EQ(mController->setComponentState(nullptr), kResultFalse);

  // Exactly five values, with no selection, are accepted.
  MemoryStream exact(DoublesAsBytes(good));
  EXPECT_EQ(mComponent->setState(&exact), kResultOk);
  EXPECT_EQ(Values(), good);
}

TEST_F(IPlugVST3Test, ComponentStateForTheControllerUpdatesValuesAndEditorOnly)
{
  Initialize();
  mController->setComponentHandler(&mHandler);
  const std::vector<double> restored = {-6.0, 1.0, 0.0, 0.0, 1.0};
  const int changesBefore = mPlug->TotalChanges();
  const int modeUIBefore = mPlug->mUIChanges[kMode];
  const int gainUIBefore = mPlug->mUIChanges[kGain];

  MemoryStream stream(DoublesAsBytes(restored));
  // The controller's copy of the state sets the values and tells the editor side without calling
  // OnParamChange. Mode moves from 0 to 1 and is told once; Gain is 0 before and after, so it is
  // not told.
  ASSERT_EQ(mController->setComponentState(&stream), kResultOk);
  EXPECT_EQ(Values(), restored);
  EXPECT_EQ(mPlug->TotalChanges(), changesBefore);
  EXPECT_EQ(mPlug->mUIChanges[kMode], modeUIBefore + 1);
  EXPECT_EQ(mPlug->mUIChanges[kGain], gainUIBefore) << "unchanged values are left alone";

  MemoryStream again(DoublesAsBytes(restored));
  ASSERT_EQ(mController->setComponentState(&again), kResultOk);
  EXPECT_EQ(mPlug->mUIChanges[kMode], modeUIBefore + 1) << "the same bytes twice: idempotent";
  // A restore never reaches the handler as an edit.
  EXPECT_TRUE(mHandler.GetCalls().empty());
}

// The validator's "Parameter Bypass persistence".
TEST_F(IPlugVST3Test, HostBypassPersistsThroughTheControllerState)
{
  Start(Vst::kSample32);
  ASSERT_EQ(mController->setParamNormalized(kBypassId, 1.0), kResultTrue);
  ASSERT_EQ(mController->getParamNormalized(kBypassId), 1.0);
  ParameterChanges changes;
  changes.AddChange(kBypassId, 0, 1.0);
  // The host switches bypass both on the controller and in a block, as a validator does.
  ASSERT_EQ(Flush(changes), kResultOk);

  MemoryStream componentState;
  MemoryStream controllerState;
  ASSERT_EQ(mComponent->getState(&componentState), kResultOk);
  ASSERT_EQ(mController->getControllerState(&controllerState), kResultOk);
  // Nine bytes: the tag, a bypass byte of 1, then the 32-bit preset index, here 0.
  EXPECT_EQ(controllerState.GetData(),
            (std::vector<std::uint8_t>{'C', 't', 'l', '1', 1, 0, 0, 0, 0}));

  // Bypass is switched off, then both states are restored in the host's order. The controller
  // state must bring it back on.
  mController->setParamNormalized(kBypassId, 0.0);
  componentState.seek(0, IBStream::kIBSeekSet, nullptr);
  ASSERT_EQ(mComponent->setState(&componentState), kResultOk);
  componentState.seek(0, IBStream::kIBSeekSet, nullptr);
  ASSERT_EQ(mController->setComponentState(&componentState), kResultOk);
  controllerState.seek(0, IBStream::kIBSeekSet, nullptr);
  ASSERT_EQ(mController->setControllerState(&controllerState), kResultOk);
  EXPECT_EQ(mController->getParamNormalized(kBypassId), 1.0);
}

TEST_F(IPlugVST3Test, BadControllerStatesAreRefused)
{
  mController->setParamNormalized(kBypassId, 1.0);
  // Refused: empty, tag only, one byte short, an unknown tag, a bypass byte that is neither 0 nor
  // 1, one byte too many, and indices outside the three presets. Each refusal leaves bypass at
  // 1.0.
  const std::vector<std::vector<std::uint8_t>> cases = {
    {},
    {'C', 't', 'l', '1'},
    {'C', 't', 'l', '1', 0, 0, 0, 0},
    {'C', 't', 'l', '2', 0, 0, 0, 0, 0},
    {'C', 't', 'l', '1', 2, 0, 0, 0, 0},
    {'C', 't', 'l', '1', 0, 0, 0, 0, 0, 0},
    {'C', 't', 'l', '1', 0, 99, 0, 0, 0},
    {'C', 't', 'l', '1', 0, 0xFF, 0xFF, 0xFF, 0xFF}};
  for (size_t i = 0; i < cases.size(); ++i)
  {
    MemoryStream stream(cases[i]);
    EXPECT_EQ(mController->setControllerState(&stream), kResultFalse) << "case " << i;
    EXPECT_EQ(mController->getParamNormalized(kBypassId), 1.0) << "case " << i;
  }
}

// ---- Programs ----

TEST_F(IPlugVST3Test, RootUnitWithTheFactoryPresetList)
{
  // A single root unit, 0 with parent -1, whose program list id is the preset parameter's id.
  ASSERT_EQ(mUnits->getUnitCount(), 1);
  Vst::UnitInfo unit;
  ASSERT_EQ(mUnits->getUnitInfo(0, unit), kResultTrue);
  EXPECT_EQ(unit.id, 0);
  EXPECT_EQ(unit.parentUnitId, -1);
  EXPECT_EQ(Ascii(unit.name), "Root");
  EXPECT_EQ(unit.programListId, static_cast<Vst::ProgramListID>(kPresetId));

  ASSERT_EQ(mUnits->getProgramListCount(), 1);
  Vst::ProgramListInfo list;
  ASSERT_EQ(mUnits->getProgramListInfo(0, list), kResultTrue);
  EXPECT_EQ(list.id, static_cast<Vst::ProgramListID>(kPresetId));
  EXPECT_EQ(Ascii(list.name), "Factory Presets");
  EXPECT_EQ(list.programCount, 3);

  const char* names[] = {"Default", "Mid Forward", "Loud"};
  for (int32 i = 0; i < 3; ++i)
  {
    Vst::String128 name = {};
    ASSERT_EQ(mUnits->getProgramName(list.id, i, name), kResultTrue);
    EXPECT_EQ(Ascii(name), names[i]);
  }
  Vst::String128 name = {};
  // Program 3 and list 5 do not exist, so their names are refused.
  EXPECT_NE(mUnits->getProgramName(list.id, 3, name), kResultTrue);
  EXPECT_NE(mUnits->getProgramName(5, 0, name), kResultTrue);
  // Program info, pitch names, unit by bus and program data are all refused or not implemented.
  // Unit 0 can be selected.
  EXPECT_EQ(mUnits->getProgramInfo(list.id, 0, "name", name), kResultFalse);
  EXPECT_EQ(mUnits->hasProgramPitchNames(list.id, 0), kResultFalse);
  EXPECT_EQ(mUnits->getProgramPitchName(list.id, 0, 60, name), kResultFalse);
  Vst::UnitID unitId = 5;
  EXPECT_EQ(mUnits->getUnitByBus(Vst::kAudio, Vst::kInput, 0, 0, unitId), kResultFalse);
  EXPECT_EQ(mUnits->setUnitProgramData(list.id, 0, nullptr), kNotImplemented);
  EXPECT_EQ(mUnits->selectUnit(0), kResultTrue);
  EXPECT_EQ(mUnits->getSelectedUnit(), 0);
}

// The host is told to re-read the values at the next idle tick, never from inside the
// host's own program change: Ardour 7 holds a lock there that its restartComponent takes too.
TEST_F(IPlugVST3Test, ProgramChangeFromTheControllerRestoresThePreset)
{
  ASSERT_EQ(mComponent->initialize(&mHostWithRunLoop), kResultOk);
  mController->setComponentHandler(&mHandler);
  // The controller's program change restores Mid Forward at once. Every parameter is delivered,
  // including Gain, whose value does not change; its count of 2 is one from initialize and one
  // from this recall.
  ASSERT_EQ(mController->setParamNormalized(kPresetId, 0.5), kResultTrue);
  EXPECT_EQ(mPlug->GetParam(kMode)->Value(), 1.0);
  EXPECT_EQ(mPlug->GetParam(kAdvance)->Value(), -6.0);
  EXPECT_EQ(mPlug->mChanges[kGain], 2) << "all parameters delivered";
  EXPECT_EQ(mController->getParamNormalized(kPresetId), 0.5);
  EXPECT_TRUE(mHandler.GetCalls().empty()) << "no restart from inside setParamNormalized";

  ASSERT_NE(mRunLoop.mTimer, nullptr);
  // kParamValuesChanged reaches the handler only at the idle tick.
  mRunLoop.mTimer->onTimer();
  EXPECT_EQ(mHandler.TakeRestartFlags(), Vst::kParamValuesChanged);
}

// A program arriving again recalls its preset only when some value has moved since the preset
// was chosen or a state restored, through either way: the host's resend after a restore, values
// and all in single precision, recalls nothing; the user's choice after an edit recalls it.
TEST_F(IPlugVST3Test, TheSelectedProgramAgainRecallsItOnlyAfterAnEdit)
{
  Start(Vst::kSample32);
  const std::vector<double> midForward = {-6.0, 1.0, 0.0, 0.0, 0.0};
  // A session saved as an edited Mid Forward, its advance off the parameter's steps.
  const std::vector<double> session = {-3.3333333333, 1.0, 0.0, 0.0, 0.0};
  for (const bool throughController : {true, false})
  {
    SCOPED_TRACE(throughController ? "setParamNormalized" : "a block's queue");
    // Sends a value either through the controller and then a block, or through a block alone.
    auto send = [&](Vst::ParamID id, double value) {
      if (throughController)
      {
        ASSERT_EQ(mController->setParamNormalized(id, value), kResultTrue);
      }
      ParameterChanges changes;
      changes.AddChange(id, 0, value);
      ASSERT_EQ(Flush(changes), kResultOk);
    };
    MemoryStream state(StateBytes(session, 1));
    ASSERT_EQ(mComponent->setState(&state), kResultOk);
    for (int i = 0; i < kNumTestParams; ++i)
      send(static_cast<Vst::ParamID>(i), static_cast<float>(mPlug->GetParam(i)->GetNormalized()));
    send(kPresetId, static_cast<float>(0.5));
    // The resend does not count as an edit, so the preset is not recalled. Advance stays within
    // float rounding of the session's value.
    EXPECT_NEAR(mPlug->GetParam(kAdvance)->Value(), session[kAdvance], 1e-5)
      << "the resend recalls nothing";
    EXPECT_EQ(mController->getParamNormalized(kPresetId), 0.5);

    // Gain is an edit, so choosing program 1 again now recalls Mid Forward exactly.
    send(kGain, 1.0);
    send(kPresetId, 0.5);
    EXPECT_EQ(Values(), midForward) << "the choice after an edit recalls";
    // A different program is always recalled.
    send(kPresetId, 0.0);
    EXPECT_EQ(mController->getParamNormalized(kPresetId), 0.0) << "another program is recalled";
  }
}

// The component state brings its selection back with its values; a state of the values alone
// (as earlier versions wrote it) selects the preset whose values it holds, or the first, never
// the selection of what was loaded before. The controller's state brings the session's
// selection too, and the host is told to read the values again.
TEST_F(IPlugVST3Test, ComponentStateSelectsThePresetItNamesOrHoldsAndTheControllerStateTheSessions)
{
  ASSERT_EQ(mComponent->initialize(&mHostWithRunLoop), kResultOk);
  mController->setComponentHandler(&mHandler);
  // Loud is selected and the pending restart drained, so the cases start from the same selection.
  ASSERT_EQ(mController->setParamNormalized(kPresetId, 1.0), kResultTrue);
  mRunLoop.mTimer->onTimer();
  mHandler.TakeRestartFlags();

  struct Case
  {
    const char* name;
    std::vector<std::uint8_t> state;
    std::vector<double> values;
    double selectedAfterwards;
  };
  const std::vector<double> midForward = {-6.0, 1.0, 0.0, 0.0, 0.0};
  const std::vector<double> noPreset = {-3.0, 1.0, 0.0, 0.0, 0.0};
  // A tag naming program 1 selects it even though its values differ. Values alone select the
  // preset they match, else program 0. An index beyond the three presets selects program 0.
  const Case cases[] = {
    {"an edited Mid Forward", StateBytes(noPreset, 1), noPreset, 0.5},
    {"the values of Mid Forward", DoublesAsBytes(midForward), midForward, 0.5},
    {"values of no preset", DoublesAsBytes(noPreset), noPreset, 0.0},
    {"a selection of no preset", StateBytes(noPreset, 3), noPreset, 0.0},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    // Loud is selected before each restore, so a leftover selection would show as 1.0.
    ASSERT_EQ(mController->setParamNormalized(kPresetId, 1.0), kResultTrue);
    MemoryStream forComponent(c.state);
    ASSERT_EQ(mComponent->setState(&forComponent), kResultOk);
    EXPECT_EQ(mController->getParamNormalized(kPresetId), c.selectedAfterwards);
    ASSERT_EQ(mController->setParamNormalized(kPresetId, 1.0), kResultTrue);
    MemoryStream forController(c.state);
    ASSERT_EQ(mController->setComponentState(&forController), kResultOk);
    EXPECT_EQ(mController->getParamNormalized(kPresetId), c.selectedAfterwards);
    EXPECT_EQ(Values(), c.values);
  }

  mRunLoop.mTimer->onTimer();
  mHandler.TakeRestartFlags();
  // Only the selection changes to program 2, shown as 1.0, with no values recalled. The restart
  // waits for the next tick.
  MemoryStream controllerState(std::vector<std::uint8_t>{'C', 't', 'l', '1', 0, 2, 0, 0, 0});
  ASSERT_EQ(mController->setControllerState(&controllerState), kResultOk);
  EXPECT_EQ(mController->getParamNormalized(kPresetId), 1.0);
  EXPECT_EQ(Values(), noPreset) << "a selection alone recalls nothing";
  EXPECT_EQ(mHandler.TakeRestartFlags(), 0) << "not from inside the host's restore";
  mRunLoop.mTimer->onTimer();
  EXPECT_EQ(mHandler.TakeRestartFlags(), Vst::kParamValuesChanged);
}

// A block that brings a program while another thread restores a state (here: from inside the
// restore) does not mix the two: its program waits for the next block.
TEST_F(IPlugVST3Test, AProgramFromABlockDuringARestoreWaitsForTheNextBlock)
{
  Start(Vst::kSample32);
  ParameterChanges program;
  program.AddChange(kPresetId, 0, 1.0);
  bool blockSent = false;
  // The program block runs once, from the first OnParamChange of the restore. blockSent keeps the
  // flush's own OnParamChange calls from running it again.
  mPlug->mDuringParamChange = [&] {
    if (!blockSent)
    {
      blockSent = true;
      ASSERT_EQ(Flush(program), kResultOk);
    }
  };
  const std::vector<double> state = {-3.0, 2.0, -6.0, 0.0, 0.0};
  MemoryStream stream(DoublesAsBytes(state));
  ASSERT_EQ(mComponent->setState(&stream), kResultOk);
  mPlug->mDuringParamChange = nullptr;
  ASSERT_TRUE(blockSent);
  // The restore completes with its own values, unmixed with Loud's.
  EXPECT_EQ(Values(), state);

  ParameterChanges none;
  ASSERT_EQ(Flush(none), kResultOk);
  // The next block, even an empty one, applies Loud whole: Gain 6 and Advance back to its default
  // 0.
  EXPECT_EQ(mPlug->GetParam(kGain)->Value(), 6.0) << "the program, whole, at the next block";
  EXPECT_EQ(mPlug->GetParam(kAdvance)->Value(), 0.0);
  EXPECT_EQ(mController->getParamNormalized(kPresetId), 1.0);
}

// ---- Editor notifications from inside process() ----

// Nothing reaches the editor side from inside process(): a value that a block brings, a solo
// that the plug-in releases there and a program chosen with a block are shown at the next idle
// tick, on its thread.
TEST_F(IPlugVST3Test, EditorHearsOfChangesFromInsideProcessAtTheNextIdleTick)
{
  ASSERT_EQ(mComponent->initialize(&mHostWithRunLoop), kResultOk);
  ASSERT_EQ(Setup(Vst::kSample32), kResultOk);
  ASSERT_EQ(mComponent->setActive(true), kResultOk);
  ParameterChanges changes;
  changes.AddChange(kSoloB, 0, 1.0);
  ASSERT_EQ(Flush(changes), kResultOk);
  // The tick tells the editor of the value that the block's OnParamChange left.
  mRunLoop.mTimer->onTimer();
  EXPECT_EQ(mPlug->mLastUIValue[kSoloB], 1.0) << "the block's value, after OnParamChange";

  const std::array<int, kNumTestParams> before = mPlug->mUIChanges;
  changes.Clear();
  changes.AddChange(kSoloA, 0, 1.0);
  ASSERT_EQ(Flush(changes), kResultOk);
  changes.Clear();
  changes.AddChange(kPresetId, 0, 1.0);
  ASSERT_EQ(Flush(changes), kResultOk);
  // Neither the release of Solo B nor the program change reached the editor side during process.
  EXPECT_EQ(mPlug->mUIChanges, before);

  mRunLoop.mTimer->onTimer();
  // Solo B is told three times at the tick: the release sent as a UI value, the same release
  // through the delegate, and the program restore.
  EXPECT_EQ(mPlug->mUIChanges[kSoloB], before[kSoloB] + 3)
    << "the release (as an edit and to the controls), then the program";
  for (int i = 0; i < kNumTestParams; ++i)
  {
    EXPECT_GT(mPlug->mUIChanges[i], before[i]) << i;
    EXPECT_EQ(mPlug->mLastUIValue[i], mPlug->GetParam(i)->GetNormalized()) << i;
  }
  EXPECT_EQ(mPlug->mLastUISource, iplug::kDelegate);
}

// More notifications than fit between two ticks: the tick shows every current value once.
TEST_F(IPlugVST3Test, EditorNotificationsBeyondTheQueueBecomeOneResendOfEveryValue)
{
  ASSERT_EQ(mComponent->initialize(&mHostWithRunLoop), kResultOk);
  ParameterChanges changes;
  // One program change more than the per-parameter editor queue holds.
  const int recalls = IPlugVST3::kEditorQueuePerParam + 1;
  for (int i = 0; i < recalls; ++i)
  {
    changes.Clear();
    // The recall alternates between Mid Forward (0.5) and Loud (1.0). The assert below checks that
    // Mid Forward came last.
    changes.AddChange(kPresetId, 0, i % 2 ? 1.0 : 0.5);
    ASSERT_EQ(Flush(changes), kResultOk);
  }
  ASSERT_EQ(mPlug->GetParam(kMode)->Value(), 1.0) << "Mid Forward last";
  const std::array<int, kNumTestParams> before = mPlug->mUIChanges;
  mRunLoop.mTimer->onTimer();
  for (int i = 0; i < kNumTestParams; ++i)
  {
    // The overflowed queue turns into one notification per parameter with its current value.
    EXPECT_EQ(mPlug->mUIChanges[i], before[i] + 1) << i;
    EXPECT_EQ(mPlug->mLastUIValue[i], mPlug->GetParam(i)->GetNormalized()) << i;
  }
}

// Blocks on an audio thread of their own while the user-interface thread runs the idle timer
// and reads values: the editor side is only ever called on the user-interface thread.
TEST_F(IPlugVST3Test, EditorSideStaysOnTheUserInterfaceThreadWhileBlocksRun)
{
  ASSERT_EQ(mComponent->initialize(&mHostWithRunLoop), kResultOk);
  ASSERT_EQ(Setup(Vst::kSample32), kResultOk);
  ASSERT_EQ(mComponent->setActive(true), kResultOk);
  std::atomic<bool> stop{false};
  // Alternates the two solos on every block. Every 7th block also carries a program from the cycle
  // 0, 0.5 and 1.0.
  std::thread audio([&] {
    ParameterChanges changes;
    for (int i = 0; !stop.load(); ++i)
    {
      changes.Clear();
      changes.AddChange(i % 2 ? kSoloA : kSoloB, 0, 1.0);
      if (i % 7 == 0)
        changes.AddChange(kPresetId, 0, (i / 7) % 3 * 0.5);
      Flush(changes);
    }
  });
  // The test thread acts as the UI thread: it runs 200 idle ticks and reads values while blocks
  // run.
  for (int tick = 0; tick < 200; ++tick)
  {
    mRunLoop.mTimer->onTimer();
    for (const Vst::ParamID id : {Vst::ParamID{kSoloA}, Vst::ParamID{kSoloB}, kPresetId})
      mController->getParamNormalized(id);
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  stop = true;
  audio.join();
  mRunLoop.mTimer->onTimer();
  EXPECT_EQ(mPlug->mUICallsOffTheUIThread, 0);
  // Some notifications arrived, and every one of them was on the UI thread.
  EXPECT_GT(mPlug->mUIChanges[kSoloA] + mPlug->mUIChanges[kSoloB], 2);
}

// A host that restores state or sets a value on a thread of its own: the values take effect at
// once, the editor side hears of them only at the next idle tick, on the user-interface thread,
// as one resend of every value.
TEST_F(IPlugVST3Test, EditorNotificationsFromAnotherThreadBecomeAResendAtTheIdleTick)
{
  ASSERT_EQ(mComponent->initialize(&mHostWithRunLoop), kResultOk);
  const std::vector<std::uint8_t> state = DoublesAsBytes({-6.0, 2.0, 3.0, 1.0, 0.0});
  const std::array<int, kNumTestParams> before = mPlug->mUIChanges;
  // The host thread restores a state and sets Gain; both take effect before join returns.
  std::thread host([&] {
    MemoryStream stream(state);
    EXPECT_EQ(mComponent->setState(&stream), kResultOk);
    mController->setParamNormalized(kGain, 1.0);
  });
  host.join();
  EXPECT_EQ(mPlug->GetParam(kMode)->Value(), 2.0);
  EXPECT_EQ(mPlug->GetParam(kGain)->Value(), 12.0);
  // Nothing reached the editor side from that thread.
  EXPECT_EQ(mPlug->mUIChanges, before);

  mRunLoop.mTimer->onTimer();
  for (int i = 0; i < kNumTestParams; ++i)
  {
    // One resend of every value at the tick, on the UI thread.
    EXPECT_EQ(mPlug->mUIChanges[i], before[i] + 1) << i;
    EXPECT_EQ(mPlug->mLastUIValue[i], mPlug->GetParam(i)->GetNormalized()) << i;
  }
  // A second tick finds nothing pending.
  mRunLoop.mTimer->onTimer();
  EXPECT_EQ(mPlug->mUIChanges[kMode], before[kMode] + 1) << "one resend only";
  EXPECT_EQ(mPlug->mUICallsOffTheUIThread, 0);
}

TEST_F(IPlugVST3Test, ProgramChangeThroughTheQueueWaitsForTheIdleTickToTellTheHost)
{
  ASSERT_EQ(mComponent->initialize(&mHostWithRunLoop), kResultOk);
  mController->setComponentHandler(&mHandler);
  ParameterChanges changes;
  // A program arriving as a float in a block restores Loud without calling the handler.
  changes.AddChange(kPresetId, 0, static_cast<float>(1.0));
  ASSERT_EQ(Flush(changes), kResultOk);
  EXPECT_EQ(mPlug->GetParam(kGain)->Value(), 6.0);
  EXPECT_EQ(mController->getParamNormalized(kPresetId), 1.0);
  EXPECT_TRUE(mHandler.GetCalls().empty());

  const int gainChanges = mPlug->mChanges[kGain];
  // The same program again, with no value edited since, restores nothing: Gain is not delivered
  // again.
  ASSERT_EQ(Flush(changes), kResultOk);
  EXPECT_EQ(mPlug->mChanges[kGain], gainChanges) << "the current program is not restored again";

  ASSERT_NE(mRunLoop.mTimer, nullptr);
  // The idle tick tells the host to read the values again.
  mRunLoop.mTimer->onTimer();
  EXPECT_EQ(mHandler.TakeRestartFlags(), Vst::kParamValuesChanged);
}

} // namespace
