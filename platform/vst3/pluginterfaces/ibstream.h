// Byte streams that the host hands to the plug-in for its state.
#pragma once

#include "pluginterfaces/funknown.h"

namespace Steinberg {

class IBStream : public FUnknown {
public:
  enum IStreamSeekMode : int32 {
    kIBSeekSet = 0,
    kIBSeekCur = 1,
    kIBSeekEnd = 2,
  };

  // A read at the end returns kResultOk with fewer bytes: always check numBytesRead, which
  // may itself be null.
  virtual tresult read(void* buffer, int32 numBytes, int32* numBytesRead) = 0;
  virtual tresult write(void* buffer, int32 numBytes, int32* numBytesWritten) = 0;
  virtual tresult seek(int64 pos, int32 mode, int64* result) = 0;
  virtual tresult tell(int64* pos) = 0;

  static const Uid iid;
};
inline constexpr Uid IBStream::iid = MakeUid(0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B);

// Optional on a stream.
class ISizeableStream : public FUnknown {
public:
  virtual tresult getStreamSize(int64& size) = 0;
  virtual tresult setStreamSize(int64 size) = 0;

  static const Uid iid;
};
inline constexpr Uid ISizeableStream::iid =
    MakeUid(0x04F9549E, 0xE02F4E6E, 0x87E86A87, 0x47F4E17F);

}  // namespace Steinberg
