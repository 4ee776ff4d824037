#pragma once

// The build's identity and layout constants. Hosts store and match several of these (ids,
// names, the class id words), so each lives here once and never changes between releases.

namespace veltoran::config
{

constexpr const char* kPluginName = "Veltoran";
constexpr const char* kProductName = "Veltoran";
constexpr const char* kMfrName = "Dalvimore";
constexpr const char* kChannelIO = "1-1 2-2";

// 1.0.3: major in the upper 16 bits, minor in bits 8..15, bug-fix in bits 0..7.
constexpr int kVersion = 0x10003;
constexpr const char* kVersionStr = "1.0.3";

// Four-character codes, first character in the most significant byte.
constexpr int FourCC(const char (&code)[5])
{
  unsigned word = 0;
  for (int i = 0; i < 4; ++i)
    word = (word << 8) | static_cast<unsigned char>(code[i]);
  return static_cast<int>(word);
}
constexpr int kUniqueID = FourCC("zKfe");
constexpr int kMfrID = FourCC("Wqno");

constexpr const char* kVST3BundleID = "com.Dalvimore.vst3.Veltoran";
// The configuration record's bundle identifier: the VST3 bundle's; an AAX plug-in is a library
// without one.
#if defined(AAX_API)
constexpr const char* kBundleID = "";
#else
constexpr const char* kBundleID = kVST3BundleID;
#endif

constexpr int kNumPresets = 14;

constexpr int kEditorWidth = 468;
constexpr int kEditorHeight = 339;
constexpr int kEditorMinWidth = 234;
constexpr int kEditorMaxWidth = 936;
constexpr int kEditorMinHeight = 169;
constexpr int kEditorMaxHeight = 678;

// The first two words of the VST3 class id; the manufacturer and plug-in ids follow them.
constexpr unsigned kVST3ClassIdWord1 = 0xF2AEE70D;
constexpr unsigned kVST3ClassIdWord2 = 0x00DE4F4E;
constexpr const char* kVST3SubCategories = "Fx|Delay";
constexpr const char* kVST3SdkVersion = "VST 3.7.2";
// Simple mode supported, not distributable.
constexpr int kVST3ClassFlags = 2;
constexpr const char* kVST3Url = "https://veltoran.invalid";
constexpr const char* kVST3Email = "support@veltoran.invalid";

// The AAX library's description. Plug-in names, one per line:
constexpr const char* kAAXNames = "Veltoran\nVeltoran";
// One native and one AudioSuite type id per channel configuration of kChannelIO, in order.
constexpr int kAAXNativeIDs[] = {FourCC("IEF1"), FourCC("IEF2")};
constexpr int kAAXAudioSuiteIDs[] = {FourCC("IEA1"), FourCC("IEA2")};
constexpr const char* kAAXMidiNodeName = "Veltoran Midi";
constexpr const char* kAAXEffectID = "com.Dalvimore.aax.Veltoran";
// The manufacturer name that the AAX host is given: the characters of the manufacturer id.
constexpr const char* kAAXMfrName = "Wqno";

} // namespace veltoran::config
