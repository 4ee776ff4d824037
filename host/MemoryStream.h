// A growable in-memory IBStream for state. Reads past the end return kResultOk with the bytes
// that were there, as a preset file's window does.
#pragma once

#include <cstdint>
#include <vector>

#include "HostObject.h"
#include "pluginterfaces/ibstream.h"

namespace vst3host {

class MemoryStream final : public HostObject<Steinberg::IBStream> {
public:
  MemoryStream() = default;
  // Starts at position 0 of `data`.
  explicit MemoryStream(std::vector<std::uint8_t> data);

  Steinberg::tresult queryInterface(const Steinberg::TUID iid, void** obj) override;
  Steinberg::tresult read(void* buffer, Steinberg::int32 numBytes,
                          Steinberg::int32* numBytesRead) override;
  // Writing past the end grows the stream; a gap left by a seek is filled with zeros.
  Steinberg::tresult write(void* buffer, Steinberg::int32 numBytes,
                           Steinberg::int32* numBytesWritten) override;
  // Any position from 0 up to 1 GiB, also beyond the end; kInvalidArgument otherwise.
  Steinberg::tresult seek(Steinberg::int64 pos, Steinberg::int32 mode,
                          Steinberg::int64* result) override;
  Steinberg::tresult tell(Steinberg::int64* pos) override;

  const std::vector<std::uint8_t>& GetData() const { return mData; }
  Steinberg::int64 GetPosition() const { return mPosition; }

private:
  std::vector<std::uint8_t> mData;
  Steinberg::int64 mPosition = 0;
};

}  // namespace vst3host
