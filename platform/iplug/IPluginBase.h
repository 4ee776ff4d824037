#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "Config.h"
#include "EmbeddedResource.h"
#include "IByteChunk.h"
#include "IGEditorDelegate.h"
#include "WDL_String.h"

namespace iplug
{

// The plug-in's identity from its configuration record, its parameters (created from the
// record's count), its preset slots and the serialisation of the parameter values.
//
// Presets are the parameter values as 64-bit doubles in index order, nothing else; the state
// adds the selected preset after them (SerializeState).
//
// Threads: identity getters are constant after construction. Presets are made on the
// constructor thread and only read afterwards. Serialisation and restores may run on the
// user-interface thread while the audio thread recalls a preset chosen with a block: every
// value goes through its parameter's atomic, and the selected preset is an atomic too.
class IPluginBase : public igraphics::IGEditorDelegate
{
public:
  explicit IPluginBase(const Config& config);
  ~IPluginBase() override;

  const char* GetPluginName() const { return mConfig.mPluginName.c_str(); }
  const char* GetProductName() const { return mConfig.mProductName.c_str(); }
  const char* GetMfrName() const { return mConfig.mMfrName.c_str(); }
  // decimal: major * 10000 + minor * 100 + bug-fix; otherwise the packed value.
  int GetPluginVersion(bool decimal) const;
  // "v1.0.3" for 0x10003.
  void GetPluginVersionStr(WDL_String& str) const;
  int GetUniqueID() const { return mConfig.mUniqueID; }
  int GetMfrID() const { return mConfig.mMfrID; }
  const char* GetBundleID() const { return mConfig.mBundleID.c_str(); }
  // How the editor finds its images and font among the resources embedded in the plug-in's
  // module (the AAX build's), or nullptr for a plug-in that reads them from files (the VST3
  // build, from its bundle).
  virtual EmbeddedResourceLookup GetModuleResources() const { return nullptr; }
  bool HasUI() const { return mConfig.mPlugHasUI; }
  int GetEditorWidth() const { return mConfig.mPlugWidth; }
  int GetEditorHeight() const { return mConfig.mPlugHeight; }
  int GetMinWidth() const { return mConfig.mPlugMinWidth; }
  int GetMaxWidth() const { return mConfig.mPlugMaxWidth; }
  int GetMinHeight() const { return mConfig.mPlugMinHeight; }
  int GetMaxHeight() const { return mConfig.mPlugMaxHeight; }
  bool GetHostResizeEnabled() const { return mConfig.mPlugHostResize; }
  bool DoesMIDIIn() const { return mConfig.mPlugDoesMidiIn; }
  bool DoesMIDIOut() const { return mConfig.mPlugDoesMidiOut; }
  bool DoesStateChunks() const { return mConfig.mPlugDoesChunks; }
  int GetPluginType() const { return mConfig.mPlugType; }
  const Config& GetConfig() const { return mConfig; }

  // Number of preset slots (the configuration's count), filled or not.
  int NPresets() const { return static_cast<int>(mPresets.size()); }
  // The slot's name; "Empty" for a slot not yet made, "" for an index out of range.
  const char* GetPresetName(int idx) const;
  bool IsPresetInitialized(int idx) const;
  // Fills the next nPresets empty slots with the current values, named name (or "Empty").
  void MakeDefaultPreset(const char* name = nullptr, int nPresets = 1);
  // Fills the next empty slot from nParamsNamed pairs (int index, value). Each value is read
  // as an int when the parameter at that index is an enum or bool, as a double otherwise;
  // parameters not named keep their current values. Refuses (false, nothing made) when no
  // slot is empty, or on a pair with an index out of range or a NaN value.
  bool MakePresetFromNamedParams(const char* name, int nParamsNamed, ...);
  // Restores the preset's values, then OnParamReset(kPresetRecall). False for an index out
  // of range or an empty slot.
  bool RestorePreset(int idx);
  bool RestorePreset(const char* name);
  // The preset last restored or marked. Any thread.
  int GetCurrentPresetIdx() const { return mCurrentPresetIdx.load(std::memory_order_relaxed); }
  // Marks a preset as the selected one without restoring its values, as a restored session
  // brings it back. False, nothing changed, for an index out of range.
  bool SetCurrentPresetIdx(int idx);
  // The first made preset whose values all equal the current ones, or -1. Allocates nothing.
  int FindPresetOfCurrentValues() const;

  // Appends every value as a 64-bit double, in index order.
  bool SerializeParams(IByteChunk& chunk) const;
  // Reads NParams() doubles from startPos and stores them (clamped to each range), then
  // OnParamReset(kPresetRecall). Returns the position after the values, or -1 for a chunk
  // too short or a value that is not finite; then no parameter changes.
  int UnserializeParams(const IByteChunk& chunk, int startPos);

  // The state that hosts store: the values (SerializeParams), then the selected preset,
  // kSelectionTag and the preset's index as a 32-bit little-endian integer. The selection
  // travels with the values so that a host that restores the state alone, or sends the
  // program again before it restores anything else, finds the session's own selection.
  bool SerializeState(IByteChunk& chunk) const;
  // Restores a state from startPos: the values as UnserializeParams does (refusing what it
  // refuses), then the selection (UnserializeSelection). Bytes after the state are not read:
  // a host's stream may hold more than this state. Returns the position after the state, or
  // -1 with nothing changed.
  int UnserializeState(const IByteChunk& chunk, int startPos);
  // Selects the preset that the state's bytes at pos (just after the values) name, and returns
  // the position after them. When they name none (a state of the values alone, as earlier
  // versions wrote it, or bytes that are not ours), selects the preset whose values are the
  // current ones, else the first, and returns pos.
  int UnserializeSelection(const IByteChunk& chunk, int pos);
  // Bytes of the state: the values and the selection.
  int StateSize() const { return NParams() * static_cast<int>(sizeof(double)) + kSelectionSize; }

  static constexpr char kSelectionTag[4] = {'S', 'e', 'l', '1'};
  static constexpr int kSelectionSize = sizeof(kSelectionTag) + sizeof(int32_t);

private:
  struct Preset
  {
    bool mInitialized = false;
    std::string mName = "Empty";
    IByteChunk mChunk;
  };

  // Index of the first empty slot, or -1.
  int NextEmptyPreset() const;

  Config mConfig;
  std::vector<Preset> mPresets;
  // Written by preset recalls and state restores (user-interface or audio thread), read on any.
  std::atomic<int> mCurrentPresetIdx{0};
};

} // namespace iplug
