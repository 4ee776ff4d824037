/*
 * Stands in for an AAX host in tests. Each interface method logs one line through Record and
 * returns whatever result the shared CallLog sets for that kind and method. Objects made by New...
 * calls are owned by Made containers and looked up again by the pointer the plug-in passes back.
 * Descriptors keep the fields, ports, render procedure and proc pointers they are given.
 * AllReleased walks that ownership tree to check reference counts, and RenderBlock uses a
 * component's fields and a controller's packets to call its render procedure once.
 */
#include "RecordingHost.h"

#include <algorithm>
#include <cstring>

namespace aaxhost {

namespace {

// A null C string is logged as "(null)", so a call with a null name never dereferences it.
std::string Text(const char* text) { return text != nullptr ? text : "(null)"; }

// Joins with ", " and puts none before the first part, so {"3", "7"} gives "3, 7" and an empty
// list gives "".
std::string Args(std::initializer_list<std::string> parts) {
  std::string joined;
  for (const std::string& part : parts) {
    joined += (joined.empty() ? "" : ", ");
    joined += part;
  }
  return joined;
}

template <class T>
bool OnlyOwnerHolds(const Made<T>& made) {
  // True when every object has only its owner's reference left; an empty container also gives
  // true.
  return std::all_of(made.All().begin(), made.All().end(),
                     [](const auto& object) { return object->RefCount() == 1; });
}

}  // namespace

// Any method that has not been set to fail succeeds; keys take the form "<kind>.<method>".
AAX_Result CallLog::ResultFor(const std::string& method) const {
  const auto failure = mFailures.find(method);
  return failure == mFailures.end() ? AAX_SUCCESS : failure->second;
}

AAX_Result RecordingPropertyMap::AddProperty(AAX_EProperty property, AAX_CPropertyValue value) {
  return Record("AddProperty", Args({std::to_string(property), std::to_string(value)}));
}

AAX_Result RecordingComponentDescriptor::AddAudioIn(AAX_CFieldIndex field) {
  // The field is stored before Record, so it is kept even when the call is set to fail.
  mAudioIn = field;
  return Record("AddAudioIn", std::to_string(field));
}

AAX_Result RecordingComponentDescriptor::AddAudioOut(AAX_CFieldIndex field) {
  mAudioOut = field;
  return Record("AddAudioOut", std::to_string(field));
}

AAX_Result RecordingComponentDescriptor::AddAudioBufferLength(AAX_CFieldIndex field) {
  mBufferLength = field;
  return Record("AddAudioBufferLength", std::to_string(field));
}

AAX_Result RecordingComponentDescriptor::AddDataInPort(AAX_CFieldIndex field, uint32_t packetSize) {
  // Ports are kept in call order, and a field given twice appears twice.
  mDataInPorts.push_back(field);
  return Record("AddDataInPort", Args({std::to_string(field), std::to_string(packetSize)}));
}

AAX_Result RecordingComponentDescriptor::AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType type,
                                                     const char* name, uint32_t channelMask) {
  return Record("AddMIDINode", Args({std::to_string(field), std::to_string(type), Text(name),
                                     std::to_string(channelMask)}));
}

AAX_Result RecordingComponentDescriptor::AddIdentifierList(AAX_CFieldIndex field,
                                                           const AAX_CTypeID* ids,
                                                           uint32_t count) {
  // Ids are joined with spaces, so field 2 with ids {5, 9} logs "2, 5 9"; a count of 0 logs "2, ".
  std::string list;
  for (uint32_t i = 0; i < count; ++i) {
    list += (i == 0 ? "" : " ");
    list += std::to_string(ids[i]);
  }
  return Record("AddIdentifierList", Args({std::to_string(field), list}));
}

AAX_Result RecordingComponentDescriptor::AddExtraAudioIn(AAX_CFieldIndex field) {
  return Record("AddExtraAudioIn", std::to_string(field));
}

AAX_Result RecordingComponentDescriptor::AddAuxOutputStem(AAX_EStemFormat format,
                                                          const char* name) {
  return Record("AddAuxOutputStem", Args({std::to_string(format), Text(name)}));
}

IACFUnknown* RecordingComponentDescriptor::NewPropertyMap() {
  return RecordNew("NewPropertyMap", mPropertyMaps);
}

AAX_Result RecordingComponentDescriptor::AddProcessProc(AAX_CRenderProc renderProc,
                                                        IACFUnknown* properties) {
  // Matches by pointer identity, only among maps made by this component; null or foreign pointers
  // give nullptr.
  const RecordingPropertyMap* map = mPropertyMaps.Find(properties);
  const AAX_Result result =
      Record("AddProcessProc", map != nullptr ? map->Label() : std::string("unknown map"));
  // The procedure is kept only when the map is known and the call was not set to fail.
  if (result == AAX_SUCCESS && map != nullptr) {
    mRenderProc = renderProc;
  }
  // An unknown map is still logged but answers invalid argument, whatever the log would say.
  return map != nullptr ? result : AAX_ERROR_INVALID_ARGUMENT;
}

IACFUnknown* RecordingEffectDescriptor::NewComponentDescriptor() {
  return RecordNew("NewComponentDescriptor", mComponents);
}

AAX_Result RecordingEffectDescriptor::AddComponent(IACFUnknown* component) {
  // The component must have been made by this effect's NewComponentDescriptor.
  RecordingComponentDescriptor* made = mComponents.Find(component);
  const AAX_Result result =
      Record("AddComponent", made != nullptr ? made->Label() : std::string("unknown component"));
  if (made == nullptr) {
    return AAX_ERROR_INVALID_ARGUMENT;
  }
  if (result == AAX_SUCCESS) {
    // Only successful additions count, in order; the same component added twice is listed twice.
    mAdded.push_back(made);
  }
  return result;
}

AAX_Result RecordingEffectDescriptor::AddName(const char* name) {
  return Record("AddName", Text(name));
}

AAX_Result RecordingEffectDescriptor::AddCategory(uint32_t category) {
  return Record("AddCategory", std::to_string(category));
}

AAX_Result RecordingEffectDescriptor::AddProcPtr(AAX_CProcPtr procPtr, AAX_CProcPtrID procID) {
  const AAX_Result result = Record("AddProcPtr", std::to_string(procID));
  if (result == AAX_SUCCESS) {
    // A later registration under the same procID replaces the earlier one.
    mProcPtrs[procID] = procPtr;
  }
  return result;
}

AAX_CProcPtr RecordingEffectDescriptor::ProcPtr(AAX_CProcPtrID procID) const {
  const auto found = mProcPtrs.find(procID);
  return found == mProcPtrs.end() ? nullptr : found->second;
}

IACFUnknown* RecordingCollection::NewDescriptor() {
  return RecordNew("NewDescriptor", mDescriptors);
}

AAX_Result RecordingCollection::AddEffect(const char* effectID, IACFUnknown* effectDescriptor) {
  RecordingEffectDescriptor* made = mDescriptors.Find(effectDescriptor);
  const AAX_Result result = Record(
      "AddEffect",
      Args({Text(effectID), made != nullptr ? made->Label() : std::string("unknown effect")}));
  if (made == nullptr) {
    return AAX_ERROR_INVALID_ARGUMENT;
  }
  if (result == AAX_SUCCESS) {
    // The id is stored as a copy, with null stored as "(null)".
    mEffects.emplace_back(Text(effectID), made);
  }
  return result;
}

AAX_Result RecordingCollection::SetManufacturerName(const char* name) {
  return Record("SetManufacturerName", Text(name));
}

AAX_Result RecordingCollection::AddPackageName(const char* name) {
  return Record("AddPackageName", Text(name));
}

AAX_Result RecordingCollection::SetPackageVersion(uint32_t version) {
  return Record("SetPackageVersion", std::to_string(version));
}

bool RecordingCollection::AllReleased() const {
  // The collection itself must also be held only by its owner.
  if (RefCount() != 1 || !OnlyOwnerHolds(mDescriptors)) {
    return false;
  }
  // Walks descriptors, then their components, then their property maps; objects that were made but
  // never added are checked too.
  for (const auto& effect : mDescriptors.All()) {
    if (!OnlyOwnerHolds(effect->MadeComponents())) {
      return false;
    }
    for (const auto& component : effect->MadeComponents().All()) {
      if (!OnlyOwnerHolds(component->PropertyMaps())) {
        return false;
      }
    }
  }
  return true;
}

AAX_Result RecordingHostServices::HandleAssertFailure(const char* file, int32_t line,
                                                      const char* note, int32_t flags) {
  // The file and line go only into the report; the log line carries note and flags.
  mReports.push_back({Text(file), line, Text(note), flags});
  return Record("HandleAssertFailure", Args({Text(note), std::to_string(flags)}));
}

AAX_Result RecordingHostServices::Trace(const char* message) {
  return Record("Trace", Text(message));
}

RecordingHost::RecordingHost(bool offersServices) : mOffersServices(offersServices) {}

AAX_Result RecordingHost::QueryInterface(const acfIID& iid, void** ppOut) {
  // Each match delegates to the member, which AddRefs itself rather than the host; services answer
  // only when offered, otherwise the call falls through to the checks below.
  if (iid == AAX_IACFCollection::kIID) {
    return mCollection.QueryInterface(iid, ppOut);
  }
  if (iid == AAX_IACFHostServices::kIID && mOffersServices) {
    return mServices.QueryInterface(iid, ppOut);
  }
  // Only here does the host hand out and count a reference to itself.
  if (iid == IACFUnknown::kIID) {
    AddRef();
    *ppOut = this;
    return AAX_SUCCESS;
  }
  *ppOut = nullptr;
  return AAX_ERROR_NO_INTERFACE;
}

bool RecordingHost::AllReleased() const {
  // Controllers are not part of this check.
  return mRefCount == 1 && mServices.RefCount() == 1 && mCollection.AllReleased();
}

RecordingController::RecordingController(CallLog& log, float sampleRate,
                                         AAX_EStemFormat inputFormat, AAX_EStemFormat outputFormat)
    : Recorded(log, "controller", false),
      mSampleRate(sampleRate),
      mFormats{inputFormat, outputFormat} {}

AAX_Result RecordingController::GetSampleRate(float* pSampleRate) {
  *pSampleRate = mSampleRate;
  // The sample rate is written before recording, so a call set to fail still delivers it.
  return Record("GetSampleRate");
}

AAX_Result RecordingController::GetInputStemFormat(AAX_EStemFormat* pFormat) {
  *pFormat = mFormats[0];
  return Record("GetInputStemFormat");
}

AAX_Result RecordingController::GetOutputStemFormat(AAX_EStemFormat* pFormat) {
  *pFormat = mFormats[1];
  return Record("GetOutputStemFormat");
}

AAX_Result RecordingController::SetSignalLatency(int32_t samples) {
  // Latency changes only on success and otherwise keeps its last value, -1 at first.
  const AAX_Result result = Record("SetSignalLatency", std::to_string(samples));
  if (result == AAX_SUCCESS) {
    mLatency = samples;
  }
  return result;
}

AAX_Result RecordingController::PostPacket(AAX_CFieldIndex field, const void* pData,
                                           uint32_t size) {
  const AAX_Result result =
      Record("PostPacket", Args({std::to_string(field), std::to_string(size)}));
  if (result == AAX_SUCCESS) {
    const auto* bytes = static_cast<const uint8_t*>(pData);
    // The bytes are copied, replacing any earlier packet for this field; a size of 0 stores an
    // empty packet.
    mPackets[field].assign(bytes, bytes + size);
  }
  return result;
}

const std::vector<uint8_t>* RecordingController::Packet(AAX_CFieldIndex field) const {
  const auto found = mPackets.find(field);
  // Returns the address of the stored vector, not a copy.
  return found == mPackets.end() ? nullptr : &found->second;
}

void RenderBlock(const RecordingComponentDescriptor& component,
                 const RecordingController& controller, float* const* inputs,
                 float* const* outputs, int32_t nFrames) {
  // Gathers every declared field to size the context: ports {3} with audio in 0, out 1 and length
  // 2 give max 3, so 4 slots.
  std::vector<AAX_CFieldIndex> fields = component.DataInPorts();
  fields.insert(fields.end(), {component.AudioInField(), component.AudioOutField(),
                               component.BufferLengthField()});
  std::vector<void*> slots(static_cast<size_t>(*std::max_element(fields.begin(), fields.end()) + 1),
                           nullptr);
  // at() bounds-checks, so a field left at -1 (never declared) converts to a huge index and throws
  // std::out_of_range.
  auto slot = [&](AAX_CFieldIndex field) -> void*& { return slots.at(static_cast<size_t>(field)); };
  // Context slots are plain void*, so the const-qualified buffer arrays are cast for storage.
  slot(component.AudioInField()) = const_cast<float**>(inputs);
  slot(component.AudioOutField()) = const_cast<float**>(outputs);
  slot(component.BufferLengthField()) = &nFrames;
  // The host keeps each packet and points the field at its bytes.
  std::vector<std::vector<uint8_t>> packets;
  // Packets are copied into this local store, so the render procedure points at block-local bytes;
  // ports with no posted packet keep a null slot.
  packets.reserve(component.DataInPorts().size());
  for (AAX_CFieldIndex port : component.DataInPorts()) {
    if (const std::vector<uint8_t>* packet = controller.Packet(port)) {
      packets.push_back(*packet);
      slot(port) = packets.back().data();
    }
  }
  // The render procedure receives an array of context pointers with a count of 1, one instance. It
  // must have been registered through AddProcessProc, since RenderProc() is nullptr until then.
  void* const* context = slots.data();
  component.RenderProc()(&context, 1);
}

}  // namespace aaxhost
