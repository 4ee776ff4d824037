// The framework's AAX side: the stem formats, the per-configuration describe operation, and an
// instance of a test plug-in created, set up, rendered, automated and saved as an AAX host does.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "AAX_CHostServices.h"
#include "AAX_CModuleObject.h"
#include "AAX_Exception.h"
#include "AAX_VCollection.h"
#include "ExpectedDescription.h"
#include "IPlugAAX.h"
#include "IPlugAAXDescribe.h"
#include "RecordingHost.h"
#include "TestAAXPlugin.h"

using aaxtest::FourCCValue;
using aaxtest::Property;
using iplug::IPlugAAX;

// Ties the field numbers that the expected logs print to the framework's enum, so a renumbering
// fails the build instead of every log comparison.
static_assert(aaxtest::kAudioInField == IPlugAAX::kFieldAudioIn &&
              aaxtest::kAudioOutField == IPlugAAX::kFieldAudioOut &&
              aaxtest::kBufferLengthField == IPlugAAX::kFieldBufferLength &&
              aaxtest::kInstanceField == IPlugAAX::kFieldInstance &&
              aaxtest::kTransportField == IPlugAAX::kFieldTransport);

namespace {

// One input bus and one output bus with the given channel counts, with the configuration's totals
// set to match.
iplug::IOConfig ConfigWithBuses(int nIn, int nOut) {
  iplug::IOConfig config;
  config.mNInputs = nIn;
  config.mNOutputs = nOut;
  config.mBusInfo[iplug::kInput].push_back({iplug::kInput, nIn});
  config.mBusInfo[iplug::kOutput].push_back({iplug::kOutput, nOut});
  return config;
}

}  // namespace

// The table includes counts that have no stem format: zero or less, 9, 11, 13 and 16 all give the
// same value, 0xFF9C0000.
TEST(AAXStemFormats, FollowTheChannelCountOfTheBus) {
  const std::pair<int, uint32_t> cases[] = {
      {-1, 0xFF9C0000}, {0, 0xFF9C0000}, {1, 0x1},       {2, 0x10002},     {3, 0x20003},
      {4, 0x40004},     {5, 0x50005},    {6, 0x60006},   {7, 0xB0007},     {8, 0xC0008},
      {9, 0xFF9C0000},  {10, 0xD000A},   {11, 0xFF9C0000}, {12, 0x1A000C}, {13, 0xFF9C0000},
      {16, 0xFF9C0000},
  };
  for (const auto& [channels, format] : cases) {
    SCOPED_TRACE(channels);
    const iplug::IOConfig config = ConfigWithBuses(channels, channels);
    // The first argument differs (0 here, 3 below) while the expected format does not, so only the
    // configuration passed decides the result.
    EXPECT_EQ(static_cast<uint32_t>(
                  iplug::GetAPIBusTypeForChannelIOConfig(0, iplug::kInput, 0, config)),
              format);
    EXPECT_EQ(static_cast<uint32_t>(
                  iplug::GetAPIBusTypeForChannelIOConfig(3, iplug::kOutput, 0, config)),
              format);
  }
  // A bus that the configuration does not have.
  std::vector<iplug::IOConfig> configs;
  int totals[4];
  // "2-0" parses into one configuration with two inputs and no output bus.
  iplug::IPlugProcessor::ParseChannelIOStr("2-0", configs, totals[0], totals[1], totals[2],
                                           totals[3]);
  // A bus the configuration lacks has no stem format: no output bus at all, input bus 1 past the
  // only one, and a negative bus index.
  EXPECT_EQ(iplug::GetAPIBusTypeForChannelIOConfig(0, iplug::kOutput, 0, configs[0]),
            AAX_eStemFormat_None);
  EXPECT_EQ(iplug::GetAPIBusTypeForChannelIOConfig(0, iplug::kInput, 1, configs[0]),
            AAX_eStemFormat_None);
  EXPECT_EQ(iplug::GetAPIBusTypeForChannelIOConfig(0, iplug::kInput, -1, configs[0]),
            AAX_eStemFormat_None);
}

// An effect descriptor made through a recording host, with the host's services in place.
class DescribeComponentTest : public ::testing::Test {
protected:
  // Host services are set globally so that checked results inside the describe call can trace to
  // this host. The log is cleared after the descriptor is made, so only DescribeAAXComponent's
  // calls remain.
  void SetUp() override {
    AAX_CHostServices::Set(&mHost);
    mEffect = mCollection.NewDescriptor();
    ASSERT_NE(mEffect, nullptr);
    mHost.Log().Clear();
  }
  // Unset again, so later tests never trace to a host that has gone.
  void TearDown() override { AAX_CHostServices::Set(nullptr); }

  const std::vector<std::string>& Lines() { return mHost.Log().Lines(); }

  aaxhost::RecordingHost mHost;
  AAX_VCollection mCollection{&mHost};
  AAX_IEffectDescriptor* mEffect = nullptr;
};

// Defaults alone declare the fixed fields and no MIDI node. The three ids are all the code "none",
// and no AudioSuite id is declared.
TEST_F(DescribeComponentTest, DefaultRecordDeclaresTheFixedFieldsAndProperties) {
  iplug::AAXSetupInfo setupInfo;
  iplug::InitAAXSetupInfo(setupInfo);
  EXPECT_EQ(iplug::DescribeAAXComponent(*mEffect, setupInfo), AAX_SUCCESS);

  const std::string none = FourCCValue("none");
  std::vector<std::string> expected = aaxtest::ExpectedComponentFields(1);
  expected.insert(expected.end(), {
      "component1.NewPropertyMap() -> properties1",
      Property("properties1", 56, "0"),
      Property("properties1", 51, "1"),
      Property("properties1", 52, "1"),
      Property("properties1", 60, "1"),
      Property("properties1", 300, "1"),
      Property("properties1", 11, none),
      Property("properties1", 12, none),
      Property("properties1", 13, none),
      "component1.AddProcessProc(properties1)",
      "effect1.AddComponent(component1)",
  });
  EXPECT_EQ(Lines(), expected);
}

// Every option of the record is turned on. Each adds its calls in a fixed place: MIDI nodes,
// identifiers, extra input and aux stems come before the property map, and their properties are
// placed among the fixed ones.
TEST_F(DescribeComponentTest, EveryRequestOfTheRecordIsDeclaredInItsPlace) {
  static const AAX_CTypeID kIdentifiers[] = {7, 8, 9};
  iplug::AAXSetupInfo setupInfo;
  iplug::InitAAXSetupInfo(setupInfo);
  setupInfo.mNeedsGlobalMIDI = true;
  setupInfo.mNeedsInputMIDI = true;
  setupInfo.mInputMIDINodeName = "In";
  setupInfo.mInputMIDIChannelMask = 3;
  setupInfo.mNumAdditionalInputMIDINodes = 2;
  setupInfo.mNeedsOutputMIDI = true;
  setupInfo.mNeedsTransport = true;
  // The transport node keeps its fixed name "Transport"; this field is never used.
  setupInfo.mTransportNodeName = "not read";
  setupInfo.mNumIdentifiers = 3;
  setupInfo.mIdentifiers = kIdentifiers;
  setupInfo.mNeedsExtraInput = true;
  setupInfo.mNumAuxOutputStems = 2;
  setupInfo.mAuxOutputStemNames[0] = "Aux A";
  setupInfo.mAuxOutputStemNames[1] = "Aux B";
  // Aux stem 0 keeps its default format, logged as 1, while stem 1 is stereo, logged as 65538, the
  // same value as stereo in the stem table above.
  setupInfo.mAuxOutputStemFormats[1] = AAX_eStemFormat_Stereo;
  setupInfo.mHybridInputStemFormat = AAX_eStemFormat_Stereo;
  setupInfo.mHybridOutputStemFormat = AAX_eStemFormat_Mono;
  setupInfo.mInputStemFormat = AAX_eStemFormat_Stereo;
  setupInfo.mOutputStemFormat = AAX_eStemFormat_Stereo;
  setupInfo.mProperty151 = true;
  setupInfo.mProperty60 = 0;
  setupInfo.mManufacturerID = 1;
  setupInfo.mProductID = 2;
  setupInfo.mNativeTypeID = 3;
  setupInfo.mAudioSuiteTypeID = 4;
  setupInfo.mProperty304 = false;
  setupInfo.mProperty56 = 17;
  EXPECT_EQ(iplug::DescribeAAXComponent(*mEffect, setupInfo), AAX_SUCCESS);

  // A field index as the log prints it.
  auto field = [](int index) { return std::to_string(index); };
  std::vector<std::string> expected = aaxtest::ExpectedComponentFields(1);
  // The additional input nodes repeat the input node's name and mask, at consecutive fields from
  // kFieldAdditionalInputMIDI.
  expected.insert(expected.end(), {
      "component1.AddMIDINode(" + field(IPlugAAX::kFieldGlobalMIDI) + ", 2, GlobalMIDI, 65535)",
      "component1.AddMIDINode(" + field(IPlugAAX::kFieldInputMIDI) + ", 0, In, 3)",
      "component1.AddMIDINode(" + field(IPlugAAX::kFieldAdditionalInputMIDI) + ", 0, In, 3)",
      "component1.AddMIDINode(" + field(IPlugAAX::kFieldAdditionalInputMIDI + 1) + ", 0, In, 3)",
      "component1.AddMIDINode(" + field(IPlugAAX::kFieldOutputMIDI) + ", 1, OutputMIDI, 65535)",
      "component1.AddMIDINode(" + field(IPlugAAX::kFieldTransport) + ", 3, Transport, 65535)",
      "component1.AddIdentifierList(" + field(IPlugAAX::kFieldIdentifiers) + ", 7 8 9)",
      "component1.AddExtraAudioIn(" + field(IPlugAAX::kFieldExtraAudioIn) + ")",
      "component1.AddAuxOutputStem(1, Aux A)",
      "component1.AddAuxOutputStem(65538, Aux B)",
      "component1.NewPropertyMap() -> properties1",
      Property("properties1", 56, "17"),
      Property("properties1", 51, "65538"),
      Property("properties1", 52, "65538"),
      Property("properties1", 91, "65538"),
      Property("properties1", 90, "1"),
      Property("properties1", 60, "0"),
      Property("properties1", 151, "1"),
      Property("properties1", 300, "1"),
      Property("properties1", 116, "1"),
      Property("properties1", 306, "1"),
      Property("properties1", 11, "1"),
      Property("properties1", 12, "2"),
      Property("properties1", 13, "3"),
      Property("properties1", 14, "4"),
      Property("properties1", 304, "0"),
      "component1.AddProcessProc(properties1)",
      "effect1.AddComponent(component1)",
  });
  EXPECT_EQ(Lines(), expected);
}

// Counts beyond the framework's limits are cut to those limits. Identifiers without a list declare
// nothing. A hybrid format on the input side only declares no hybrid property.
TEST_F(DescribeComponentTest, CountsBeyondTheLimitsAreCutAndHalfAHybridIsLeftOut) {
  iplug::AAXSetupInfo setupInfo;
  iplug::InitAAXSetupInfo(setupInfo);
  setupInfo.mNumAdditionalInputMIDINodes = 100;
  setupInfo.mNumAuxOutputStems = 1000;
  setupInfo.mNumIdentifiers = 5;  // without a list: nothing to declare
  setupInfo.mHybridInputStemFormat = AAX_eStemFormat_Stereo;
  EXPECT_EQ(iplug::DescribeAAXComponent(*mEffect, setupInfo), AAX_SUCCESS);

  // Reads Lines() at each call, so after the Clear below it counts only the second describe.
  auto count = [&](const std::string& text) {
    int n = 0;
    for (const std::string& line : Lines()) {
      n += line.find(text) != std::string::npos ? 1 : 0;
    }
    return n;
  };
  // The defaults declare no other MIDI node, so every AddMIDINode line here is an additional input
  // node.
  EXPECT_EQ(count(".AddMIDINode("), iplug::kMaxAdditionalMIDINodes);
  EXPECT_EQ(count(".AddAuxOutputStem("), iplug::kMaxAuxOutputStems);
  EXPECT_EQ(count(".AddIdentifierList("), 0);
  EXPECT_EQ(count(".AddProperty(91,"), 0);
  EXPECT_EQ(count(".AddProperty(90,"), 0);

  // A negative count declares nothing.
  mHost.Log().Clear();
  // Negative counts declare nothing rather than a huge number of nodes or stems.
  setupInfo.mNumAdditionalInputMIDINodes = -1;
  setupInfo.mNumAuxOutputStems = -1;
  iplug::DescribeAAXComponent(*mEffect, setupInfo);
  EXPECT_EQ(count(".AddMIDINode("), 0);
  EXPECT_EQ(count(".AddAuxOutputStem("), 0);
}

// The first failing host call is logged and then thrown at once, so nothing after it is called.
// For NewComponentDescriptor and NewPropertyMap the thrown result is the null-object error, not
// the host's code, because no object came back.
TEST_F(DescribeComponentTest, AFailingHostCallIsLoggedAndThrownAtOnce) {
  struct Case {
    const char* method;
    AAX_Result code;
    AAX_Result thrown;
    const char* lastLine;
  };
  const Case cases[] = {
      {"effect.NewComponentDescriptor", -7, AAX_ERROR_NULL_OBJECT,
       "effect1.NewComponentDescriptor()"},
      {"component.AddAudioIn", -7, -7, "component1.AddAudioIn(0)"},
      {"component.AddMIDINode", -8, -8, "component1.AddMIDINode(22, 3, Transport, 65535)"},
      {"component.NewPropertyMap", -9, AAX_ERROR_NULL_OBJECT, "component1.NewPropertyMap()"},
      {"properties.AddProperty", -10, -10, "properties1.AddProperty(56, 0)"},
      {"component.AddProcessProc", -11, -11, "component1.AddProcessProc(properties1)"},
      {"effect.AddComponent", -12, -12, "effect1.AddComponent(component1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    aaxhost::RecordingHost host;
    // The services point at each case's own host, so the throw's trace lands in that host's log.
    AAX_CHostServices::Set(&host);
    {
      AAX_VCollection collection(&host);
      AAX_IEffectDescriptor* effect = collection.NewDescriptor();
      // Armed before the Clear, so the log holds only the describe call's lines, up to the failure
      // and its trace.
      host.Log().Fail(c.method, c.code);
      host.Log().Clear();
      iplug::AAXSetupInfo setupInfo;
      iplug::InitAAXSetupInfo(setupInfo);
      // The transport node is turned on so that AddMIDINode is reached and can fail.
      setupInfo.mNeedsTransport = true;
      try {
        iplug::DescribeAAXComponent(*effect, setupInfo);
        ADD_FAILURE() << "no exception";
      } catch (const AAX::Exception::ResultError& error) {
        EXPECT_EQ(error.Result(), c.thrown);
        const std::vector<std::string>& lines = host.Log().Lines();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2], c.lastLine);
        EXPECT_EQ(lines.back(),
                  std::string("services.Trace(AAX_CheckedResult - throwing ") + error.what() + ")");
      }
    }
    // The collection has gone out of scope and the services are unset before AllReleased is
    // checked, so every reference has been given back.
    AAX_CHostServices::Set(nullptr);
    EXPECT_TRUE(host.AllReleased());
  }
}

// Known codes are shown by name with the number in brackets; any other code is shown as "AAX
// result N".
TEST(AAXResultError, NamesKnownCodesAndShowsOthersAsNumbers) {
  EXPECT_STREQ(AAX::Exception::ResultError(AAX_ERROR_NULL_OBJECT).what(),
               "AAX_ERROR_NULL_OBJECT (-20004)");
  EXPECT_STREQ(AAX::Exception::ResultError(-5).what(), "AAX result -5");
}

// An instance of the test plug-in made through the creation procedure, a controller at 48 kHz
// in stereo, and a mono and a stereo component described for the instance to render through.
class AAXInstanceTest : public ::testing::Test {
protected:
  using Channels = std::vector<std::vector<float>>;

  // The mono component is described first and the stereo one second on one effect, so they sit at
  // index 0 and 1 of the recorded descriptor.
  void SetUp() override {
    AAX_IEffectDescriptor* effect = mCollection.NewDescriptor();
    ASSERT_NE(effect, nullptr);
    for (const AAX_EStemFormat stems : {AAX_eStemFormat_Mono, AAX_eStemFormat_Stereo}) {
      iplug::AAXSetupInfo setupInfo;
      iplug::InitAAXSetupInfo(setupInfo);
      setupInfo.mInputStemFormat = stems;
      setupInfo.mOutputStemFormat = stems;
      iplug::DescribeAAXComponent(*effect, setupInfo);
    }
    const auto& components = mHost.Collection().MadeDescriptors().All().at(0)->Components();
    mMono = components.at(0);
    mStereo = components.at(1);
    mInstance = iplug::CreateAAXEffectParameters();
    ASSERT_NE(mInstance, nullptr);
  }

  // Every test must leave the instance uninitialised and released to zero, and leave no module
  // object alive; a test that drops its own instance sets mInstance to null.
  void TearDown() override {
    if (mInstance != nullptr) {
      EXPECT_EQ(mInstance->Uninitialize(), AAX_SUCCESS);
      EXPECT_EQ(mInstance->Release(), 0u);
    }
    EXPECT_EQ(AAX_CModuleObject::NumAlive(), 0);
  }

  TestAAXPlugin& Plugin() {
    // Casts through the framework's parameters class, the type the creation procedure builds on,
    // down to the test plug-in.
    return static_cast<TestAAXPlugin&>(static_cast<iplug::AAX_CIPlugParameters&>(*mInstance));
  }

  // Renders in through the component for this instance; out keeps its size. The host's arrays
  // of channels hold as many as in and out.
  void Render(const aaxhost::RecordingComponentDescriptor& component,
              const aaxhost::RecordingController& controller, Channels& in, Channels& out) {
    // The host gets plain arrays of channel pointers; the block length comes from the first output
    // channel, and at(0) throws if there is none.
    std::vector<float*> inputs;
    std::vector<float*> outputs;
    for (auto& channel : in) inputs.push_back(channel.data());
    for (auto& channel : out) outputs.push_back(channel.data());
    aaxhost::RenderBlock(component, controller, inputs.data(), outputs.data(),
                         static_cast<int32_t>(out.at(0).size()));
  }

  std::vector<double> Values() {
    return {Plugin().GetParam(0)->Value(), Plugin().GetParam(1)->Value()};
  }

  // Sample i of channel ch is 0.001 * i - ch, so the channels differ by whole steps. For example,
  // channel 1 at i = 10 holds 0.01 - 1 = -0.99.
  static Channels Ramp(size_t nChannels, size_t nFrames) {
    Channels channels(nChannels, std::vector<float>(nFrames));
    for (size_t ch = 0; ch < nChannels; ++ch) {
      for (size_t i = 0; i < nFrames; ++i) channels[ch][i] = 0.001f * static_cast<float>(i) - ch;
    }
    return channels;
  }

  aaxhost::RecordingHost mHost;
  AAX_VCollection mCollection{&mHost};
  const aaxhost::RecordingComponentDescriptor* mMono = nullptr;
  const aaxhost::RecordingComponentDescriptor* mStereo = nullptr;
  // A controller at 48 kHz with stereo in and out, the stems of the second configuration.
  aaxhost::RecordingController mController{mHost.Log(), 48000.f, AAX_eStemFormat_Stereo,
                                           AAX_eStemFormat_Stereo};
  AAX_IEffectParameters* mInstance = nullptr;
};

// A successful query adds a reference, which the first Release gives back and leaves one. An
// unknown interface clears the out pointer, which is set non-null first so the clearing shows. A
// null out pointer is refused.
TEST_F(AAXInstanceTest, CountsAmongTheLiveObjectsAndAnswersForItsInterfaces) {
  EXPECT_EQ(AAX_CModuleObject::NumAlive(), 1);
  void* object = nullptr;
  ASSERT_EQ(mInstance->QueryInterface(AAX_IEffectParameters::kIID, &object), AAX_SUCCESS);
  EXPECT_EQ(object, mInstance);
  EXPECT_EQ(mInstance->Release(), 1u);
  object = &object;
  EXPECT_EQ(mInstance->QueryInterface(AAX_IACFCollection::kIID, &object), AAX_ERROR_NO_INTERFACE);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(mInstance->QueryInterface(IACFUnknown::kIID, nullptr), AAX_ERROR_INVALID_ARGUMENT);

  AAX_IEffectGUI* gui = iplug::CreateAAXEffectGUI();
  ASSERT_NE(gui, nullptr);
  // The editor object counts as a live module object of its own, and its last Release removes it.
  EXPECT_EQ(AAX_CModuleObject::NumAlive(), 2);
  ASSERT_EQ(gui->QueryInterface(AAX_IEffectGUI::kIID, &object), AAX_SUCCESS);
  EXPECT_EQ(gui->Release(), 1u);
  EXPECT_EQ(gui->Release(), 0u);
  EXPECT_EQ(AAX_CModuleObject::NumAlive(), 1);
}

TEST(AAXCreation, AConstructionThatThrowsGivesNoObject) {
  // The test plug-in's construction throws while this flag is set. Creation then gives null and
  // leaves no live object. The flag is reset so later tests build normally.
  gMakePlugThrows = true;
  EXPECT_EQ(iplug::CreateAAXEffectParameters(), nullptr);
  gMakePlugThrows = false;
  EXPECT_EQ(AAX_CModuleObject::NumAlive(), 0);
}

// Initialize reads rate and stems first. It announces each parameter to the plug-in, to both the
// change hook and the editor hook with kReset, and then resets at the host's rate.
TEST_F(AAXInstanceTest, InitializeTakesTheHostsRateAndChannelsAndThenResets) {
  mHost.Log().Clear();
  ASSERT_EQ(mInstance->Initialize(&mController), AAX_SUCCESS);

  const std::string reset = std::to_string(iplug::kReset);
  EXPECT_EQ(Plugin().mEvents, (std::vector<std::string>{"change 0", "ui 0 " + reset, "change 1",
                                                        "ui 1 " + reset, "reset at 48000"}));
  EXPECT_EQ(Plugin().NChannelsConnected(iplug::kInput), 2);
  EXPECT_EQ(Plugin().NChannelsConnected(iplug::kOutput), 2);
  // The latency reaches the host during the reset; the render contexts learn the instance
  // last.
  EXPECT_EQ(mHost.Log().Lines(),
            (std::vector<std::string>{"controller.GetSampleRate()",
                                      "controller.GetInputStemFormat()",
                                      "controller.GetOutputStemFormat()",
                                      "controller.SetSignalLatency(123)",
                                      "controller.PostPacket(3, 8)"}));
  const std::vector<uint8_t>* packet = mController.Packet(IPlugAAX::kFieldInstance);
  ASSERT_NE(packet, nullptr);
  ASSERT_EQ(packet->size(), sizeof(IPlugAAX*));
  IPlugAAX* posted = nullptr;
  // memcpy reads the pointer from the byte buffer without needing it aligned.
  std::memcpy(&posted, packet->data(), sizeof(posted));
  EXPECT_EQ(posted, static_cast<IPlugAAX*>(&Plugin()));

  // Once uninitialised, the controller is given back and hears nothing more.
  EXPECT_EQ(mInstance->Uninitialize(), AAX_SUCCESS);
  // After Uninitialize only the test's own reference to the controller is left. The latency set
  // later never reaches it, so it still holds the value from set-up.
  EXPECT_EQ(mController.RefCount(), 1u);
  Plugin().SetLatency(7);
  EXPECT_EQ(mController.Latency(), TestAAXPlugin::kLatency);
}

// A null controller and a host object that is not a controller are both refused before the plug-in
// hears anything.
TEST_F(AAXInstanceTest, InitializeWithoutAControllerIsRefused) {
  EXPECT_EQ(mInstance->Initialize(nullptr), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(mInstance->Initialize(&mHost), AAX_ERROR_NULL_OBJECT);
  EXPECT_TRUE(Plugin().mEvents.empty());
}

TEST_F(AAXInstanceTest, AnUnusableHostRateKeepsTheRateBefore) {
  // A zero, negative or NaN rate is not taken, and the reset uses the rate the instance had,
  // 44100. Each local controller is given back by Uninitialize before it goes out of scope.
  for (const float rate : {0.f, -48000.f, std::numeric_limits<float>::quiet_NaN()}) {
    aaxhost::RecordingController controller(mHost.Log(), rate, AAX_eStemFormat_Mono,
                                            AAX_eStemFormat_Mono);
    ASSERT_EQ(mInstance->Initialize(&controller), AAX_SUCCESS);
    EXPECT_EQ(Plugin().mEvents.back(), "reset at 44100");
    mInstance->Uninitialize();
  }
}

TEST_F(AAXInstanceTest, RendersInChunksOfTheBlockSizeWithoutAnotherReset) {
  ASSERT_EQ(mInstance->Initialize(&mController), AAX_SUCCESS);
  const size_t events = Plugin().mEvents.size();
  // Two full blocks plus 452 frames make three calls to the plug-in, block, block and 452, with no
  // reset added.
  const size_t nFrames = 2 * static_cast<size_t>(Plugin().GetBlockSize()) + 452;
  Channels in = Ramp(2, nFrames);
  Channels out(2, std::vector<float>(nFrames, 5.f));
  Render(*mStereo, mController, in, out);

  const int blockSize = Plugin().GetBlockSize();
  EXPECT_EQ(Plugin().mBlockSizes, (std::vector<int>{blockSize, blockSize, 452}));
  EXPECT_EQ(Plugin().mEvents.size(), events);
  for (size_t ch = 0; ch < 2; ++ch) {
    for (size_t i = 0; i < nFrames; ++i) {
      // The test plug-in outputs in * 2 + ch, computed in double as here. For example, channel 1
      // at i = 0 gives -1 * 2 + 1 = -1.
      ASSERT_EQ(out[ch][i], static_cast<float>(in[ch][i] * 2.0 + ch)) << ch << " " << i;
    }
  }
}

// A parameter that the plug-in switches from inside a block (a solo it releases) reaches the
// open editor on the user-interface thread, at the editor's timer, never on the render thread.
TEST_F(AAXInstanceTest, WhatABlockShowsInTheEditorWaitsForTheEditorsTimer) {
  ASSERT_EQ(mInstance->Initialize(&mController), AAX_SUCCESS);
  // Mode set to its top, 2, so the plug-in has a value to switch off.
  ASSERT_EQ(mInstance->UpdateParameterNormalizedValue(1, 1.0), AAX_SUCCESS);
  AAX_IEffectGUI* gui = iplug::CreateAAXEffectGUI();
  ASSERT_EQ(gui->Initialize(mInstance), AAX_SUCCESS);
  ASSERT_EQ(gui->CreateViewContents(nullptr), AAX_SUCCESS);
  Plugin().mEvents.clear();
  // Makes the test plug-in switch parameter 1 off during the block; the render thread then calls
  // only the change hook.
  Plugin().mSwitchOffInBlock = 1;
  Channels in = Ramp(2, 64);
  Channels out(2, std::vector<float>(64));
  Render(*mStereo, mController, in, out);
  EXPECT_EQ(Values()[1], 0.0);
  EXPECT_EQ(Plugin().mEvents, (std::vector<std::string>{"change 1"}))
      << "nothing for the editor on the render thread";

  // The editor's timer delivers the pending display with the delegate source. The second wakeup
  // adds nothing, so nothing is queued twice.
  EXPECT_EQ(gui->TimerWakeup(), AAX_SUCCESS);
  const std::string shown = "ui 1 " + std::to_string(iplug::kDelegate);
  EXPECT_EQ(Plugin().mEvents, (std::vector<std::string>{"change 1", shown, shown}));
  EXPECT_EQ(gui->TimerWakeup(), AAX_SUCCESS);
  EXPECT_EQ(Plugin().mEvents.size(), 3u) << "each shown once";
  EXPECT_EQ(gui->Uninitialize(), AAX_SUCCESS);
  EXPECT_EQ(gui->Release(), 0u);
}

// A mono instance at 44100 Hz renders through the mono component. With only channel 0, the output
// is in * 2.
TEST_F(AAXInstanceTest, AMonoInstanceRendersItsOneChannel) {
  aaxhost::RecordingController mono(mHost.Log(), 44100.f, AAX_eStemFormat_Mono,
                                    AAX_eStemFormat_Mono);
  ASSERT_EQ(mInstance->Initialize(&mono), AAX_SUCCESS);
  EXPECT_EQ(Plugin().NChannelsConnected(iplug::kOutput), 1);
  Channels in = Ramp(1, 64);
  Channels out(1, std::vector<float>(64, 5.f));
  Render(*mMono, mono, in, out);
  for (size_t i = 0; i < 64; ++i) {
    EXPECT_EQ(out[0][i], in[0][i] * 2.f);
  }
  // The instance must give the controller back before this local controller is destroyed.
  mInstance->Uninitialize();  // before the controller goes
}

// Before Initialize no instance packet has been posted. The render reaches no plug-in, processes
// no block and leaves the outputs as they were.
TEST_F(AAXInstanceTest, ContextsLeadNowhereBeforeInitialize) {
  Channels in = Ramp(2, 64);
  Channels out(2, std::vector<float>(64, 5.f));
  Render(*mStereo, mController, in, out);
  EXPECT_TRUE(Plugin().mBlockSizes.empty());
  EXPECT_EQ(out, Channels(2, std::vector<float>(64, 5.f)));
}

TEST_F(AAXInstanceTest, AFailedSetUpSilencesTheInstance) {
  ASSERT_EQ(mInstance->Initialize(&mController), AAX_SUCCESS);
  // Setting up again fails when the packet cannot be posted. Initialize returns the host's code,
  // and the instance is left unset.
  mHost.Log().Fail("controller.PostPacket", -3);
  EXPECT_EQ(mInstance->Initialize(&mController), -3);

  // The host still holds the packet from before.
  Channels in = Ramp(2, 64);
  Channels out(2, std::vector<float>(64, 5.f));
  Render(*mStereo, mController, in, out);
  EXPECT_TRUE(Plugin().mBlockSizes.empty());
  // The earlier packet still leads the host to this instance, which writes silence instead of
  // processing.
  EXPECT_EQ(out, Channels(2, std::vector<float>(64, 0.f)));
}

// The host sees plain values, not normalised ones. Gain runs from -60 to 12 with default -6, and
// Mode tops out at 2 with default 1.
TEST_F(AAXInstanceTest, ShowsItsParametersWithPlainRangesAndDefaults) {
  int32_t count = 0;
  ASSERT_EQ(mInstance->GetNumberOfParameters(&count), AAX_SUCCESS);
  EXPECT_EQ(count, 2);
  AAX_ParameterInfo info{};
  ASSERT_EQ(mInstance->GetParameterInfo(0, &info), AAX_SUCCESS);
  EXPECT_STREQ(info.mName, "Gain");
  EXPECT_EQ(info.mMin, -60.0);
  EXPECT_EQ(info.mMax, 12.0);
  EXPECT_EQ(info.mDefault, -6.0);
  ASSERT_EQ(mInstance->GetParameterInfo(1, &info), AAX_SUCCESS);
  EXPECT_STREQ(info.mName, "Mode");
  EXPECT_EQ(info.mMax, 2.0);
  EXPECT_EQ(info.mDefault, 1.0);

  // Indices outside 0..1 and null out pointers are refused.
  EXPECT_EQ(mInstance->GetParameterInfo(2, &info), AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(mInstance->GetParameterInfo(-1, &info), AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(mInstance->GetParameterInfo(0, nullptr), AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(mInstance->GetNumberOfParameters(nullptr), AAX_ERROR_INVALID_ARGUMENT);
}

// Only the stems of a channel configuration ("1-1 2-2") are taken: any other leaves the
// instance as it was, unset, rendering silence.
TEST_F(AAXInstanceTest, InitializeRefusesStemsOfNoConfiguration) {
  // The refused pairs are unequal stems, eight channels on both sides, and no stems. Each one
  // leaves no events, the rate at its default of 44100, and no instance packet posted.
  const AAX_EStemFormat surround = AAX_StemFormat(12, 8);
  const std::pair<AAX_EStemFormat, AAX_EStemFormat> refused[] = {
      {AAX_eStemFormat_Mono, AAX_eStemFormat_Stereo}, {AAX_eStemFormat_Stereo, AAX_eStemFormat_Mono},
      {surround, surround},                           {AAX_eStemFormat_None, AAX_eStemFormat_None},
      {AAX_eStemFormat_None, AAX_eStemFormat_Stereo},
  };
  for (const auto& [input, output] : refused) {
    SCOPED_TRACE(std::to_string(input) + " to " + std::to_string(output));
    aaxhost::RecordingController controller(mHost.Log(), 96000.f, input, output);
    EXPECT_EQ(mInstance->Initialize(&controller), AAX_ERROR_UNSUPPORTED_STEM_FORMAT);
    EXPECT_TRUE(Plugin().mEvents.empty());
    EXPECT_EQ(Plugin().GetSampleRate(), 44100.);
    EXPECT_EQ(controller.Packet(IPlugAAX::kFieldInstance), nullptr);
    mInstance->Uninitialize();
  }

  // Refused after a set-up that was taken: the contexts still lead to the instance, which
  // renders silence.
  ASSERT_EQ(mInstance->Initialize(&mController), AAX_SUCCESS);
  // A refused set-up after an accepted one keeps the old packet in the host, so rendering reaches
  // the instance, which writes silence without processing a block.
  aaxhost::RecordingController eightChannels(mHost.Log(), 48000.f, surround, surround);
  EXPECT_EQ(mInstance->Initialize(&eightChannels), AAX_ERROR_UNSUPPORTED_STEM_FORMAT);
  Channels in = Ramp(2, 64);
  Channels out(2, std::vector<float>(64, 5.f));
  Render(*mStereo, mController, in, out);
  EXPECT_TRUE(Plugin().mBlockSizes.empty());
  EXPECT_EQ(out, Channels(2, std::vector<float>(64, 0.f)));
  mInstance->Uninitialize();  // before the controller goes
}

// A host that renders another component than the one whose stems it declared: the component's
// channels get silence, and none beyond them is read or written (the arrays of channels are
// as long as the component's).
TEST_F(AAXInstanceTest, AComponentOfOtherStemsGetsSilence) {
  // A stereo instance rendered through the mono component gets one silent channel. Only the
  // component's one channel is touched.
  ASSERT_EQ(mInstance->Initialize(&mController), AAX_SUCCESS);
  Channels monoIn = Ramp(1, 64);
  Channels monoOut(1, std::vector<float>(64, 5.f));
  Render(*mMono, mController, monoIn, monoOut);
  EXPECT_EQ(monoOut, Channels(1, std::vector<float>(64, 0.f)));
  mInstance->Uninitialize();

  aaxhost::RecordingController mono(mHost.Log(), 48000.f, AAX_eStemFormat_Mono,
                                    AAX_eStemFormat_Mono);
  // A mono instance rendered through the stereo component zeroes both channels and processes no
  // block.
  ASSERT_EQ(mInstance->Initialize(&mono), AAX_SUCCESS);
  Channels stereoIn = Ramp(2, 64);
  Channels stereoOut(2, std::vector<float>(64, 5.f));
  Render(*mStereo, mono, stereoIn, stereoOut);
  EXPECT_EQ(stereoOut, Channels(2, std::vector<float>(64, 0.f)));
  EXPECT_TRUE(Plugin().mBlockSizes.empty());
  mInstance->Uninitialize();  // before the controller goes
}

// The host's update of a normalised value is stored and reaches both of the plug-in's hooks.
TEST_F(AAXInstanceTest, TheHostsParameterUpdatesReachThePlugin) {
  const std::string host = std::to_string(iplug::kHost);
  // Normalised values map linearly onto the plain range: Gain 0.5 gives -60 + 0.5 * 72 = -24, and
  // Mode 1.0 gives 2. Each update reaches the change hook and then the editor hook with the kHost
  // source.
  ASSERT_EQ(mInstance->UpdateParameterNormalizedValue(0, 0.5), AAX_SUCCESS);
  ASSERT_EQ(mInstance->UpdateParameterNormalizedValue(1, 1.0), AAX_SUCCESS);
  EXPECT_EQ(Values(), (std::vector<double>{-24.0, 2.0}));
  EXPECT_EQ(Plugin().mEvents,
            (std::vector<std::string>{"change 0", "ui 0 " + host, "change 1", "ui 1 " + host}));

  // A value beyond 1 is clamped to the end of the range, 12.
  ASSERT_EQ(mInstance->UpdateParameterNormalizedValue(0, 7.0), AAX_SUCCESS);
  EXPECT_EQ(Values()[0], 12.0) << "beyond the range: its end";
  Plugin().mEvents.clear();
  // A NaN value and indices outside 0..1 are refused; the stored value stays and no hook is
  // called.
  EXPECT_EQ(mInstance->UpdateParameterNormalizedValue(0, std::nan("")),
            AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(mInstance->UpdateParameterNormalizedValue(2, 0.5), AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(mInstance->UpdateParameterNormalizedValue(-1, 0.5), AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(Values()[0], 12.0);
  EXPECT_TRUE(Plugin().mEvents.empty());
}

// The state is one chunk: the framework's state, values and selection. Another instance takes
// it back, also with bytes after it; a chunk too short or with a value that is no number is
// refused and changes nothing.
TEST_F(AAXInstanceTest, TheStateIsAChunkThatTheHostGetsAndSets) {
  // Gain 0.25 gives -60 + 18 = -42 and Mode 0.0 gives 0, so the chunk carries values that are not
  // the defaults.
  mInstance->UpdateParameterNormalizedValue(0, 0.25);
  mInstance->UpdateParameterNormalizedValue(1, 0.0);
  uint32_t size = 0;
  ASSERT_EQ(mInstance->GetChunkSize(&size), AAX_SUCCESS);
  // Two 8-byte values plus 8 more bytes, 24 in all.
  ASSERT_EQ(size, 2u * 8u + 8u);
  // Three extra bytes of 0xAB trail the chunk, to show that SetChunk ignores bytes past the state.
  std::vector<uint8_t> chunk(size + 3, 0xAB);
  // A buffer one byte short is refused before anything is written.
  EXPECT_EQ(mInstance->GetChunk(chunk.data(), size - 1), AAX_ERROR_INVALID_ARGUMENT);
  ASSERT_EQ(mInstance->GetChunk(chunk.data(), size), AAX_SUCCESS);
  iplug::IByteChunk state;
  Plugin().SerializeState(state);
  // The chunk is exactly the plug-in's own serialised state.
  EXPECT_EQ(std::vector<uint8_t>(chunk.begin(), chunk.begin() + size),
            std::vector<uint8_t>(state.GetData(), state.GetData() + state.Size()));

  AAX_IEffectParameters* other = iplug::CreateAAXEffectParameters();
  ASSERT_NE(other, nullptr);
  auto& otherPlugin =
      static_cast<TestAAXPlugin&>(static_cast<iplug::AAX_CIPlugParameters&>(*other));
  ASSERT_EQ(other->SetChunk(chunk.data(), static_cast<uint32_t>(chunk.size())), AAX_SUCCESS);
  EXPECT_EQ(otherPlugin.GetParam(0)->Value(), Values()[0]);
  EXPECT_EQ(otherPlugin.GetParam(1)->Value(), 0.0);
  // Setting a chunk passes every restored value through the plug-in's change hook, starting with
  // parameter 0.
  EXPECT_EQ(otherPlugin.mEvents.front(), "change 0") << "every value reaches the plug-in";
  EXPECT_EQ(other->Release(), 0u);

  std::vector<uint8_t> withNaN = chunk;
  const double nan = std::nan("");
  // A NaN written over bytes 8 to 15 makes a value that is no number, so the whole chunk is
  // refused.
  std::memcpy(withNaN.data() + 8, &nan, sizeof(nan));
  const std::vector<double> before = Values();
  Plugin().mEvents.clear();
  EXPECT_EQ(mInstance->SetChunk(withNaN.data(), size), AAX_ERROR_INVALID_CHUNK);
  // A chunk of 15 bytes is too short, and a null chunk or a null size pointer is refused. None of
  // the refusals changes a value or calls a hook.
  EXPECT_EQ(mInstance->SetChunk(chunk.data(), 15), AAX_ERROR_INVALID_CHUNK);
  EXPECT_EQ(mInstance->SetChunk(nullptr, size), AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(mInstance->GetChunkSize(nullptr), AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(Values(), before);
  EXPECT_TRUE(Plugin().mEvents.empty());
}
