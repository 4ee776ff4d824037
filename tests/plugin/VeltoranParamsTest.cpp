/*
 * Checks the Veltoran plug-in against two local tables. One is the parameter table as hosts see
 * it: name, default, range, unit label, flags and value texts. The other lists the factory
 * presets, each naming only the values that differ from the defaults. Further tests check value
 * shapes and display texts, that saved state round-trips byte for byte, that truncated or
 * non-finite blobs are refused without changing anything, and that a restored state with both
 * solos on is resolved by the next block. Every test goes through PluginDriver, so parameters
 * arrive as host automation.
 */
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <map>

#include "PluginDriver.h"

namespace
{

struct ParamDef
{
  const char* name;
  double defaultValue, min, max;
  const char* label;
  // Compared with the raw value GetFlags returns.
  int flags;
  std::vector<const char*> texts; // value texts of an enumerated parameter
};

// The parameter table as hosts see it.
const std::map<int, ParamDef>& Table()
{
  // Keyed by parameter index and built once, on first use.
  static const std::map<int, ParamDef> table = {
    {kFreq, {"Freq", 1000, 60, 8000, "Hz", 0, {}}},
    {kAheadLow15, {"AheadLow15", 0, -15, 0, "mS", 0, {}}},
    {kAheadHigh15, {"AheadHigh15", 0, -15, 0, "mS", 0, {}}},
    {kAheadLow50, {"AheadLow50", 0, -50, 0, "mS", 0, {}}},
    {kAheadHigh50, {"AheadHigh50", 0, -50, 0, "mS", 0, {}}},
    {kMode, {"Mode", 0, 0, 4, "", 2, {"Normal", "Mid Only", "Side only", "Left Only", "Right Only"}}},
    {kBypass, {"Bypass", 0, 0, 1, "", 2, {"Process", "Bypassed"}}},
    {kSplitBand, {"SplitBand", 0, 0, 1, "", 18, {"wideband", "split band"}}},
    {kLowTrim, {"LowTrim", 0, -3, 3, "dB", 0, {}}},
    {kHighTrim, {"HighTrim", 0, -3, 3, "dB", 0, {}}},
    {kLowsRange, {"LowsRange", 1, 0, 1, "", 2, {"15mS", "50mS"}}},
    {kHighsRange, {"HighsRange", 1, 0, 1, "", 2, {"15mS", "50mS"}}},
    {kDry, {"Dry", -60, -60, 0, "dB", 0, {}}},
    {kWet, {"Wet", 0, -60, 0, "dB", 0, {}}},
    {kPolL, {"Pol-L", 0, 0, 1, "", 2, {"Normal", "Inverted"}}},
    {kPolH, {"Pol-H", 0, 0, 1, "", 2, {"Normal", "Inverted"}}},
    {kSoloL, {"Solo-L", 0, 0, 1, "", 18, {"Normal", "Solo"}}},
    {kSoloH, {"Solo-H", 0, 0, 1, "", 18, {"Normal", "Solo"}}},
    {kIOTrim, {"IOTrim", 0, -6, 6, "dB", 0, {}}},
  };
  return table;
}

struct PresetDef
{
  const char* name;
  std::map<int, double> named; // every other parameter holds its default
};

const std::vector<PresetDef>& Presets()
{
  // Listed in slot order: the preset test indexes this by slot and checks that the counts match.
  static const std::vector<PresetDef> presets = {
    {"Default", {}},
    {"SimpleDoubler", {{kMode, 0}, {kSplitBand, 0}, {kLowsRange, 1}, {kAheadLow50, -20}, {kWet, -6}, {kDry, -1}}},
    {"StereoWidener", {{kMode, 3}, {kSplitBand, 1}, {kFreq, 200}, {kLowsRange, 0}, {kAheadLow15, 0}, {kHighsRange, 0}, {kAheadHigh15, -6}}},
    {"GraceNote", {{kMode, 0}, {kSplitBand, 0}, {kLowsRange, 1}, {kAheadLow50, -40}, {kWet, -12}, {kDry, 0}}},
    {"Haas10L", {{kMode, 3}, {kSplitBand, 0}, {kLowsRange, 0}, {kAheadLow15, -10}}},
    {"Haas15R", {{kMode, 4}, {kSplitBand, 0}, {kLowsRange, 0}, {kAheadLow15, -15}}},
    {"HighDetail", {{kMode, 0}, {kSplitBand, 1}, {kFreq, 1200}, {kLowsRange, 0}, {kAheadLow15, 0}, {kHighsRange, 0}, {kAheadHigh15, -2}, {kWet, -0.5}, {kHighTrim, 1}}},
    {"Kickwoof", {{kMode, 0}, {kSplitBand, 1}, {kFreq, 350}, {kLowsRange, 0}, {kAheadLow15, -14}, {kHighsRange, 0}, {kAheadHigh15, 0}, {kWet, -0.5}, {kLowTrim, 1}}},
    {"ManualFlange", {{kMode, 0}, {kSplitBand, 0}, {kLowsRange, 0}, {kAheadLow15, -3}, {kWet, -5}, {kDry, 0}}},
    {"CenterMFlange", {{kMode, 1}, {kSplitBand, 0}, {kLowsRange, 0}, {kAheadLow15, -3}, {kWet, -5}, {kDry, 0}}},
    {"HighMFlange", {{kMode, 0}, {kSplitBand, 1}, {kFreq, 800}, {kLowsRange, 0}, {kAheadLow15, 0}, {kHighsRange, 0}, {kAheadHigh15, -3}, {kWet, -6}}},
    {"MidFwd", {{kMode, 1}, {kSplitBand, 0}, {kLowsRange, 0}, {kAheadLow15, -5}}},
    {"SideFwd", {{kMode, 2}, {kSplitBand, 0}, {kLowsRange, 0}, {kAheadLow15, -6}}},
    {"SideDetail", {{kMode, 2}, {kSplitBand, 1}, {kFreq, 1200}, {kLowsRange, 0}, {kAheadLow15, 0}, {kHighsRange, 0}, {kAheadHigh15, -3}, {kWet, -0.5}, {kHighTrim, 1}}},
  };
  return presets;
}

} // namespace

TEST(VeltoranParams, TableAsHostsSeeIt)
{
  PluginDriver host;
  Veltoran& plug = host.Plug();
  ASSERT_EQ(plug.NParams(), kNumParams);
  for (const auto& [idx, def] : Table())
  {
    SCOPED_TRACE(def.name);
    const iplug::IParam& p = *plug.GetParam(idx);
    EXPECT_STREQ(p.GetName(), def.name);
    EXPECT_EQ(p.GetDefault(), def.defaultValue);
    EXPECT_EQ(p.Value(), def.defaultValue);
    EXPECT_EQ(p.GetMin(), def.min);
    EXPECT_EQ(p.GetMax(), def.max);
    EXPECT_STREQ(p.GetLabel(), def.label);
    EXPECT_EQ(p.GetFlags(), def.flags);
    EXPECT_STREQ(p.GetGroup(), "");
    EXPECT_EQ(p.Unit(), iplug::IParam::kUnitCustom);
    for (size_t v = 0; v < def.texts.size(); ++v)
      EXPECT_STREQ(p.GetDisplayText(static_cast<double>(v)), def.texts[v]);
  }
}

TEST(VeltoranParams, ShapesAndDisplays)
{
  PluginDriver host;
  Veltoran& plug = host.Plug();
  // The exponential shape puts the 1000 Hz default at log(1000/60)/log(8000/60) of the normalized
  // range, about 0.575.
  EXPECT_NEAR(plug.GetParam(kFreq)->GetDefault(true), std::log(1000. / 60.) / std::log(8000. / 60.), 1e-12);
  // A quarter of the normalized range gives -30 dB, not the -45 a linear map over -60 .. 0 would
  // give.
  EXPECT_NEAR(plug.GetParam(kWet)->FromNormalized(0.25), -30., 1e-9);
  // Dry's default is its minimum, and Wet's is its maximum.
  EXPECT_EQ(plug.GetParam(kDry)->GetDefault(true), 0.);
  EXPECT_EQ(plug.GetParam(kWet)->GetDefault(true), 1.);

  struct DisplayCase
  {
    int idx;
    double value;
    const char* text;
  };
  // Freq shows no decimals, the dB and millisecond values show one, and enumerated values show
  // their texts.
  for (const DisplayCase& c : {DisplayCase{kFreq, 1000., "1000"}, DisplayCase{kDry, -60., "-60.0"},
                               DisplayCase{kAheadLow50, -12.3, "-12.3"}, DisplayCase{kMode, 2., "Side only"},
                               DisplayCase{kBypass, 1., "Bypassed"}})
  {
    WDL_String s;
    plug.GetParam(c.idx)->GetDisplay(c.value, false, s);
    EXPECT_STREQ(s.Get(), c.text);
  }
}

TEST(VeltoranPresets, EveryFactoryPresetRestoresItsValues)
{
  PluginDriver host;
  Veltoran& plug = host.Plug();
  ASSERT_EQ(plug.NPresets(), static_cast<int>(Presets().size()));
  for (int slot = 0; slot < plug.NPresets(); ++slot)
  {
    const PresetDef& preset = Presets()[slot];
    SCOPED_TRACE(preset.name);
    EXPECT_STREQ(plug.GetPresetName(slot), preset.name);
    // Move everything away from the defaults first, so that the restore must set each value.
    for (int idx = 0; idx < kNumParams; ++idx)
      host.SetParam(idx, plug.GetParam(idx)->GetMax());
    ASSERT_TRUE(plug.RestorePreset(slot));
    for (int idx = 0; idx < kNumParams; ++idx)
    {
      const auto named = preset.named.find(idx);
      // Parameters a preset does not name must be back at the table's default.
      const double expected = named != preset.named.end() ? named->second : Table().at(idx).defaultValue;
      EXPECT_EQ(plug.GetParam(idx)->Value(), expected) << Table().at(idx).name;
    }
  }
}

TEST(VeltoranState, SerialisationRoundTripIsByteIdentical)
{
  PluginDriver source;
  source.SetParam(kFreq, 432.);
  source.SetParam(kAheadHigh50, -33.3);
  source.SetParam(kMode, kModeSide);
  source.SetParam(kDry, -7.5);
  const StateBytes bytes = source.SaveState();
  // Only the parameter values are saved, one double each, with no selection after them.
  ASSERT_EQ(bytes.size(), kNumParams * sizeof(double));

  PluginDriver target;
  EXPECT_EQ(target.RestoreState(bytes), static_cast<int>(bytes.size()));
  EXPECT_EQ(target.SaveState(), bytes);
  // The enum comes back as its index.
  EXPECT_EQ(target.Param(kMode), kModeSide);
}

TEST(VeltoranState, BadBlobsAreRefusedAndChangeNothing)
{
  PluginDriver source;
  source.SetParam(kFreq, 432.);
  const StateBytes good = source.SaveState();

  StateBytes truncated(good.begin(), good.end() - 1);
  StateBytes notANumber = good;
  const double nan = std::nan("");
  // Offsets of 8 × index rely on the values being stored in index order.
  std::memcpy(notANumber.data() + 8 * kAheadLow15, &nan, sizeof nan);
  const StateBytes garbage(good.size(), 0xFF); // every double a NaN

  for (const auto& blob : {StateBytes{}, truncated, notANumber, garbage})
  {
    PluginDriver target;
    // A non-default value makes `before` differ from a fresh plug, so a refusal that reset the
    // plug would show.
    target.SetParam(kWet, -12.);
    const StateBytes before = target.SaveState();
    EXPECT_EQ(target.RestoreState(blob), -1) << blob.size() << " bytes";
    EXPECT_EQ(target.SaveState(), before);
  }
}

TEST(VeltoranState, RestoredSoloConflictIsResolved)
{
  PluginDriver source;
  StateBytes bytes = source.SaveState();
  // Both solos on with split band enabled, written straight into the saved bytes.
  const double on = 1., split = 1.;
  std::memcpy(bytes.data() + 8 * kSoloL, &on, sizeof on);
  std::memcpy(bytes.data() + 8 * kSoloH, &on, sizeof on);
  std::memcpy(bytes.data() + 8 * kSplitBand, &split, sizeof split);

  // The next block resolves it, as a restore delivers the solos in index order: Solo-L stays.
  PluginDriver target;
  // The restore accepts the conflicting values as they are stored.
  ASSERT_GT(target.RestoreState(bytes), 0);
  // A block of no frames is where the plug-in takes up the restored values and settles the
  // conflict.
  target.Flush();
  EXPECT_EQ(target.Param(kSoloL), 1.);
  EXPECT_EQ(target.Param(kSoloH), 0.);
}
