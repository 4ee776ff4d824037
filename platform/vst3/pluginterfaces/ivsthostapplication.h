// The host object passed to initialize.
#pragma once

#include "pluginterfaces/vsttypes.h"

namespace Steinberg::Vst {

class IHostApplication : public FUnknown {
public:
  virtual tresult getName(String128 name) = 0;
  // Creates host objects such as messages; cid and iid are 16 raw id bytes each.
  virtual tresult createInstance(TUID cid, TUID iid, void** obj) = 0;

  static const Uid iid;
};
inline constexpr Uid IHostApplication::iid =
    MakeUid(0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5);

// Optional on the host object: which plug-in interfaces the host knows.
class IPlugInterfaceSupport : public FUnknown {
public:
  virtual tresult isPlugInterfaceSupported(const TUID iid) = 0;

  static const Uid iid;
};
inline constexpr Uid IPlugInterfaceSupport::iid =
    MakeUid(0x4FB58B9E, 0x9EAA4E0F, 0xAB361C1C, 0xCCB56FEA);

}  // namespace Steinberg::Vst
