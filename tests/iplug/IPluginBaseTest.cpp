/*
 * Tests the plug-in base: identity fields taken from the Config, factory presets made from named
 * values and restored by index or by name, and state chunks made of one 8-byte double per
 * parameter in index order, optionally followed by a 4-byte tag and a 32-bit preset selection. A
 * bad chunk must be refused whole, with every value unchanged and no hook called, while
 * out-of-range values are clamped. The helpers read the current values, restore a preset and read
 * it back, and build chunks of raw doubles so tests can write states by hand.
 */
#include <cmath>
#include <cstring>
#include <limits>
#include <gtest/gtest.h>

#include "TestPlugin.h"

using iplug::IByteChunk;

namespace
{

std::vector<double> Values(const TestPlugin& plug)
{
  std::vector<double> values;
  for (int i = 0; i < plug.NParams(); ++i)
    values.push_back(plug.GetParam(i)->Value());
  return values;
}

// Restoring changes the plug's current values and its selected preset, not only the returned
// vector.
std::vector<double> PresetValues(TestPlugin& plug, int idx)
{
  plug.RestorePreset(idx);
  return Values(plug);
}

// Each Put appends the 8 bytes of one double, so four values make a 32-byte chunk laid out as
// state values are.
IByteChunk ChunkOf(const std::vector<double>& values)
{
  IByteChunk chunk;
  for (double v : values)
    chunk.Put(&v);
  return chunk;
}

} // namespace

TEST(IPluginBaseIdentity, ConfigurationIsExposed)
{
  TestPlugin plug;
  EXPECT_STREQ(plug.GetPluginName(), "Tester");
  EXPECT_STREQ(plug.GetProductName(), "Tester Product");
  EXPECT_STREQ(plug.GetMfrName(), "Maker");
  EXPECT_STREQ(plug.GetBundleID(), "com.maker.tester");
  EXPECT_EQ(plug.GetUniqueID(), 0x7A4B6665);
  EXPECT_EQ(plug.GetPluginVersion(false), 0x10003);
  // The flag selects a decimal form of the same version: 10003 for 0x10003.
  EXPECT_EQ(plug.GetPluginVersion(true), 10003);
  WDL_String version;
  plug.GetPluginVersionStr(version);
  EXPECT_STREQ(version.Get(), "v1.0.3");
  // The test configuration passes each min/max pair swapped.
  EXPECT_EQ(plug.GetMinWidth(), 234);
  EXPECT_EQ(plug.GetMaxWidth(), 936);
  EXPECT_EQ(plug.GetMinHeight(), 169);
  EXPECT_EQ(plug.GetMaxHeight(), 678);
  EXPECT_EQ(plug.NParams(), kNumTestParams);
  // Indexes outside 0 .. NParams - 1 give null instead of a parameter.
  EXPECT_EQ(plug.GetParam(kNumTestParams), nullptr);
  EXPECT_EQ(plug.GetParam(-1), nullptr);
}

TEST(IPluginBasePresets, NamedParamsReadIntsForEnumsAndDoublesOtherwise)
{
  TestPlugin plug;
  // The configuration has three slots: this fills slot 0, the named preset takes slot 1, slot 2
  // keeps the name "Empty", and index 3 has no name.
  plug.MakeDefaultPreset("Default", 1);
  // After the slot name come the number of pairs, then each index with its value.
  ASSERT_TRUE(plug.MakePresetFromNamedParams("Haas", 3, kTestMode, 3, kTestDry, -30.0,
                                             kTestSwitch, 1));
  EXPECT_EQ(plug.NPresets(), 3);
  EXPECT_STREQ(plug.GetPresetName(0), "Default");
  EXPECT_STREQ(plug.GetPresetName(1), "Haas");
  EXPECT_STREQ(plug.GetPresetName(2), "Empty");
  EXPECT_STREQ(plug.GetPresetName(3), "");

  // Making presets changes no current value.
  EXPECT_EQ(Values(plug), (std::vector<double>{1000.0, 0.0, -60.0, 0.0}));
  // Unnamed parameters, here Freq, take their defaults.
  EXPECT_EQ(PresetValues(plug, 1), (std::vector<double>{1000.0, 3.0, -30.0, 1.0}));
  EXPECT_EQ(plug.GetCurrentPresetIdx(), 1);
  EXPECT_TRUE(plug.RestorePreset("Default"));
  EXPECT_EQ(Values(plug), (std::vector<double>{1000.0, 0.0, -60.0, 0.0}));
  EXPECT_EQ(plug.GetCurrentPresetIdx(), 0);
}

TEST(IPluginBasePresets, OutOfRangeValuesAreStoredConstrained)
{
  TestPlugin plug;
  // With no default preset made, this lands in slot 0; 20000 clamps to Freq's maximum of 8000 and
  // 9 to Mode's last value, 4.
  ASSERT_TRUE(plug.MakePresetFromNamedParams("Wild", 2, kTestFreq, 20000.0, kTestMode, 9));
  EXPECT_EQ(PresetValues(plug, 0), (std::vector<double>{8000.0, 4.0, -60.0, 0.0}));
}

TEST(IPluginBasePresets, RefusalsMakeNothing)
{
  // Only two slots exist, and each refused call below must leave slot 0 uninitialised.
  TestPlugin plug(MakeTestConfig(2));
  EXPECT_FALSE(plug.MakePresetFromNamedParams("BadIndex", 1, kNumTestParams, 1.0));
  EXPECT_FALSE(plug.MakePresetFromNamedParams("Negative", 1, -1, 1.0));
  EXPECT_FALSE(plug.MakePresetFromNamedParams("NaN", 1, kTestDry,
                                              std::numeric_limits<double>::quiet_NaN()));
  EXPECT_FALSE(plug.IsPresetInitialized(0));

  plug.MakeDefaultPreset(nullptr, 5); // fills both slots, then stops
  EXPECT_TRUE(plug.IsPresetInitialized(1));
  EXPECT_FALSE(plug.MakePresetFromNamedParams("NoSlot", 1, kTestMode, 2));
  EXPECT_FALSE(plug.RestorePreset(2));
  EXPECT_FALSE(plug.RestorePreset(-1));
  EXPECT_FALSE(plug.RestorePreset("NoSlot"));
  // A null name is refused rather than matched.
  EXPECT_FALSE(plug.RestorePreset(static_cast<const char*>(nullptr)));
}

TEST(IPluginBasePresets, RestoreDeliversEveryParameterAfterStoringAll)
{
  TestPlugin plug;
  ASSERT_TRUE(plug.MakePresetFromNamedParams("P", 1, kTestMode, 2));
  // Cleared so that only the restore's hooks are compared; no host notification appears among
  // them.
  plug.mEvents.clear();
  ASSERT_TRUE(plug.RestorePreset(0));
  const std::string recall = std::to_string(iplug::kPresetRecall);
  EXPECT_EQ(plug.mEvents, (std::vector<std::string>{"change 0", "ui 0 " + recall, "change 1",
                                                     "ui 1 " + recall, "change 2",
                                                     "ui 2 " + recall, "change 3",
                                                     "ui 3 " + recall}));
}

TEST(IPluginBaseState, RoundTripIsByteIdenticalAndKeepsTheSelection)
{
  TestPlugin source;
  source.MakeDefaultPreset("Default", 3);
  source.SetCurrentPresetIdx(2);
  source.GetParam(kTestFreq)->Set(440.0);
  source.GetParam(kTestMode)->Set(3.0);
  source.GetParam(kTestDry)->Set(-12.3);
  source.GetParam(kTestSwitch)->Set(1.0);
  IByteChunk state;
  ASSERT_TRUE(source.SerializeState(state));
  ASSERT_EQ(state.Size(), source.StateSize());
  // Four 8-byte values, plus the 4-byte tag and the 4-byte selection.
  ASSERT_EQ(state.Size(), kNumTestParams * 8 + 8);

  TestPlugin target;
  // The target needs three slots of its own, or selection 2 would be rejected.
  target.MakeDefaultPreset("Default", 3);
  EXPECT_EQ(target.UnserializeState(state, 0), state.Size());
  EXPECT_EQ(Values(target), Values(source));
  EXPECT_EQ(target.GetCurrentPresetIdx(), 2);
  IByteChunk again;
  target.SerializeState(again);
  ASSERT_EQ(again.Size(), state.Size());
  EXPECT_EQ(std::memcmp(again.GetData(), state.GetData(), static_cast<size_t>(state.Size())), 0);
}

// After the values a state names its selection; what else may follow the values (nothing, as
// earlier versions wrote it, or bytes of something else) selects the preset whose values it
// holds, else the first, and is not read.
TEST(IPluginBaseState, TheSelectionAfterTheValuesOrThePresetTheyHold)
{
  const std::vector<double> haas = {1000.0, 3.0, -30.0, 1.0};
  const std::vector<double> edited = {1000.0, 3.0, -20.0, 1.0};
  // Builds the values, then a 4-byte tag and a 32-bit preset index, which is the layout
  // SerializeState writes.
  auto state = [](const std::vector<double>& values, const char* tag, int32_t preset) {
    IByteChunk chunk = ChunkOf(values);
    chunk.PutBytes(tag, 4);
    chunk.Put(&preset);
    return chunk;
  };
  IByteChunk haasAlone = ChunkOf(haas);
  IByteChunk halfASelection = ChunkOf(edited);
  halfASelection.PutBytes("Sel1", 4);
  struct Case
  {
    const char* what;
    IByteChunk chunk;
    int selected;
    int end;
  };
  // Each end is the position after what was read: 32 bytes of values, plus 8 when the selection is
  // taken.
  const int values = kNumTestParams * 8;
  // Traced: a Sel1 selection wins even over edited values. Without a usable selection the values
  // choose: Haas's values match slot 1 and edited ones fall back to 0. A Sel2 tag, index 2 of two
  // slots, -1, and a tag with no index are all left unread.
  const Case cases[] = {
    {"an edited Haas", state(edited, "Sel1", 1), 1, values + 8},
    {"Haas's values selecting Default", state(haas, "Sel1", 0), 0, values + 8},
    {"the values of Haas alone", haasAlone, 1, values},
    {"edited values alone", ChunkOf(edited), 0, values},
    {"another tag", state(haas, "Sel2", 0), 1, values},
    {"a selection of no preset", state(edited, "Sel1", 2), 0, values},
    {"a negative selection", state(edited, "Sel1", -1), 0, values},
    {"half a selection", halfASelection, 0, values},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    // Two slots: Default at 0 and Haas at 1.
    TestPlugin plug(MakeTestConfig(2));
    plug.MakeDefaultPreset("Default", 1);
    ASSERT_TRUE(plug.MakePresetFromNamedParams("Haas", 3, kTestMode, 3, kTestDry, -30.0,
                                               kTestSwitch, 1));
    EXPECT_EQ(plug.UnserializeState(c.chunk, 0), c.end);
    EXPECT_EQ(plug.GetCurrentPresetIdx(), c.selected);
  }
}

TEST(IPluginBaseState, StateAfterOtherDataIsReadFromItsPosition)
{
  TestPlugin plug;
  IByteChunk chunk;
  const int header = 1234;
  chunk.Put(&header);
  plug.GetParam(kTestMode)->Set(2.0);
  plug.SerializeParams(chunk);
  TestPlugin target;
  // Reading starts after the 4-byte header and returns the position after the four values, 36.
  EXPECT_EQ(target.UnserializeParams(chunk, 4), 4 + kNumTestParams * 8);
  EXPECT_EQ(target.GetParam(kTestMode)->Value(), 2.0);
}

TEST(IPluginBaseState, BadChunksAreRefusedWithEveryValueUnchanged)
{
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case
  {
    const char* what;
    IByteChunk chunk;
    int startPos;
  };
  IByteChunk truncated = ChunkOf({440.0, 1.0, -20.0, 1.0});
  truncated.Resize(truncated.Size() - 1);
  // Starting at 8 leaves 24 bytes for 32 bytes of values; a NaN or an infinity in any position
  // refuses the whole chunk.
  const Case cases[] = {
    {"empty", IByteChunk(), 0},
    {"truncated", truncated, 0},
    {"start beyond end", ChunkOf({440.0, 1.0, -20.0, 1.0}), 8},
    {"negative start", ChunkOf({440.0, 1.0, -20.0, 1.0}), -8},
    {"NaN last", ChunkOf({440.0, 1.0, -20.0, nan}), 0},
    {"infinity first", ChunkOf({inf, 1.0, -20.0, 1.0}), 0},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    TestPlugin plug;
    plug.GetParam(kTestDry)->Set(-6.0);
    const std::vector<double> before = Values(plug);
    plug.mEvents.clear();
    // The refusal must come before any value is applied, which the unchanged values and the empty
    // event log both check.
    EXPECT_EQ(plug.UnserializeParams(c.chunk, c.startPos), -1);
    EXPECT_EQ(Values(plug), before);
    EXPECT_TRUE(plug.mEvents.empty());
  }
}

TEST(IPluginBaseState, OutOfRangeValuesAreClamped)
{
  TestPlugin plug;
  // Traced: 1.0 clamps to Freq's minimum of 60, 2.6 rounds to Mode 3, 100 clamps to Dry's maximum
  // of 0, and -5 gives Switch 0.
  const IByteChunk chunk = ChunkOf({1.0, 2.6, 100.0, -5.0});
  EXPECT_EQ(plug.UnserializeParams(chunk, 0), chunk.Size());
  EXPECT_EQ(Values(plug), (std::vector<double>{60.0, 3.0, 0.0, 0.0}));
}

TEST(IEditorDelegate, ResetDeliversEveryIndexAscendingChangeThenUI)
{
  TestPlugin plug;
  // A reset notifies each index in ascending order, its change hook before its UI hook, with
  // kReset as the source.
  plug.OnParamReset(iplug::kReset);
  const std::string reset = std::to_string(iplug::kReset);
  EXPECT_EQ(plug.mEvents,
            (std::vector<std::string>{"change 0", "ui 0 " + reset, "change 1", "ui 1 " + reset,
                                      "change 2", "ui 2 " + reset, "change 3", "ui 3 " + reset}));
}

TEST(IByteChunk, GetRefusesReadsPastTheEnd)
{
  IByteChunk chunk;
  const int32_t value = -7;
  EXPECT_EQ(chunk.Put(&value), 4);
  int32_t read = 0;
  // Get returns the position after the read, here 4, or -1 when fewer than 4 bytes remain or the
  // start is negative.
  EXPECT_EQ(chunk.Get(&read, 0), 4);
  EXPECT_EQ(read, -7);
  EXPECT_EQ(chunk.Get(&read, 1), -1);
  EXPECT_EQ(chunk.Get(&read, -1), -1);
  // -7 in 32-bit two's complement is 0xFFFFFFF9, so its low byte F9 comes first.
  EXPECT_EQ(chunk.GetData()[0], 0xF9); // little-endian
}
