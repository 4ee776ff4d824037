// A recording AAX host for the tests: a collection with its effect descriptors, component
// descriptors and property maps, the host's services and an instance's controller. Every call
// they receive goes into one CallLog in the order it came, and any kind of call can be made to
// fail.
//
//   aaxhost::RecordingHost host;
//   host.Log().Fail("effect.AddName", -20001);      // every effect descriptor refuses names
//   ACFRegisterPlugin(&host);
//   host.Log().Lines();   // {"collection.NewDescriptor() -> effect1",
//                         //  "effect1.AddName(Veltoran)", ...}
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AAX_IACFController.h"
#include "AAX_IACFDescription.h"
#include "AAX_IACFHostServices.h"
#include "ACFUnknown.h"

namespace aaxhost {

class CallLog {
public:
  void Add(std::string line) { mLines.push_back(std::move(line)); }
  // Appends to the latest line (what a New... call made: " -> effect1").
  void Amend(const std::string& text) { mLines.back() += text; }
  const std::vector<std::string>& Lines() const { return mLines; }
  void Clear() { mLines.clear(); }

  // From now on every call of method ("<kind>.<method>": "collection.AddEffect",
  // "effect.AddName", "component.NewPropertyMap", "properties.AddProperty", ...) answers
  // result. A failing New... call makes no object.
  void Fail(const std::string& method, AAX_Result result) { mFailures[method] = result; }
  AAX_Result ResultFor(const std::string& method) const;

  // A new label for an object of the kind: "effect1", "effect2", ...
  std::string NextLabel(const std::string& kind) { return kind + std::to_string(++mCounts[kind]); }

private:
  std::vector<std::string> mLines;
  std::map<std::string, AAX_Result> mFailures;
  std::map<std::string, int> mCounts;
};

// Owns the objects that a recorded object makes, finds them by the pointer that the plug-in
// hands back, and checks that nothing else holds them any more.
template <class T>
class Made {
public:
  T* Add(std::unique_ptr<T> object) {
    mObjects.push_back(std::move(object));
    return mObjects.back().get();
  }
  T* Find(const IACFUnknown* object) const {
    for (const std::unique_ptr<T>& owned : mObjects) {
      if (object != nullptr && static_cast<const IACFUnknown*>(owned.get()) == object) {
        return owned.get();
      }
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<T>>& All() const { return mObjects; }

private:
  std::vector<std::unique_ptr<T>> mObjects;
};

// The IACFUnknown part of a recorded object: answers for IACFUnknown and Interface and counts
// references, but never deletes itself: its owner does.
template <class Interface>
class Recorded : public Interface {
public:
  // Objects that the host has one of (collection, services, controller) are labelled by
  // their kind alone; made objects are numbered.
  Recorded(CallLog& log, std::string kind, bool numbered = true)
      : mLog(log), mKind(std::move(kind)), mLabel(numbered ? log.NextLabel(mKind) : mKind) {}
  virtual ~Recorded() = default;

  AAX_Result QueryInterface(const acfIID& iid, void** ppOut) override {
    if (iid == IACFUnknown::kIID || iid == Interface::kIID) {
      AddRef();
      *ppOut = static_cast<Interface*>(this);
      return AAX_SUCCESS;
    }
    *ppOut = nullptr;
    return AAX_ERROR_NO_INTERFACE;
  }
  uint32_t AddRef() override { return ++mRefCount; }
  uint32_t Release() override { return --mRefCount; }

  // 1 while only the owner holds the object.
  uint32_t RefCount() const { return mRefCount; }
  const std::string& Label() const { return mLabel; }

protected:
  // Logs "<label>.<method>(<args>)" and answers as the log says for the method.
  AAX_Result Record(const std::string& method, const std::string& args = "") {
    mLog.Add(mLabel + "." + method + "(" + args + ")");
    return mLog.ResultFor(mKind + "." + method);
  }
  // A New... call: records it and, unless it is to fail, makes a T owned by made and logs
  // its label (" -> effect1"). nullptr for a failing call.
  template <class T>
  IACFUnknown* RecordNew(const std::string& method, Made<T>& made) {
    if (Record(method) != AAX_SUCCESS) {
      return nullptr;
    }
    T* object = made.Add(std::make_unique<T>(mLog));
    mLog.Amend(" -> " + object->Label());
    return object;
  }

private:
  CallLog& mLog;
  std::string mKind;
  std::string mLabel;
  uint32_t mRefCount = 1;
};

class RecordingPropertyMap : public Recorded<AAX_IACFPropertyMap> {
public:
  explicit RecordingPropertyMap(CallLog& log) : Recorded(log, "properties") {}

  AAX_Result AddProperty(AAX_EProperty property, AAX_CPropertyValue value) override;
};

class RecordingComponentDescriptor : public Recorded<AAX_IACFComponentDescriptor> {
public:
  explicit RecordingComponentDescriptor(CallLog& log) : Recorded(log, "component") {}

  AAX_Result AddAudioIn(AAX_CFieldIndex field) override;
  AAX_Result AddAudioOut(AAX_CFieldIndex field) override;
  AAX_Result AddAudioBufferLength(AAX_CFieldIndex field) override;
  AAX_Result AddDataInPort(AAX_CFieldIndex field, uint32_t packetSize) override;
  AAX_Result AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType type, const char* name,
                         uint32_t channelMask) override;
  AAX_Result AddIdentifierList(AAX_CFieldIndex field, const AAX_CTypeID* ids,
                               uint32_t count) override;
  AAX_Result AddExtraAudioIn(AAX_CFieldIndex field) override;
  AAX_Result AddAuxOutputStem(AAX_EStemFormat format, const char* name) override;
  IACFUnknown* NewPropertyMap() override;
  AAX_Result AddProcessProc(AAX_CRenderProc renderProc, IACFUnknown* properties) override;

  // What a render needs: the fields declared for audio, length and data-in ports, and the
  // render procedure (nullptr until registered).
  AAX_CFieldIndex AudioInField() const { return mAudioIn; }
  AAX_CFieldIndex AudioOutField() const { return mAudioOut; }
  AAX_CFieldIndex BufferLengthField() const { return mBufferLength; }
  const std::vector<AAX_CFieldIndex>& DataInPorts() const { return mDataInPorts; }
  AAX_CRenderProc RenderProc() const { return mRenderProc; }
  const Made<RecordingPropertyMap>& PropertyMaps() const { return mPropertyMaps; }

private:
  AAX_CFieldIndex mAudioIn = -1;
  AAX_CFieldIndex mAudioOut = -1;
  AAX_CFieldIndex mBufferLength = -1;
  std::vector<AAX_CFieldIndex> mDataInPorts;
  AAX_CRenderProc mRenderProc = nullptr;
  Made<RecordingPropertyMap> mPropertyMaps;
};

class RecordingEffectDescriptor : public Recorded<AAX_IACFEffectDescriptor> {
public:
  explicit RecordingEffectDescriptor(CallLog& log) : Recorded(log, "effect") {}

  IACFUnknown* NewComponentDescriptor() override;
  AAX_Result AddComponent(IACFUnknown* component) override;
  AAX_Result AddName(const char* name) override;
  AAX_Result AddCategory(uint32_t category) override;
  AAX_Result AddProcPtr(AAX_CProcPtr procPtr, AAX_CProcPtrID procID) override;

  // The procedure registered under procID, or nullptr.
  AAX_CProcPtr ProcPtr(AAX_CProcPtrID procID) const;
  // The components added (not only made), in order.
  const std::vector<RecordingComponentDescriptor*>& Components() const { return mAdded; }
  const Made<RecordingComponentDescriptor>& MadeComponents() const { return mComponents; }

private:
  Made<RecordingComponentDescriptor> mComponents;
  std::vector<RecordingComponentDescriptor*> mAdded;
  std::map<AAX_CProcPtrID, AAX_CProcPtr> mProcPtrs;
};

class RecordingCollection : public Recorded<AAX_IACFCollection> {
public:
  explicit RecordingCollection(CallLog& log) : Recorded(log, "collection", false) {}

  IACFUnknown* NewDescriptor() override;
  AAX_Result AddEffect(const char* effectID, IACFUnknown* effectDescriptor) override;
  AAX_Result SetManufacturerName(const char* name) override;
  AAX_Result AddPackageName(const char* name) override;
  AAX_Result SetPackageVersion(uint32_t version) override;

  // The effects added, by id, in order.
  const std::vector<std::pair<std::string, RecordingEffectDescriptor*>>& Effects() const {
    return mEffects;
  }
  const Made<RecordingEffectDescriptor>& MadeDescriptors() const { return mDescriptors; }
  // Every object made through the collection has only its owner's reference left.
  bool AllReleased() const;

private:
  Made<RecordingEffectDescriptor> mDescriptors;
  std::vector<std::pair<std::string, RecordingEffectDescriptor*>> mEffects;
};

struct AssertReport {
  std::string file;
  int32_t line;
  std::string note;
  int32_t flags;
};

class RecordingHostServices : public Recorded<AAX_IACFHostServices> {
public:
  explicit RecordingHostServices(CallLog& log) : Recorded(log, "services", false) {}

  // Logged without the file and line, which Reports() keeps.
  AAX_Result HandleAssertFailure(const char* file, int32_t line, const char* note,
                                 int32_t flags) override;
  AAX_Result Trace(const char* message) override;

  const std::vector<AssertReport>& Reports() const { return mReports; }

private:
  std::vector<AssertReport> mReports;
};

// The object that the host hands to ACFRegisterPlugin: offers its collection and, unless
// switched off, its services.
class RecordingHost : public IACFUnknown {
public:
  explicit RecordingHost(bool offersServices = true);

  AAX_Result QueryInterface(const acfIID& iid, void** ppOut) override;
  uint32_t AddRef() override { return ++mRefCount; }
  uint32_t Release() override { return --mRefCount; }

  CallLog& Log() { return mLog; }
  RecordingCollection& Collection() { return mCollection; }
  RecordingHostServices& Services() { return mServices; }
  // The host object itself and its services have only the host's reference left.
  bool AllReleased() const;

private:
  CallLog mLog;
  RecordingCollection mCollection{mLog};
  RecordingHostServices mServices{mLog};
  bool mOffersServices;
  uint32_t mRefCount = 1;
};

// The host's side of one instance: a fixed sample rate and stem formats, the latency it is
// told and the packets posted to it.
class RecordingController : public Recorded<AAX_IACFController> {
public:
  RecordingController(CallLog& log, float sampleRate, AAX_EStemFormat inputFormat,
                      AAX_EStemFormat outputFormat);

  AAX_Result GetSampleRate(float* pSampleRate) override;
  AAX_Result GetInputStemFormat(AAX_EStemFormat* pFormat) override;
  AAX_Result GetOutputStemFormat(AAX_EStemFormat* pFormat) override;
  AAX_Result SetSignalLatency(int32_t samples) override;
  AAX_Result PostPacket(AAX_CFieldIndex field, const void* pData, uint32_t size) override;

  // The latest latency, -1 before any.
  int32_t Latency() const { return mLatency; }
  // The latest packet posted to field, or nullptr.
  const std::vector<uint8_t>* Packet(AAX_CFieldIndex field) const;

private:
  float mSampleRate;
  AAX_EStemFormat mFormats[2];
  int32_t mLatency = -1;
  std::map<AAX_CFieldIndex, std::vector<uint8_t>> mPackets;
};

// Renders one block of nFrames as the host does for one instance of the component: a context
// whose declared fields point at the channel buffers, the length and the controller's latest
// packets; every other slot is null.
void RenderBlock(const RecordingComponentDescriptor& component,
                 const RecordingController& controller, float* const* inputs,
                 float* const* outputs, int32_t nFrames);

}  // namespace aaxhost
