/*
 * Holds a byte vector and one read/write position for a VST3 IBStream. A stream built from bytes
 * starts reading at 0, and Rewind resets the position after writing so the same stream can be read
 * back.
 */
#pragma once

#include "HostObject.h"
#include "vst3/IBStream.h"

#include <vector>

namespace vchost
{
/** A growable in-memory byte stream, as hosts hand to getState/setState. Host thread. */
class MemoryStream final : public HostObject<Steinberg::IBStream>
{
public:
  MemoryStream() = default;
  // Moves the given bytes in, with the position at 0, ready to be read.
  explicit MemoryStream(std::vector<char> bytes) : mBytes(std::move(bytes)) {}

  Steinberg::tresult read(void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override;
  Steinberg::tresult write(void* buffer, Steinberg::int32 numBytes,
                           Steinberg::int32* numBytesWritten) override;
  Steinberg::tresult seek(Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override;
  Steinberg::tresult tell(Steinberg::int64* pos) override;

  const std::vector<char>& Bytes() const noexcept { return mBytes; }
  void Rewind() noexcept { mPos = 0; }

private:
  std::vector<char> mBytes;
  Steinberg::int64 mPos = 0;
};
} // namespace vchost
