// The processing component: buses, activation and the component's state.
#pragma once

#include <cstddef>

#include "pluginterfaces/ibstream.h"
#include "pluginterfaces/ipluginbase.h"
#include "pluginterfaces/vsttypes.h"

namespace Steinberg::Vst {

// Chooses whether a bus call addresses the audio buses or the event buses.
enum MediaTypes : MediaType {
  kAudio = 0,
  kEvent = 1,
};

// Says whether a bus call addresses the input side or the output side.
enum BusDirections : BusDirection {
  kInput = 0,
  kOutput = 1,
};

enum BusTypes : BusType {
  kMain = 0,
  kAux = 1,
};

enum IoModes : IoMode {
  kSimple = 0,
  kAdvanced = 1,
  kOfflineProcessing = 2,
};

// The name holds 256 bytes from offset 12, which puts busType at 268 and flags at 272, for 276
// bytes in all.
struct BusInfo {
  enum BusFlags : uint32 {
    // kDefaultActive marks a bus that starts out active; activateBus changes that state.
    kDefaultActive = 1 << 0,
    kIsControlVoltage = 1 << 1,
  };

  MediaType mediaType;
  BusDirection direction;
  int32 channelCount;
  String128 name;  // must not be empty
  BusType busType;
  uint32 flags;
};
static_assert(sizeof(BusInfo) == 276 && alignof(BusInfo) == 4);
static_assert(offsetof(BusInfo, direction) == 4 && offsetof(BusInfo, channelCount) == 8);
static_assert(offsetof(BusInfo, name) == 12 && offsetof(BusInfo, busType) == 268);
static_assert(offsetof(BusInfo, flags) == 272);

// Three 4-byte fields with no padding, 12 bytes in all.
struct RoutingInfo {
  MediaType mediaType;
  int32 busIndex;
  int32 channel;  // -1: all channels
};
static_assert(sizeof(RoutingInfo) == 12);
static_assert(offsetof(RoutingInfo, busIndex) == 4 && offsetof(RoutingInfo, channel) == 8);

class IComponent : public IPluginBase {
public:
  // A single component writes nothing and answers kNotImplemented or kResultFalse.
  virtual tresult getControllerClassId(TUID classId) = 0;
  virtual tresult setIoMode(IoMode mode) = 0;
  // Counts the buses of one media type and direction; index in getBusInfo and activateBus selects
  // among them.
  virtual int32 getBusCount(MediaType type, BusDirection dir) = 0;
  virtual tresult getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& bus) = 0;
  // Takes inInfo and fills outInfo through the reference.
  virtual tresult getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) = 0;
  virtual tresult activateBus(MediaType type, BusDirection dir, int32 index, TBool state) = 0;
  virtual tresult setActive(TBool state) = 0;
  // The whole component state, read or written from the stream's current position.
  virtual tresult setState(IBStream* state) = 0;
  virtual tresult getState(IBStream* state) = 0;

  static const Uid iid;
};
inline constexpr Uid IComponent::iid = MakeUid(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);

}  // namespace Steinberg::Vst
