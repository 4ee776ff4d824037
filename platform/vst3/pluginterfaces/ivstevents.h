// Event lists. An effect without event buses never looks inside an event, so Event stays an
// opaque 48-byte record here.
#pragma once

#include "pluginterfaces/vsttypes.h"

namespace Steinberg::Vst {

struct Event;

class IEventList : public FUnknown {
public:
  virtual int32 getEventCount() = 0;
  virtual tresult getEvent(int32 index, Event& event) = 0;
  virtual tresult addEvent(Event& event) = 0;

  static const Uid iid;
};
inline constexpr Uid IEventList::iid = MakeUid(0x3A2C4214, 0x346349FE, 0xB2C4F397, 0xB9695A44);

}  // namespace Steinberg::Vst
