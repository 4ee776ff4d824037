// The binary contract of our interface declarations: identifier bytes, vtable slots and
// constants, compared with the measured values of the ABI facts sheet. Struct sizes and
// offsets are checked at compile time next to each struct; including the headers here runs
// those checks too.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/ibstream.h"
#include "pluginterfaces/ipluginbase.h"
#include "pluginterfaces/ivstaudioprocessor.h"
#include "pluginterfaces/ivstcomponent.h"
#include "pluginterfaces/ivstcontextmenu.h"
#include "pluginterfaces/ivsteditcontroller.h"
#include "pluginterfaces/ivstevents.h"
#include "pluginterfaces/ivsthostapplication.h"
#include "pluginterfaces/ivstparameterchanges.h"
#include "pluginterfaces/ivstunits.h"
#include "sdk/FUID.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// An interface is nothing but its vtable pointer.
static_assert(sizeof(FUnknown) == sizeof(void*));
// Each check fails compilation if the interface gains data members or another vtable pointer,
// since either makes it larger than one pointer.
static_assert(sizeof(IComponent) == sizeof(void*));
static_assert(sizeof(IAudioProcessor) == sizeof(void*));
static_assert(sizeof(IEditController) == sizeof(void*));
static_assert(sizeof(IPluginFactory3) == sizeof(void*));
static_assert(sizeof(IPlugView) == sizeof(void*));

// One row of the identifier table; name is used only to label a failing comparison.
struct IdCase {
  const char* name;
  const char* id;
  const char* expected;  // the sheet's bytes, as 32 hex digits
};

// Each row pairs an interface's iid with the digits it must print as; the test requires FUID's
// toString to give exactly these 32 uppercase hex digits, with no separators or braces.
const IdCase kIds[] = {
    {"FUnknown", FUnknown::iid, "0000000000000000C000000000000046"},
    {"IPluginBase", IPluginBase::iid, "22888DDB156E45AE8358B34808190625"},
    {"IPluginFactory", IPluginFactory::iid, "7A4D811C52114A1FAED9D2EE0B43BF9F"},
    {"IPluginFactory2", IPluginFactory2::iid, "0007B650F24B4C0BA464EDB9F00B2ABB"},
    {"IPluginFactory3", IPluginFactory3::iid, "4555A2ABC1234E579B12291036878931"},
    {"IComponent", IComponent::iid, "E831FF31F2D54301928EBBEE25697802"},
    {"IAudioProcessor", IAudioProcessor::iid, "42043F99B7DA453CA569E79D9AAEC33D"},
    {"IProcessContextRequirements", IProcessContextRequirements::iid,
     "2A654303EF764E3D95B5FE83730EF6D0"},
    {"IEditController", IEditController::iid, "DCD7BBE37742448DA874AACC979C759E"},
    {"IEditController2", IEditController2::iid, "7F4EFE59F3204967AC27A3AEAFB63038"},
    {"IComponentHandler", IComponentHandler::iid, "93A0BEA30BD045DB8E890B0CC1E46AC6"},
    {"IComponentHandler2", IComponentHandler2::iid, "F040B4B3A36045ECABCDC045B4D5A2CC"},
    {"IComponentHandler3", IComponentHandler3::iid, "69F11617D26B400DA4B6B9647B6EBBAB"},
    {"IContextMenu", IContextMenu::iid, "2E93C8630C9C458897DBECF5AD17817D"},
    {"IContextMenuTarget", IContextMenuTarget::iid, "3CDF2E7585D34144BF86D36BD7C4894D"},
    {"IUnitInfo", IUnitInfo::iid, "3D4BD6B5913A4FD2A886E768A5EB92C1"},
    {"IUnitHandler", IUnitHandler::iid, "4B5147F84654486B8DAB30BA163A3C56"},
    {"IBStream", IBStream::iid, "C3BF6EA2309947529B6BF9901EE33E9B"},
    {"ISizeableStream", ISizeableStream::iid, "04F9549EE02F4E6E87E86A8747F4E17F"},
    {"IParameterChanges", IParameterChanges::iid, "A47796630BB64A56B44384A8466FEB9D"},
    {"IParamValueQueue", IParamValueQueue::iid, "01263A18ED074F6F98C9D3564686F9BA"},
    {"IEventList", IEventList::iid, "3A2C4214346349FEB2C4F397B9695A44"},
    {"IHostApplication", IHostApplication::iid, "58E595CCDB2D49698B6AAF8C36A664E5"},
    {"IPlugInterfaceSupport", IPlugInterfaceSupport::iid, "4FB58B9E9EAA4E0FAB361C1CCCB56FEA"},
    {"IPlugView", IPlugView::iid, "5BC32507D06049EAA6151B522B755B29"},
    {"IPlugFrame", IPlugFrame::iid, "367FAF01AFA946938D4DA2A0ED0882A3"},
    {"IPlugViewContentScaleSupport", IPlugViewContentScaleSupport::iid,
     "65ED96908AC445258AADEF7A72EA703F"},
    {"Linux::IRunLoop", Linux::IRunLoop::iid, "18C3536697764F1A9C5B83857A871389"},
    {"Linux::IEventHandler", Linux::IEventHandler::iid, "561E65C913A0496F813A2C35654D7983"},
    {"Linux::ITimerHandler", Linux::ITimerHandler::iid, "10BDD94F41424774821FAD8FECA72CA9"},
};

TEST(InterfaceIds, MatchTheMeasuredBytes) {
  // Covers every row of kIds; EXPECT_EQ rather than ASSERT_EQ lets one run report all mismatching
  // ids, each tagged with its name.
  for (const IdCase& entry : kIds) {
    EXPECT_EQ(FUID(entry.id).toString(), entry.expected) << entry.name;
  }
}

// A matching string from toString does not by itself show how the bytes sit in memory, so this
// reads the raw bytes of one identifier directly.
TEST(InterfaceIds, AreStoredMostSignificantByteFirstPerWord) {
  // These are IComponent's 32 digits from kIds taken two at a time in the same order, so the
  // memory layout must equal the printed form byte for byte, with no word swapped.
  const unsigned char expected[16] = {0xE8, 0x31, 0xFF, 0x31, 0xF2, 0xD5, 0x43, 0x01,
                                      0x92, 0x8E, 0xBB, 0xEE, 0x25, 0x69, 0x78, 0x02};
  EXPECT_EQ(std::memcmp(IComponent::iid.bytes, expected, 16), 0);
}

// The vtable slot of a virtual method. Under the Itanium C++ ABI a pointer to a virtual member
// function holds 1 + the slot's byte offset in the vtable.
template <class Method>
long SlotOf(Method method) {
  // Mirrors the two words of an Itanium pointer to member function: the function pointer or
  // encoded vtable offset, then the this adjustment.
  struct Representation {
    std::uintptr_t pointer;
    std::ptrdiff_t adjustment;
  };
  // Stops compilation where a member function pointer is not exactly these two words, since the
  // copy below would then read the wrong bytes.
  static_assert(sizeof(Method) == sizeof(Representation));
  Representation representation;
  // memcpy copies the pointer's object representation without a cast between unrelated types.
  std::memcpy(&representation, &method, sizeof(representation));
  // Undoes the encoding: on a 64-bit target a method in slot 9 sits at byte offset 72, is stored
  // as 73, and (73 - 1) / 8 gives 9 back. The adjustment word is ignored.
  return static_cast<long>((representation.pointer - 1) / sizeof(void*));
}

// One row of the vtable table: the label, the slot measured by SlotOf and the slot the sheet
// expects.
struct SlotCase {
  const char* method;
  long slot;
  long expected;
};

// Stringizes the names into the label and measures the slot, so SLOT(FUnknown, addRef, 1) becomes
// {"FUnknown::addRef", SlotOf(&FUnknown::addRef), 1}; a qualified name such as Linux::IRunLoop
// keeps its namespace in the label.
#define SLOT(Interface, method, expected) {#Interface "::" #method, SlotOf(&Interface::method), expected}

// SlotOf is not constexpr, so this table is filled during static initialization, before any test
// runs. The expected numbers continue from the base slots: FUnknown takes 0 to 2, so direct
// extensions start at 3, while IComponent and IEditController start at 5, after IPluginBase's
// initialize and terminate.
const SlotCase kSlots[] = {
    SLOT(FUnknown, queryInterface, 0),
    SLOT(FUnknown, addRef, 1),
    SLOT(FUnknown, release, 2),
    SLOT(IPluginBase, initialize, 3),
    SLOT(IPluginBase, terminate, 4),

    SLOT(IPluginFactory, getFactoryInfo, 3),
    SLOT(IPluginFactory, countClasses, 4),
    SLOT(IPluginFactory, getClassInfo, 5),
    SLOT(IPluginFactory, createInstance, 6),
    SLOT(IPluginFactory2, getClassInfo2, 7),
    SLOT(IPluginFactory3, getClassInfoUnicode, 8),
    SLOT(IPluginFactory3, setHostContext, 9),

    SLOT(IComponent, getControllerClassId, 5),
    SLOT(IComponent, setIoMode, 6),
    SLOT(IComponent, getBusCount, 7),
    SLOT(IComponent, getBusInfo, 8),
    SLOT(IComponent, getRoutingInfo, 9),
    SLOT(IComponent, activateBus, 10),
    SLOT(IComponent, setActive, 11),
    SLOT(IComponent, setState, 12),
    SLOT(IComponent, getState, 13),

    SLOT(IAudioProcessor, setBusArrangements, 3),
    SLOT(IAudioProcessor, getBusArrangement, 4),
    SLOT(IAudioProcessor, canProcessSampleSize, 5),
    SLOT(IAudioProcessor, getLatencySamples, 6),
    SLOT(IAudioProcessor, setupProcessing, 7),
    SLOT(IAudioProcessor, setProcessing, 8),
    SLOT(IAudioProcessor, process, 9),
    SLOT(IAudioProcessor, getTailSamples, 10),
    SLOT(IProcessContextRequirements, getProcessContextRequirements, 3),

    SLOT(IEditController, setComponentState, 5),
    SLOT(IEditController, setControllerState, 6),
    SLOT(IEditController, getControllerState, 7),
    SLOT(IEditController, getParameterCount, 8),
    SLOT(IEditController, getParameterInfo, 9),
    SLOT(IEditController, getParamStringByValue, 10),
    SLOT(IEditController, getParamValueByString, 11),
    SLOT(IEditController, normalizedParamToPlain, 12),
    SLOT(IEditController, plainParamToNormalized, 13),
    SLOT(IEditController, getParamNormalized, 14),
    SLOT(IEditController, setParamNormalized, 15),
    SLOT(IEditController, setComponentHandler, 16),
    SLOT(IEditController, createView, 17),
    SLOT(IEditController2, setKnobMode, 3),
    SLOT(IEditController2, openHelp, 4),
    SLOT(IEditController2, openAboutBox, 5),

    SLOT(IComponentHandler, beginEdit, 3),
    SLOT(IComponentHandler, performEdit, 4),
    SLOT(IComponentHandler, endEdit, 5),
    SLOT(IComponentHandler, restartComponent, 6),
    SLOT(IComponentHandler2, setDirty, 3),
    SLOT(IComponentHandler2, requestOpenEditor, 4),
    SLOT(IComponentHandler2, startGroupEdit, 5),
    SLOT(IComponentHandler2, finishGroupEdit, 6),

    SLOT(IUnitInfo, getUnitCount, 3),
    SLOT(IUnitInfo, getUnitInfo, 4),
    SLOT(IUnitInfo, getProgramListCount, 5),
    SLOT(IUnitInfo, getProgramListInfo, 6),
    SLOT(IUnitInfo, getProgramName, 7),
    SLOT(IUnitInfo, getProgramInfo, 8),
    SLOT(IUnitInfo, hasProgramPitchNames, 9),
    SLOT(IUnitInfo, getProgramPitchName, 10),
    SLOT(IUnitInfo, getSelectedUnit, 11),
    SLOT(IUnitInfo, selectUnit, 12),
    SLOT(IUnitInfo, getUnitByBus, 13),
    SLOT(IUnitInfo, setUnitProgramData, 14),
    SLOT(IUnitHandler, notifyUnitSelection, 3),
    SLOT(IUnitHandler, notifyProgramListChange, 4),

    SLOT(IComponentHandler3, createContextMenu, 3),
    SLOT(IContextMenu, getItemCount, 3),
    SLOT(IContextMenu, getItem, 4),
    SLOT(IContextMenu, addItem, 5),
    SLOT(IContextMenu, removeItem, 6),
    SLOT(IContextMenu, popup, 7),
    SLOT(IContextMenuTarget, executeMenuItem, 3),

    SLOT(IBStream, read, 3),
    SLOT(IBStream, write, 4),
    SLOT(IBStream, seek, 5),
    SLOT(IBStream, tell, 6),
    SLOT(ISizeableStream, getStreamSize, 3),
    SLOT(ISizeableStream, setStreamSize, 4),

    SLOT(IParameterChanges, getParameterCount, 3),
    SLOT(IParameterChanges, getParameterData, 4),
    SLOT(IParameterChanges, addParameterData, 5),
    SLOT(IParamValueQueue, getParameterId, 3),
    SLOT(IParamValueQueue, getPointCount, 4),
    SLOT(IParamValueQueue, getPoint, 5),
    SLOT(IParamValueQueue, addPoint, 6),
    SLOT(IEventList, getEventCount, 3),
    SLOT(IEventList, getEvent, 4),
    SLOT(IEventList, addEvent, 5),

    SLOT(IHostApplication, getName, 3),
    SLOT(IHostApplication, createInstance, 4),
    SLOT(IPlugInterfaceSupport, isPlugInterfaceSupported, 3),

    SLOT(IPlugView, isPlatformTypeSupported, 3),
    SLOT(IPlugView, attached, 4),
    SLOT(IPlugView, removed, 5),
    SLOT(IPlugView, onWheel, 6),
    SLOT(IPlugView, onKeyDown, 7),
    SLOT(IPlugView, onKeyUp, 8),
    SLOT(IPlugView, getSize, 9),
    SLOT(IPlugView, onSize, 10),
    SLOT(IPlugView, onFocus, 11),
    SLOT(IPlugView, setFrame, 12),
    SLOT(IPlugView, canResize, 13),
    SLOT(IPlugView, checkSizeConstraint, 14),
    SLOT(IPlugFrame, resizeView, 3),
    SLOT(IPlugViewContentScaleSupport, setContentScaleFactor, 3),
    SLOT(Linux::IRunLoop, registerEventHandler, 3),
    SLOT(Linux::IRunLoop, unregisterEventHandler, 4),
    SLOT(Linux::IRunLoop, registerTimer, 5),
    SLOT(Linux::IRunLoop, unregisterTimer, 6),
    SLOT(Linux::IEventHandler, onFDIsSet, 3),
    SLOT(Linux::ITimerHandler, onTimer, 3),
};

#undef SLOT

// Only compares stored values, since each slot was measured when kSlots was built. A reordered
// declaration shifts every later slot of that interface, so several consecutive entries then fail
// together, each naming its method.
TEST(InterfaceSlots, FollowTheMeasuredVtableOrder) {
  for (const SlotCase& entry : kSlots) {
    EXPECT_EQ(entry.slot, entry.expected) << entry.method;
  }
}

// Compares numeric constants by value after widening to long long, which holds both -1 and
// 0xFFFFFFFF, so kInfiniteTail and kNoParamId must equal 4294967295 and not -1.
TEST(InterfaceConstants, MatchTheLinuxValues) {
  struct Case {
    const char* name;
    long long value;
    long long expected;
  };
  // kResultOk and kResultTrue are both expected to be 0, so code cannot tell them apart by value.
  const Case cases[] = {
      {"kNoInterface", kNoInterface, -1},
      {"kResultOk", kResultOk, 0},
      {"kResultTrue", kResultTrue, 0},
      {"kResultFalse", kResultFalse, 1},
      {"kInvalidArgument", kInvalidArgument, 2},
      {"kNotImplemented", kNotImplemented, 3},
      {"kInternalError", kInternalError, 4},
      {"kNotInitialized", kNotInitialized, 5},
      {"kOutOfMemory", kOutOfMemory, 6},
      {"PFactoryInfo::kUnicode", PFactoryInfo::kUnicode, 16},
      {"kManyInstances", PClassInfo::kManyInstances, 0x7FFFFFFF},
      {"SpeakerArr::kMono", static_cast<long long>(SpeakerArr::kMono), 0x80000},
      {"SpeakerArr::kStereo", static_cast<long long>(SpeakerArr::kStereo), 3},
      {"kIsProgramChange", ParameterInfo::kIsProgramChange, 0x8000},
      {"kIsBypass", ParameterInfo::kIsBypass, 0x10000},
      {"kIsList", ParameterInfo::kIsList, 8},
      {"kLatencyChanged", kLatencyChanged, 8},
      {"kParamValuesChanged", kParamValuesChanged, 4},
      {"kParamIDMappingChanged", kParamIDMappingChanged, 0x800},
      {"kContTimeValid", ProcessContext::kContTimeValid, 0x20000},
      {"kChordValid", ProcessContext::kChordValid, 0x40000},
      {"kNeedTransportState", IProcessContextRequirements::kNeedTransportState, 0x400},
      {"kInfiniteTail", kInfiniteTail, 0xFFFFFFFF},
      {"kNoParamId", kNoParamId, 0xFFFFFFFF},
      {"IContextMenuItem::kIsGroupStart", IContextMenuItem::kIsGroupStart, 10},
      {"IContextMenuItem::kIsGroupEnd", IContextMenuItem::kIsGroupEnd, 17},
  };
  for (const Case& entry : cases) {
    EXPECT_EQ(entry.value, entry.expected) << entry.name;
  }
  // String constants are compared by content with EXPECT_STREQ, so two separately defined copies
  // of the same text pass.
  EXPECT_STREQ(kVstAudioEffectClass, "Audio Module Class");
  EXPECT_STREQ(kPlatformTypeX11EmbedWindowID, "X11EmbedWindowID");
  // Ties the arrangement masks checked above to channel counts: kMono must report 1 channel and
  // kStereo 2.
  EXPECT_EQ(SpeakerArr::getChannelCount(SpeakerArr::kMono), 1);
  EXPECT_EQ(SpeakerArr::getChannelCount(SpeakerArr::kStereo), 2);
}

// Checks that the class records copy the id, copy each text into its fixed array with a
// terminator, and store the flags.
TEST(ClassRecords, ConstructorsFillAndTerminateTheirTextFields) {
  // Only the bytes of this id matter; they are compared back from the record below.
  const Uid cid = MakeUid(1, 2, 3, 4);
  const PClassInfo2 info(cid, PClassInfo::kManyInstances, kVstAudioEffectClass, "Effect", 2,
                         "Fx|Delay", nullptr, "1.0.3", "VST 3.7.2");
  // The 16 id bytes must be copied unchanged into the record's cid array.
  EXPECT_EQ(std::memcmp(info.cid, cid.bytes, 16), 0);
  // The category is stored as the text of kVstAudioEffectClass, which the constants test pins.
  EXPECT_STREQ(info.category, "Audio Module Class");
  EXPECT_STREQ(info.subCategories, "Fx|Delay");
  // The null pointer passed among the texts gives an empty, terminated vendor field.
  EXPECT_STREQ(info.vendor, "");
  EXPECT_EQ(info.classFlags, 2u);

  // A text longer than its field is cut and terminated, never inside a UTF-8 sequence.
  const std::string longName = std::string(62, 'a') + "\xC3\xA9" + "tail";  // 'é' at 62..63
  // The name is 68 bytes: 62 'a', the two bytes of 'é', then 'tail'; the 1 and "c" only fill the
  // arguments before it.
  const PClassInfo cut(cid, 1, "c", longName.c_str());
  // Exactly 62 'a' and nothing more: the cut fell before 'é' instead of keeping its lead byte
  // alone, which would end the field in an incomplete UTF-8 sequence.
  EXPECT_EQ(std::string(cut.name), std::string(62, 'a'));
}

}  // namespace
