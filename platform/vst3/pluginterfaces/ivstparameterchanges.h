// Parameter changes that travel with a block: one queue of points per changed parameter.
#pragma once

#include "pluginterfaces/vsttypes.h"

namespace Steinberg::Vst {

// A piecewise-linear curve over the block, starting at the previous block's last value.
class IParamValueQueue : public FUnknown {
public:
  virtual ParamID getParameterId() = 0;
  virtual int32 getPointCount() = 0;
  // kResultTrue, or kResultFalse for an index outside the points.
  virtual tresult getPoint(int32 index, int32& sampleOffset, ParamValue& value) = 0;
  virtual tresult addPoint(int32 sampleOffset, ParamValue value, int32& index) = 0;

  static const Uid iid;
};
inline constexpr Uid IParamValueQueue::iid =
    MakeUid(0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA);

class IParameterChanges : public FUnknown {
public:
  virtual int32 getParameterCount() = 0;
  virtual IParamValueQueue* getParameterData(int32 index) = 0;
  // The queue of id, created if needed; its index comes back in index.
  virtual IParamValueQueue* addParameterData(const ParamID& id, int32& index) = 0;

  static const Uid iid;
};
inline constexpr Uid IParameterChanges::iid =
    MakeUid(0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D);

}  // namespace Steinberg::Vst
