// The parameter changes that travel with one block: a queue of (offset, value) points per
// parameter. Queues are kept for reuse, so a cleared list costs no allocation next block.
#pragma once

#include <memory>
#include <vector>

#include "HostObject.h"
#include "pluginterfaces/ivstparameterchanges.h"

namespace vst3host {

class ParamValueQueue final : public HostObject<Steinberg::Vst::IParamValueQueue> {
public:
  explicit ParamValueQueue(Steinberg::Vst::ParamID id);

  // Empties the queue and gives it to another parameter.
  void Reset(Steinberg::Vst::ParamID id);

  Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::Vst::ParamID getParameterId() override;
  Steinberg::int32 getPointCount() override;
  Steinberg::tresult getPoint(Steinberg::int32 index, Steinberg::int32& sampleOffset,
                              Steinberg::Vst::ParamValue& value) override;
  // Keeps the points sorted by offset; a point at an offset already present replaces it.
  Steinberg::tresult addPoint(Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value,
                              Steinberg::int32& index) override;

private:
  struct Point {
    Steinberg::int32 offset;
    Steinberg::Vst::ParamValue value;
  };

  Steinberg::Vst::ParamID mId;
  std::vector<Point> mPoints;
};

class ParameterChanges final : public HostObject<Steinberg::Vst::IParameterChanges> {
public:
  // Empties the list for the next block.
  void Clear();
  // Adds one point to the queue of `id`, creating the queue if needed.
  void AddChange(Steinberg::Vst::ParamID id, Steinberg::int32 sampleOffset,
                 Steinberg::Vst::ParamValue value);
  // The queue of `id` in this block, or null.
  ParamValueQueue* FindQueue(Steinberg::Vst::ParamID id);

  Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::int32 getParameterCount() override;
  // Null for an index outside 0 .. getParameterCount() - 1.
  Steinberg::Vst::IParamValueQueue* getParameterData(Steinberg::int32 index) override;
  // An id that already has a queue gets that queue back.
  Steinberg::Vst::IParamValueQueue* addParameterData(const Steinberg::Vst::ParamID& id,
                                                     Steinberg::int32& index) override;

private:
  std::vector<std::unique_ptr<ParamValueQueue>> mQueues;  // the first mUsed are this block's
  Steinberg::int32 mUsed = 0;
};

}  // namespace vst3host
