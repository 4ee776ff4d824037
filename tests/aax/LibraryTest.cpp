// The built AAX library, loaded with dlopen and driven through its exported entry points by the
// recording host, as an AAX host would: registration, then an instance and an editor from the
// description's procedures, the instance's audio, automation and state chunk, the editor opened
// headless, and the library unloaded. The VST3 bundle of the same build is the reference for
// the instance's parameters, its state and its audio.
#include <cairo.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "AAX_Exports.h"
#include "AAX_IEffectGUI.h"
#include "AAX_IEffectParameters.h"
#include "ExpectedDescription.h"
#include "ExportedSymbols.h"
#include "PluginInstance.h"
#include "PluginModule.h"
#include "RecordingHost.h"

namespace {

// The library, open for one test; the entry points by name.
class AAXLibrary {
public:
  AAXLibrary() : mHandle(dlopen(VELTORAN_AAX_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL)) {}
  ~AAXLibrary() {
    if (mHandle != nullptr) {
      dlclose(mHandle);
    }
  }
  AAXLibrary(const AAXLibrary&) = delete;
  AAXLibrary& operator=(const AAXLibrary&) = delete;

  bool IsOpen() const { return mHandle != nullptr; }

  template <class Function>
  Function* Entry(const char* name) const {
    return reinterpret_cast<Function*>(dlsym(mHandle, name));
  }

private:
  void* mHandle;
};

// A registered library with the procedures and components that its description gave.
class VeltoranAAXLibraryTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(mLibrary.IsOpen()) << dlerror();
    ASSERT_EQ(mLibrary.Entry<decltype(ACFStartup)>("ACFStartup")(&mHost), AAX_SUCCESS);
    ASSERT_EQ(mLibrary.Entry<decltype(ACFRegisterPlugin)>("ACFRegisterPlugin")(&mHost),
              AAX_SUCCESS);
    ASSERT_EQ(mHost.Collection().Effects().size(), 1u);
    mEffect = mHost.Collection().Effects()[0].second;
  }

  void TearDown() override {
    EXPECT_EQ(mLibrary.Entry<decltype(ACFCanUnloadNow)>("ACFCanUnloadNow")(&mHost), AAX_SUCCESS);
    EXPECT_EQ(mLibrary.Entry<decltype(ACFShutdown)>("ACFShutdown")(&mHost), AAX_SUCCESS);
  }

  AAX_IEffectParameters* CreateInstance() const {
    auto create = reinterpret_cast<AAX_CreateEffectParametersProc>(
        mEffect->ProcPtr(AAX_eProcPtrID_CreateEffectParameters));
    return create != nullptr ? create() : nullptr;
  }

  AAX_IEffectGUI* CreateGUI() const {
    auto create = reinterpret_cast<AAX_CreateEffectGUIProc>(
        mEffect->ProcPtr(AAX_eProcPtrID_CreateEffectGUI));
    return create != nullptr ? create() : nullptr;
  }

  AAXLibrary mLibrary;
  aaxhost::RecordingHost mHost;
  const aaxhost::RecordingEffectDescriptor* mEffect = nullptr;
};

using Channels = std::vector<std::vector<float>>;

std::string VST3BundlePath() {
  return std::filesystem::path(VELTORAN_VST3_BINARY_PATH).parent_path().parent_path().parent_path();
}

// Stereo noise in -0.5..0.5.
Channels Noise(size_t frames) {
  std::mt19937 generator(7);
  std::uniform_real_distribution<float> distribution(-0.5f, 0.5f);
  Channels noise(2, std::vector<float>(frames));
  for (auto& channel : noise) {
    for (float& value : channel) {
      value = distribution(generator);
    }
  }
  return noise;
}

// The first frame where two renders differ, if any.
std::optional<size_t> FirstDifference(const Channels& a, const Channels& b) {
  for (size_t frame = 0; frame < a[0].size(); ++frame) {
    for (size_t ch = 0; ch < a.size(); ++ch) {
      if (a[ch][frame] != b[ch][frame]) {
        return frame;
      }
    }
  }
  return std::nullopt;
}

// One value that the host changes before a block (counted from 0).
struct Automation {
  size_t block;
  const char* title;
  double plain;
};

// An AAX instance of the library's stereo component and a VST3 instance of the bundle of the
// same build, both at 48 kHz in stereo with blocks of kBlock frames and 32-bit samples, given
// the same state and the same automation.
class VeltoranAAXAgainstVST3Test : public VeltoranAAXLibraryTest {
protected:
  static constexpr size_t kBlock = 512;

  void SetUp() override {
    VeltoranAAXLibraryTest::SetUp();
    mModule.emplace(VST3BundlePath());
    mVST3.emplace(*mModule, mModule->FindAudioEffect().cid);
    mVST3->Configure({.sampleRate = 48000, .maxBlockSize = kBlock});
    mVST3->Activate();
    mAAX = CreateInstance();
    ASSERT_NE(mAAX, nullptr);
    ASSERT_EQ(mAAX->Initialize(&mController), AAX_SUCCESS);
  }

  void TearDown() override {
    if (mAAX != nullptr) {
      EXPECT_EQ(mAAX->Uninitialize(), AAX_SUCCESS);
      EXPECT_EQ(mAAX->Release(), 0u);
    }
    mVST3.reset();
    VeltoranAAXLibraryTest::TearDown();
  }

  // The VST3 instance's preset, by its index in the program list, and its component state
  // given to the AAX instance as a chunk.
  void ChoosePreset(int presetIdx) {
    const vst3host::ParameterDescription program = *mVST3->FindProgramChangeParameter();
    mVST3->SetParameter(program.id, static_cast<double>(presetIdx) / program.stepCount);
    ASSERT_EQ(mVST3->Flush(), Steinberg::kResultOk);
    const std::vector<uint8_t> state = mVST3->SaveState().component;
    ASSERT_EQ(mAAX->SetChunk(state.data(), static_cast<uint32_t>(state.size())), AAX_SUCCESS);
  }

  // The input through both instances, block by block, each change sent before its block: to
  // the AAX instance as the host's update, to the VST3 instance with the block.
  std::pair<Channels, Channels> RenderBoth(Channels input, const std::vector<Automation>& automation) {
    const size_t frames = input[0].size();
    Channels aax(2, std::vector<float>(frames));
    Channels vst3(2, std::vector<float>(frames));
    const aaxhost::RecordingComponentDescriptor& stereo = *mEffect->Components().at(1);
    for (size_t start = 0; start < frames; start += kBlock) {
      for (const Automation& change : automation) {
        if (change.block * kBlock != start) {
          continue;
        }
        const vst3host::ParameterDescription parameter = *mVST3->FindParameter(change.title);
        const double normalized = mVST3->PlainToNormalized(parameter.id, change.plain);
        EXPECT_EQ(mAAX->UpdateParameterNormalizedValue(static_cast<int32_t>(parameter.id), normalized),
                  AAX_SUCCESS);
        mVST3->QueueParameterChange(parameter.id, normalized);
      }
      const auto count = static_cast<int32_t>(std::min(kBlock, frames - start));
      float* ins[] = {input[0].data() + start, input[1].data() + start};
      float* aaxOuts[] = {aax[0].data() + start, aax[1].data() + start};
      float* vst3Outs[] = {vst3[0].data() + start, vst3[1].data() + start};
      aaxhost::RenderBlock(stereo, mController, ins, aaxOuts, count);
      EXPECT_EQ(mVST3->Process(ins, vst3Outs, count), Steinberg::kResultOk);
    }
    return {aax, vst3};
  }

  std::optional<vst3host::PluginModule> mModule;
  std::optional<vst3host::PluginInstance> mVST3;
  aaxhost::RecordingController mController{mHost.Log(), 48000.f, AAX_eStemFormat_Stereo,
                                           AAX_eStemFormat_Stereo};
  AAX_IEffectParameters* mAAX = nullptr;
};

}  // namespace

TEST(VeltoranAAXLibraryExports, AreTheSevenEntryPointsOnly) {
  EXPECT_EQ(ExportedSymbols(VELTORAN_AAX_LIBRARY_PATH),
            (std::set<std::string>{"ACFCanUnloadNow", "ACFGetClassFactory", "ACFGetSDKVersion",
                                   "ACFRegisterComponent", "ACFRegisterPlugin", "ACFShutdown",
                                   "ACFStartup"}));
}

TEST_F(VeltoranAAXLibraryTest, RegistersTheWholeDescription) {
  EXPECT_EQ(mHost.Log().Lines(), aaxtest::ExpectedVeltoranDescription());
  EXPECT_TRUE(mHost.AllReleased());

  uint64_t version = 0;
  EXPECT_EQ(mLibrary.Entry<decltype(ACFGetSDKVersion)>("ACFGetSDKVersion")(&version), AAX_SUCCESS);
  EXPECT_EQ(version, kAAX_SDKVersion);
  EXPECT_EQ(mLibrary.Entry<decltype(ACFGetSDKVersion)>("ACFGetSDKVersion")(nullptr),
            AAX_ERROR_INVALID_ARGUMENT);

  // Nothing else is registered: no components, no class factories.
  IACFUnknown* component = &mHost;
  EXPECT_EQ(mLibrary.Entry<decltype(ACFRegisterComponent)>("ACFRegisterComponent")(&mHost, 0,
                                                                                  &component),
            AAX_ERROR_NOT_REGISTERED);
  EXPECT_EQ(component, nullptr);
  void* factory = &factory;
  EXPECT_EQ(mLibrary.Entry<decltype(ACFGetClassFactory)>("ACFGetClassFactory")(
                &mHost, &IACFUnknown::kIID, &IACFUnknown::kIID, &factory),
            AAX_ERROR_NOT_REGISTERED);
  EXPECT_EQ(factory, nullptr);
}

TEST_F(VeltoranAAXLibraryTest, AnInstanceHasTheParametersOfTheVST3Build) {
  AAX_IEffectParameters* instance = CreateInstance();
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(mLibrary.Entry<decltype(ACFCanUnloadNow)>("ACFCanUnloadNow")(&mHost), AAX_FALSE);

  const std::string bundle =
      std::filesystem::path(VELTORAN_VST3_BINARY_PATH).parent_path().parent_path().parent_path();
  vst3host::PluginModule module(bundle);
  {
    vst3host::PluginInstance vst3(module, module.FindAudioEffect().cid);
    int32_t count = 0;
    ASSERT_EQ(instance->GetNumberOfParameters(&count), AAX_SUCCESS);
    EXPECT_EQ(count, 19);
    // The VST3 build adds the host's bypass switch and the preset list after them.
    const std::vector<vst3host::ParameterDescription> vst3Parameters = vst3.GetParameters();
    ASSERT_EQ(vst3Parameters.size(), 21u);
    for (int32_t i = 0; i < count; ++i) {
      const vst3host::ParameterDescription& expected = vst3Parameters[static_cast<size_t>(i)];
      SCOPED_TRACE(expected.title);
      ASSERT_EQ(expected.id, static_cast<Steinberg::Vst::ParamID>(i));
      AAX_ParameterInfo info{};
      ASSERT_EQ(instance->GetParameterInfo(i, &info), AAX_SUCCESS);
      EXPECT_EQ(info.mName, expected.title);
      EXPECT_DOUBLE_EQ(info.mMin, vst3.NormalizedToPlain(expected.id, 0.0));
      EXPECT_DOUBLE_EQ(info.mMax, vst3.NormalizedToPlain(expected.id, 1.0));
      EXPECT_NEAR(info.mDefault, vst3.NormalizedToPlain(expected.id, expected.defaultNormalized),
                  1e-9 * (info.mMax - info.mMin));
    }
  }
  EXPECT_EQ(instance->Release(), 0u);
}

TEST_F(VeltoranAAXLibraryTest, InstancesSetUpAt48kHzRenderSilenceInBothComponents) {
  ASSERT_EQ(mEffect->Components().size(), 2u);
  const AAX_EStemFormat formats[] = {AAX_eStemFormat_Mono, AAX_eStemFormat_Stereo};
  for (size_t c = 0; c < 2; ++c) {
    SCOPED_TRACE(c);
    const aaxhost::RecordingComponentDescriptor& component = *mEffect->Components()[c];
    aaxhost::RecordingController controller(mHost.Log(), 48000.f, formats[c], formats[c]);
    AAX_IEffectParameters* instance = CreateInstance();
    ASSERT_NE(instance, nullptr);
    ASSERT_EQ(instance->Initialize(&controller), AAX_SUCCESS);
    EXPECT_EQ(controller.Latency(), 5473);

    const size_t nChannels = c + 1;
    std::vector<std::vector<float>> in(nChannels, std::vector<float>(512, 0.f));
    std::vector<std::vector<float>> out(nChannels, std::vector<float>(512, 5.f));
    std::vector<float*> inputs;
    std::vector<float*> outputs;
    for (size_t ch = 0; ch < nChannels; ++ch) {
      inputs.push_back(in[ch].data());
      outputs.push_back(out[ch].data());
    }
    for (int block = 0; block < 4; ++block) {
      aaxhost::RenderBlock(component, controller, inputs.data(), outputs.data(), 512);
      EXPECT_EQ(out, in);
    }
    EXPECT_EQ(instance->Uninitialize(), AAX_SUCCESS);
    EXPECT_EQ(instance->Release(), 0u);
    EXPECT_EQ(controller.RefCount(), 1u);
  }
}

// Three seconds of noise, well past the latency of 5473 frames, through a split-band preset
// (Kickwoof: the crossover at 350 Hz, the low band 14 ms ahead), and through the same with the
// host automating the advance, the split and the crossover on the way: the AAX build gives the
// VST3 build's output sample for sample.
TEST_F(VeltoranAAXAgainstVST3Test, RendersAsTheVST3BuildWithAPresetAndAutomation) {
  ChoosePreset(7);
  const size_t frames = 3 * 48000;
  const Channels input = Noise(frames);
  const auto [aaxPreset, vst3Preset] = RenderBoth(input, {});
  EXPECT_EQ(FirstDifference(aaxPreset, vst3Preset), std::nullopt);
  double energy = 0.0;
  for (size_t frame = 6000; frame < frames; ++frame) {
    energy += aaxPreset[0][frame] * aaxPreset[0][frame];
  }
  EXPECT_GT(energy, 100.0) << "sound past the latency";

  mVST3->Deactivate();
  mVST3->Activate();
  ChoosePreset(7);
  ASSERT_EQ(mAAX->Initialize(&mController), AAX_SUCCESS);
  // About every half second from the first on.
  const std::vector<Automation> automation = {
      {94, "AheadLow15", -3}, {141, "Freq", 2000}, {188, "AheadHigh15", -7.5}, {235, "SplitBand", 0}};
  const auto [aaxAutomated, vst3Automated] = RenderBoth(input, automation);
  EXPECT_EQ(FirstDifference(aaxAutomated, vst3Automated), std::nullopt);
  const std::optional<size_t> changed = FirstDifference(aaxAutomated, aaxPreset);
  ASSERT_TRUE(changed) << "the automation changes the audio";
  EXPECT_EQ(*changed / kBlock, 94u) << "from the block that brings the first change";
}

// The state chunk is the VST3 build's component state byte for byte, and an instance takes it
// back. A damaged chunk and stems that the description does not offer are refused.
TEST_F(VeltoranAAXAgainstVST3Test, TheChunkIsTheVST3StateAndDamageIsRefused) {
  ChoosePreset(13);
  mVST3->SetParameter(mVST3->FindParameter("Dry")->id, 0.5);
  ASSERT_EQ(mVST3->Flush(), Steinberg::kResultOk);
  const std::vector<uint8_t> state = mVST3->SaveState().component;
  ASSERT_EQ(mAAX->SetChunk(state.data(), static_cast<uint32_t>(state.size())), AAX_SUCCESS);
  uint32_t size = 0;
  ASSERT_EQ(mAAX->GetChunkSize(&size), AAX_SUCCESS);
  std::vector<uint8_t> chunk(size);
  ASSERT_EQ(mAAX->GetChunk(chunk.data(), size), AAX_SUCCESS);
  EXPECT_EQ(chunk, state);

  AAX_IEffectParameters* other = CreateInstance();
  ASSERT_NE(other, nullptr);
  ASSERT_EQ(other->SetChunk(chunk.data(), size), AAX_SUCCESS);
  std::vector<uint8_t> again(size);
  ASSERT_EQ(other->GetChunk(again.data(), size), AAX_SUCCESS);
  EXPECT_EQ(again, chunk);

  std::vector<uint8_t> damaged = chunk;
  std::memset(damaged.data() + 5 * sizeof(double), 0xFF, sizeof(double));
  EXPECT_EQ(other->SetChunk(damaged.data(), size), AAX_ERROR_INVALID_CHUNK);
  EXPECT_EQ(other->SetChunk(chunk.data(), 19 * sizeof(double) - 1), AAX_ERROR_INVALID_CHUNK);
  ASSERT_EQ(other->GetChunk(again.data(), size), AAX_SUCCESS);
  EXPECT_EQ(again, chunk) << "a refused chunk changes nothing";

  aaxhost::RecordingController monoToStereo(mHost.Log(), 48000.f, AAX_eStemFormat_Mono,
                                            AAX_eStemFormat_Stereo);
  EXPECT_EQ(other->Initialize(&monoToStereo), AAX_ERROR_UNSUPPORTED_STEM_FORMAT);
  EXPECT_EQ(other->Uninitialize(), AAX_SUCCESS);
  EXPECT_EQ(other->Release(), 0u);
}

TEST_F(VeltoranAAXLibraryTest, TheEditorObjectOpensDrawsAndClosesTheEditorHeadless) {
  AAX_IEffectParameters* instance = CreateInstance();
  ASSERT_NE(instance, nullptr);
  AAX_IEffectGUI* gui = CreateGUI();
  ASSERT_NE(gui, nullptr);
  EXPECT_EQ(mLibrary.Entry<decltype(ACFCanUnloadNow)>("ACFCanUnloadNow")(&mHost), AAX_FALSE);
  ASSERT_EQ(gui->Initialize(instance), AAX_SUCCESS);
  EXPECT_EQ(instance->Release(), 1u) << "the editor object holds the instance";
  for (int opening = 0; opening < 2; ++opening) {
    ASSERT_EQ(gui->CreateViewContents(nullptr), AAX_SUCCESS);
    float width = 0.f;
    float height = 0.f;
    ASSERT_EQ(gui->GetViewSize(&width, &height), AAX_SUCCESS);
    EXPECT_EQ(width, 468.f);
    EXPECT_EQ(height, 339.f);
    EXPECT_EQ(gui->TimerWakeup(), AAX_SUCCESS);
    EXPECT_EQ(gui->DeleteViewContents(), AAX_SUCCESS);
  }
  EXPECT_EQ(gui->Uninitialize(), AAX_SUCCESS);
  EXPECT_EQ(gui->Release(), 0u);
}

// cairo keeps the sizes of a font face that were drawn with for a while after their last use,
// and lets go of them only when newer sizes push them out, which may be long after the host
// has unloaded the library. What ends the library's font face must then reach nothing of the
// library: here its sizes are pushed out by text drawn at many other sizes after the unload.
TEST(VeltoranAAXLibraryUnload, LeavesCairoNothingToCallBackInto) {
  {
    AAXLibrary library;
    ASSERT_TRUE(library.IsOpen()) << dlerror();
    aaxhost::RecordingHost host;
    ASSERT_EQ(library.Entry<decltype(ACFRegisterPlugin)>("ACFRegisterPlugin")(&host), AAX_SUCCESS);
    const aaxhost::RecordingEffectDescriptor& effect = *host.Collection().Effects()[0].second;
    AAX_IEffectParameters* instance = reinterpret_cast<AAX_CreateEffectParametersProc>(
        effect.ProcPtr(AAX_eProcPtrID_CreateEffectParameters))();
    AAX_IEffectGUI* gui =
        reinterpret_cast<AAX_CreateEffectGUIProc>(effect.ProcPtr(AAX_eProcPtrID_CreateEffectGUI))();
    ASSERT_EQ(gui->Initialize(instance), AAX_SUCCESS);
    ASSERT_EQ(gui->CreateViewContents(nullptr), AAX_SUCCESS);
    EXPECT_EQ(gui->TimerWakeup(), AAX_SUCCESS);
    EXPECT_EQ(gui->Release(), 0u);
    EXPECT_EQ(instance->Release(), 0u);
    EXPECT_EQ(library.Entry<decltype(ACFCanUnloadNow)>("ACFCanUnloadNow")(&host), AAX_SUCCESS);
  }
  ASSERT_EQ(dlopen(VELTORAN_AAX_LIBRARY_PATH, RTLD_NOW | RTLD_NOLOAD), nullptr)
      << "the library stays loaded";

  // A face of the test's own whose glyphs are blank: each size is a new font for cairo all the
  // same.
  cairo_font_face_t* face = cairo_user_font_face_create();
  cairo_user_font_face_set_render_glyph_func(
      face, [](cairo_scaled_font_t*, unsigned long, cairo_t*, cairo_text_extents_t*) {
        return CAIRO_STATUS_SUCCESS;
      });
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64);
  cairo_t* cr = cairo_create(surface);
  cairo_set_font_face(cr, face);
  for (int size = 1; size <= 1000; ++size) {
    cairo_set_font_size(cr, 0.5 * size);
    cairo_move_to(cr, 0, 32);
    cairo_show_text(cr, "Veltoran");
  }
  EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  cairo_font_face_destroy(face);
}
