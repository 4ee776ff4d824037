// State and factory presets of the built Veltoran bundle as a DAW uses them: saving and
// restoring, refusing damaged state, restoring while processing, and choosing presets through
// the program-change parameter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "BundleFixture.h"
#include "MemoryStream.h"

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace vst3host;
using namespace bundletest;

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr size_t kValuesSize = 19 * sizeof(double);
// The values, then the selected preset: a tag and a 32-bit index.
constexpr size_t kComponentStateSize = kValuesSize + 8;

Bytes Doubles(const std::vector<double>& values) {
  Bytes bytes(values.size() * sizeof(double));
  std::memcpy(bytes.data(), values.data(), bytes.size());
  return bytes;
}

Bytes RandomBytes(size_t count, unsigned seed) {
  std::mt19937 generator(seed);
  Bytes bytes(count);
  for (std::uint8_t& byte : bytes) {
    byte = static_cast<std::uint8_t>(generator());
  }
  return bytes;
}

class VeltoranBundleStateTest : public VeltoranBundleTest {
protected:
  // Settings away from the defaults, so that a change to any of them shows.
  static std::vector<Setting> SomeSettings() {
    return {{"Freq", 1200}, {"Mode", 2},   {"Wet", -6},       {"SplitBand", 1}, {"LowsRange", 0},
            {"AheadLow15", -3.7}, {"HighsRange", 1}, {"AheadHigh50", -12.5}, {"LowTrim", -1.5}, {"Pol-H", 1},
            {"Dry", -20}, {"IOTrim", 2.3}};
  }
};

TEST_F(VeltoranBundleStateTest, RestoresItsStateByteForByteInAFreshInstance) {
  const ParameterDescription program = *mPlugin->FindProgramChangeParameter();
  mPlugin->SetParameter(program.id, AsHostSends(7.0 / program.stepCount));
  SetPlain(*mPlugin, SomeSettings());
  mPlugin->SetParameter(HostBypassId(*mPlugin), 1.0);
  mPlugin->Configure({});
  mPlugin->Activate();
  ASSERT_EQ(mPlugin->Flush(), kResultOk);
  const PluginState saved = mPlugin->SaveState();
  EXPECT_EQ(saved.component.size(), kComponentStateSize);

  std::unique_ptr<PluginInstance> fresh = NewInstance();
  ASSERT_EQ(fresh->LoadState(saved), kResultOk);
  const PluginState again = fresh->SaveState();
  EXPECT_EQ(again.component, saved.component);
  EXPECT_EQ(again.controller, saved.controller);
  std::map<ParamID, double> expected = AllValues(*mPlugin);
  for (const auto& [id, value] : AllValues(*fresh)) {
    EXPECT_EQ(value, expected[id]) << "parameter " << id;
  }
  // The component's state alone brings the selection (Kickwoof) back too.
  std::unique_ptr<PluginInstance> componentOnly = NewInstance();
  MemoryStream component(saved.component);
  ASSERT_EQ(componentOnly->GetComponent()->setState(&component), kResultOk);
  EXPECT_EQ(componentOnly->GetNormalized(program.id), expected[program.id]);
  EXPECT_EQ(componentOnly->Close(), 0u);

  // The restored values reach the audio as well: both instances play alike.
  fresh->Configure({});
  fresh->Activate();
  for (PluginInstance* plugin : {mPlugin.get(), fresh.get()}) {
    plugin->SetParameter(HostBypassId(*plugin), 0.0);
  }
  Channels<float> input = Noise<float>(2, 16000, 3);
  Mute(input, 6500);
  const Channels<float> original = Process(*mPlugin, input, 512);
  EXPECT_EQ(Process(*fresh, input, 512), original);
  EXPECT_FALSE(IsDelayed(original[0], input[0], mPlugin->GetLatency()));
  EXPECT_EQ(fresh->Close(), 0u);
}

// A damaged component state is refused by the component and by the controller, and leaves
// every value as it was; the instance goes on working.
TEST_F(VeltoranBundleStateTest, RefusesDamagedComponentStates) {
  SetPlain(*mPlugin, SomeSettings());
  mPlugin->Configure({});
  mPlugin->Activate();
  ASSERT_EQ(mPlugin->Flush(), kResultOk);
  const PluginState good = mPlugin->SaveState();
  const std::map<ParamID, double> before = AllValues(*mPlugin);

  const auto withValue = [&](size_t index, double value) {
    Bytes bytes = good.component;
    std::memcpy(bytes.data() + index * sizeof(double), &value, sizeof(double));
    return bytes;
  };
  const auto cut = [&](size_t size) { return Bytes(good.component.begin(), good.component.begin() + size); };
  struct Case {
    const char* name;
    Bytes bytes;
  };
  const Case cases[] = {
      {"empty", {}},
      {"one byte", cut(1)},
      {"one value", cut(sizeof(double))},
      {"one byte short of the values", cut(kValuesSize - 1)},
      {"one value short", cut(kValuesSize - sizeof(double))},
      {"a NaN", withValue(5, std::numeric_limits<double>::quiet_NaN())},
      {"an infinity", withValue(0, std::numeric_limits<double>::infinity())},
      {"a negative infinity", withValue(18, -std::numeric_limits<double>::infinity())},
      {"bytes of 0xFF", Bytes(kComponentStateSize, 0xFF)},
      {"random bytes", RandomBytes(100, 1)},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.name);
    EXPECT_NE(mPlugin->LoadState({entry.bytes, good.controller}), kResultOk);
    MemoryStream stream(entry.bytes);
    EXPECT_NE(mPlugin->GetController()->setComponentState(&stream), kResultOk);
    EXPECT_EQ(AllValues(*mPlugin), before);
    EXPECT_EQ(mPlugin->SaveState().component, good.component);
  }
  // It plays as an instance given the good state does, sample for sample.
  std::unique_ptr<PluginInstance> reference = NewInstance();
  ASSERT_EQ(reference->LoadState(good), kResultOk);
  reference->Configure({});
  reference->Activate();
  const Channels<float> input = Noise<float>(2, mPlugin->GetLatency() + 4096);
  const Channels<float> expected = Process(*reference, input, 512);
  EXPECT_EQ(Process(*mPlugin, input, 512), expected);
  EXPECT_FALSE(IsDelayed(expected[0], input[0], mPlugin->GetLatency())) << "the settings act";
  EXPECT_EQ(reference->Close(), 0u);
}

// A host's stream may hold more than the state: a container, a preallocated buffer, a later
// version of ours that adds to it. The state is taken, by the component and by the controller,
// and what follows it is left unread.
TEST_F(VeltoranBundleStateTest, RestoresStatesFollowedByMoreBytes) {
  const ParameterDescription program = *mPlugin->FindProgramChangeParameter();
  mPlugin->SetParameter(program.id, AsHostSends(4.0 / program.stepCount));
  SetPlain(*mPlugin, SomeSettings());
  ASSERT_EQ(mPlugin->Flush(), kResultOk);
  const PluginState saved = mPlugin->SaveState();
  const std::map<ParamID, double> session = AllValues(*mPlugin);
  std::map<ParamID, double> sessionWithoutSelection = session;
  sessionWithoutSelection[program.id] = 0.0;  // values of no preset: the first is selected

  const auto followedBy = [](Bytes bytes, const Bytes& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return bytes;
  };
  const Bytes valuesAlone(saved.component.begin(), saved.component.begin() + kValuesSize);
  struct Case {
    const char* name;
    Bytes stream;
    size_t stateSize;
    const std::map<ParamID, double>& values;
  };
  const Case cases[] = {
      {"one byte more", followedBy(saved.component, {0}), kComponentStateSize, session},
      {"two states", followedBy(saved.component, saved.component), kComponentStateSize, session},
      {"a preallocated buffer (zeros up to its size)", followedBy(saved.component, Bytes(4096, 0)),
       kComponentStateSize, session},
      {"another's bytes", followedBy(saved.component, RandomBytes(64, 2)), kComponentStateSize, session},
      {"an earlier version's state and more", followedBy(valuesAlone, {'a', 'b', 'c'}), kValuesSize,
       sessionWithoutSelection},
      {"an earlier version's state and a full one", followedBy(valuesAlone, saved.component), kValuesSize,
       sessionWithoutSelection},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.name);
    std::unique_ptr<PluginInstance> fresh = NewInstance();
    MemoryStream component(entry.stream);
    ASSERT_EQ(fresh->GetComponent()->setState(&component), kResultOk);
    EXPECT_EQ(component.GetPosition(), static_cast<int64>(entry.stateSize));
    MemoryStream forController(entry.stream);
    ASSERT_EQ(fresh->GetController()->setComponentState(&forController), kResultOk);
    EXPECT_EQ(forController.GetPosition(), static_cast<int64>(entry.stateSize));
    EXPECT_EQ(AllValues(*fresh), entry.values);
    EXPECT_EQ(fresh->Close(), 0u);
  }
}

// A state of the right size whose values are out of range or off their steps is taken with
// every value brought into its range and onto its step.
TEST_F(VeltoranBundleStateTest, ClampsStoredValuesIntoTheirRanges) {
  std::vector<double> values(19, 1e300);
  values[0] = -1e300;                                  // Freq
  values[5] = 2.6;                                     // Mode
  values[12] = std::numeric_limits<double>::denorm_min();  // Dry
  values[13] = -1e-300;                                // Wet
  ASSERT_EQ(mPlugin->LoadState({Doubles(values), mPlugin->SaveState().controller}), kResultOk);
  std::map<std::string, double> expected;
  for (const ParameterFacts& facts : PluginParameters()) {
    expected[facts.title] = facts.high;
  }
  expected["Freq"] = 60;
  expected["Mode"] = 3;
  expected["Dry"] = 0.0;
  expected["Wet"] = 0.0;
  for (const ParameterFacts& facts : PluginParameters()) {
    const ParamID id = Parameter(facts.title).id;
    EXPECT_NEAR(mPlugin->NormalizedToPlain(id, mPlugin->GetNormalized(id)), expected[facts.title], 1e-9)
        << facts.title;
  }
  for (size_t index = 0; index < 19; ++index) {
    double stored = 0;
    std::memcpy(&stored, mPlugin->SaveState().component.data() + index * sizeof(double), sizeof(double));
    EXPECT_TRUE(std::isfinite(stored)) << index;
  }
}

TEST_F(VeltoranBundleStateTest, RefusesDamagedControllerStates) {
  mPlugin->SetParameter(HostBypassId(*mPlugin), 1.0);
  const PluginState good = mPlugin->SaveState();
  ASSERT_EQ(good.controller.size(), 9u);
  // Tag, host bypass byte, then the selected preset as a 32-bit little-endian index.
  const auto with = [&](size_t index, std::uint8_t value) {
    Bytes bytes = good.controller;
    bytes[index] = value;
    return bytes;
  };
  const auto withBypass = [&](std::uint8_t value) { return with(4, value); };
  Bytes longer = withBypass(0);
  longer.push_back(0);
  Bytes otherTag = withBypass(0);
  otherTag[0] = 'X';
  struct Case {
    const char* name;
    Bytes bytes;
  };
  const Case cases[] = {
      {"empty", {}}, {"tag only", Bytes(good.controller.begin(), good.controller.begin() + 4)},
      {"one byte short", Bytes(good.controller.begin(), good.controller.end() - 1)},
      {"switch 2", withBypass(2)}, {"another tag", otherTag}, {"one byte too many", longer},
      {"preset 14", with(5, 14)}, {"negative preset", with(8, 0x80)},
      {"random bytes", RandomBytes(64, 4)},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.name);
    MemoryStream stream(entry.bytes);
    EXPECT_NE(mPlugin->GetController()->setControllerState(&stream), kResultOk);
    EXPECT_EQ(mPlugin->GetNormalized(HostBypassId(*mPlugin)), 1.0);
  }
  MemoryStream off(withBypass(0));
  EXPECT_EQ(mPlugin->GetController()->setControllerState(&off), kResultOk);
  EXPECT_EQ(mPlugin->GetNormalized(HostBypassId(*mPlugin)), 0.0);
}

// Ardour restores a project while processing is on, then sends every value again, rounded to
// single precision, with the next block.
TEST_F(VeltoranBundleStateTest, RestoresWhileProcessingAsArdourDoes) {
  std::unique_ptr<PluginInstance> source = NewInstance();
  SetPlain(*source, {{"Mode", 3}, {"SplitBand", 0}, {"LowsRange", 0}, {"AheadLow15", -10}});
  ASSERT_EQ(source->Flush(), kResultOk);
  const PluginState saved = source->SaveState();
  EXPECT_EQ(source->Close(), 0u);

  mPlugin->Configure({.sampleRate = 44100, .maxBlockSize = 1024});
  mPlugin->Activate();
  Process(*mPlugin, Channels<float>(2, std::vector<float>(8192)), 1024);
  ASSERT_EQ(mPlugin->LoadState(saved), kResultOk);
  for (const auto& [id, value] : AllValues(*mPlugin)) {
    mPlugin->QueueParameterChange(id, AsHostSends(value));
  }
  ExpectHaasOutput<float>(*mPlugin, 441, 1024);
  EXPECT_EQ(mPlugin->SaveState().component, saved.component);
}

// Programs as a user expects them, in the orders that hosts restore in and resend values. A
// session was saved after choosing Haas10L and moving AheadLow15 to -5 ms. Each row is what the
// host and the user do, in order, with checks of the values (every parameter, the program's
// selection and the host bypass) and the audio where they stand. Every row runs twice: with
// choices, edits and resends through setParamNormalized and the next block (as Ardour sends
// them), and through the next block alone (automation, hosts that only queue).
enum class Act {
  kChooseHaas10L,
  kChooseHaas15R,
  kChooseDefault,
  kEditAheadLow15,  // to -5 ms
  kEditWet,         // to -20 dB
  // The session's component state given to setState, then the same bytes to setComponentState.
  kComponentState,
  kControllerState,
  // Every value and the program again, as the host has them, in single precision.
  kResend,
  // Checks: the session's values and selection, or a preset's, and the audio they give.
  kExpectSession,
  kExpectHaas10L,
  kExpectDefault,
};

struct ProgramRow {
  const char* name;
  std::vector<Act> acts;
};

std::vector<ProgramRow> ProgramRows() {
  using enum Act;
  return {
      {"a fresh instance: Wet down, then Default", {kEditWet, kChooseDefault, kExpectDefault}},
      {"Haas10L, AheadLow15 moved, Haas10L again",
       {kChooseHaas10L, kEditAheadLow15, kExpectSession, kChooseHaas10L, kExpectHaas10L}},
      {"component, controller (values read between them), resend",
       {kChooseHaas15R, kComponentState, kExpectSession, kControllerState, kExpectSession, kResend,
        kExpectSession, kEditWet, kChooseHaas10L, kExpectHaas10L}},
      {"component, resend, controller, resend",
       {kChooseHaas15R, kComponentState, kResend, kExpectSession, kControllerState, kResend, kExpectSession,
        kEditWet, kChooseHaas10L, kExpectHaas10L}},
      {"component alone, resend",
       {kChooseHaas15R, kComponentState, kExpectSession, kResend, kExpectSession, kEditWet, kChooseHaas10L,
        kExpectHaas10L}},
      {"controller, component, resend",
       {kChooseHaas15R, kControllerState, kComponentState, kExpectSession, kResend, kExpectSession, kEditWet,
        kChooseHaas10L, kExpectHaas10L}},
  };
}

class VeltoranProgramTest : public VeltoranBundleStateTest {
protected:
  void SetUp() override {
    VeltoranBundleStateTest::SetUp();
    mProgram = *mPlugin->FindProgramChangeParameter();
    EXPECT_EQ(mPlugin->FindProgramList(mProgram)->programNames[4], "Haas10L");
    mDefault = AllValues(*mPlugin);
    std::unique_ptr<PluginInstance> source = NewInstance();
    Choose(*source, 4, true);
    mHaas10L = AllValues(*source);
    Edit(*source, "AheadLow15", -5, true);
    mSession = source->SaveState();
    mSessionValues = AllValues(*source);
    EXPECT_EQ(source->Close(), 0u);
  }

  // One value to the instance as a host sends it: to the controller and with the next block, or
  // with the next block alone; the block is sent.
  static void Send(PluginInstance& plugin, ParamID id, double normalized, bool throughController) {
    if (throughController) {
      plugin.SetParameter(id, AsHostSends(normalized));
    } else {
      plugin.QueueParameterChange(id, AsHostSends(normalized));
    }
    ASSERT_EQ(plugin.Flush(), kResultOk);
  }
  void Choose(PluginInstance& plugin, int presetIdx, bool throughController) const {
    Send(plugin, mProgram.id, static_cast<double>(presetIdx) / mProgram.stepCount, throughController);
  }
  static void Edit(PluginInstance& plugin, const std::string& title, double plain, bool throughController) {
    const ParamID id = PluginParameter(plugin, title).id;
    Send(plugin, id, plugin.PlainToNormalized(id, plain), throughController);
  }

  void Do(Act act, bool throughController) {
    switch (act) {
      case Act::kChooseHaas10L: return Choose(*mPlugin, 4, throughController);
      case Act::kChooseHaas15R: return Choose(*mPlugin, 5, throughController);
      case Act::kChooseDefault: return Choose(*mPlugin, 0, throughController);
      case Act::kEditAheadLow15: return Edit(*mPlugin, "AheadLow15", -5, throughController);
      case Act::kEditWet: return Edit(*mPlugin, "Wet", -20, throughController);
      case Act::kComponentState: {
        MemoryStream component(mSession.component);
        ASSERT_EQ(mPlugin->GetComponent()->setState(&component), kResultOk);
        MemoryStream forController(mSession.component);
        ASSERT_EQ(mPlugin->GetController()->setComponentState(&forController), kResultOk);
        return;
      }
      case Act::kControllerState: {
        MemoryStream controller(mSession.controller);
        ASSERT_EQ(mPlugin->GetController()->setControllerState(&controller), kResultOk);
        return;
      }
      case Act::kResend:
        for (const auto& [id, value] : AllValues(*mPlugin)) {
          if (throughController) {
            mPlugin->SetParameter(id, AsHostSends(value));
          } else {
            mPlugin->QueueParameterChange(id, AsHostSends(value));
          }
        }
        ASSERT_EQ(mPlugin->Flush(), kResultOk);
        return;
      case Act::kExpectSession: return Expect(mSessionValues, 240);
      case Act::kExpectHaas10L: return Expect(mHaas10L, 480);
      case Act::kExpectDefault: return Expect(mDefault, 0);
    }
  }

  // The values and selection, and the audio from silence: the left channel `advance` frames
  // ahead at 48 kHz (Left Only at -5 or -10 ms), or both channels at the latency.
  void Expect(const std::map<ParamID, double>& values, size_t advance) {
    EXPECT_EQ(AllValues(*mPlugin), values);
    mPlugin->Deactivate();
    mPlugin->Activate();
    ExpectHaasOutput<float>(*mPlugin, advance, 1024);
  }

  ParameterDescription mProgram;
  PluginState mSession;
  std::map<ParamID, double> mSessionValues;
  std::map<ParamID, double> mHaas10L;
  std::map<ParamID, double> mDefault;
};

TEST_F(VeltoranProgramTest, EveryRowEndsAsAUserExpects) {
  for (const bool throughController : {true, false}) {
    for (const ProgramRow& row : ProgramRows()) {
      SCOPED_TRACE(std::string(row.name) + (throughController ? ", through the controller" : ", through blocks"));
      mPlugin = NewInstance();
      mPlugin->Configure({.sampleRate = 48000, .maxBlockSize = 1024});
      mPlugin->Activate();
      for (size_t i = 0; i < row.acts.size(); ++i) {
        SCOPED_TRACE("act " + std::to_string(i));
        Do(row.acts[i], throughController);
      }
      EXPECT_EQ(mPlugin->Close(), 0u);
    }
  }
}

struct PresetCase {
  const char* name;
  std::vector<Setting> named;  // every other parameter at its default
};

std::vector<PresetCase> PresetCases() {
  return {
      {"Haas10L", {{"Mode", 3}, {"SplitBand", 0}, {"LowsRange", 0}, {"AheadLow15", -10}}},
      {"Kickwoof",
       {{"Mode", 0}, {"SplitBand", 1}, {"Freq", 350}, {"LowsRange", 0}, {"AheadLow15", -14}, {"HighsRange", 0},
        {"AheadHigh15", 0}, {"Wet", -0.5}, {"LowTrim", 1}}},
      {"SideDetail",
       {{"Mode", 2}, {"SplitBand", 1}, {"Freq", 1200}, {"LowsRange", 0}, {"AheadLow15", 0}, {"HighsRange", 0},
        {"AheadHigh15", -3}, {"Wet", -0.5}, {"HighTrim", 1}}},
      {"SimpleDoubler",
       {{"Mode", 0}, {"SplitBand", 0}, {"LowsRange", 1}, {"AheadLow50", -20}, {"Wet", -6}, {"Dry", -1}}},
      {"Haas15R", {{"Mode", 4}, {"SplitBand", 0}, {"LowsRange", 0}, {"AheadLow15", -15}}},
      {"Default", {}},
  };
}

// Selecting a program as hosts do (setParamNormalized, then the same value with the next block)
// sets all 19 parameters to the preset's values, one preset after another.
TEST_F(VeltoranBundleStateTest, ProgramChangeSetsEveryParameterToThePreset) {
  const std::optional<ParameterDescription> programChange = mPlugin->FindProgramChangeParameter();
  ASSERT_TRUE(programChange);
  const std::vector<std::string> programs = mPlugin->FindProgramList(*programChange)->programNames;
  mPlugin->Configure({});
  mPlugin->Activate();
  for (const PresetCase& preset : PresetCases()) {
    SCOPED_TRACE(preset.name);
    const auto found = std::find(programs.begin(), programs.end(), preset.name);
    ASSERT_NE(found, programs.end());
    const double normalized = AsHostSends(static_cast<double>(found - programs.begin()) / programChange->stepCount);
    ASSERT_EQ(mPlugin->SetParameter(programChange->id, normalized), kResultTrue);
    ASSERT_EQ(mPlugin->Flush(), kResultOk);
    EXPECT_EQ(mPlugin->NormalizedToPlain(programChange->id, mPlugin->GetNormalized(programChange->id)),
              found - programs.begin());

    std::map<std::string, double> expected;
    for (const ParameterFacts& facts : PluginParameters()) {
      expected[facts.title] = facts.defaultPlain;
    }
    for (const Setting& setting : preset.named) {
      expected[setting.title] = setting.plain;
    }
    for (const ParameterFacts& facts : PluginParameters()) {
      const ParamID id = Parameter(facts.title).id;
      const double plain = expected[facts.title];
      EXPECT_NEAR(mPlugin->GetNormalized(id), mPlugin->PlainToNormalized(id, plain), 1e-12) << facts.title;
      EXPECT_NEAR(mPlugin->NormalizedToPlain(id, mPlugin->GetNormalized(id)), plain, 1e-9) << facts.title;
    }
  }
}

// The audio follows the program chosen, whether the host also tells the controller or only
// sends the value with a block (automation of the program change).
TEST_F(VeltoranBundleStateTest, ProgramChangeReachesTheAudio) {
  for (const bool throughController : {true, false}) {
    SCOPED_TRACE(throughController ? "setParamNormalized and process" : "process only");
    std::unique_ptr<PluginInstance> plugin = NewInstance();
    const ParameterDescription programChange = *plugin->FindProgramChangeParameter();
    const double haas10L = AsHostSends(4.0 / programChange.stepCount);
    ASSERT_EQ(plugin->FindProgramList(programChange)->programNames[4], "Haas10L");
    if (throughController) {
      plugin->SetParameter(programChange.id, haas10L);
    } else {
      plugin->QueueParameterChange(programChange.id, haas10L);
    }
    plugin->Configure({.sampleRate = 48000, .maxBlockSize = 512});
    plugin->Activate();
    ExpectHaasOutput<float>(*plugin, 480);
    EXPECT_EQ(plugin->GetValueText(PluginParameter(*plugin, "Mode").id,
                                   plugin->GetNormalized(PluginParameter(*plugin, "Mode").id)),
              "Left Only");
    EXPECT_EQ(plugin->Close(), 0u);
  }
}

}  // namespace
