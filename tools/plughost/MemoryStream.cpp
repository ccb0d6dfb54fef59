/*
 * Implements IBStream over a byte vector with one position shared by reads, writes and seeks.
 * Writes grow the vector, and reads at or past the end succeed with zero bytes.
 */
#include "MemoryStream.h"

#include <algorithm>
#include <cstring>

using namespace Steinberg;

namespace vchost
{
tresult MemoryStream::read(void* buffer, int32 numBytes, int32* numBytesRead)
{
  if (numBytesRead)
    *numBytesRead = 0;
  if (!buffer || numBytes < 0)
    return kInvalidArgument;
  // left is clamped at 0 when a seek has moved the position past the end, so such a read copies
  // nothing and keeps the position.
  const int64 left = std::max<int64>(0, static_cast<int64>(mBytes.size()) - mPos);
  const auto n = static_cast<int32>(std::min<int64>(left, numBytes));
  if (n > 0)
    std::memcpy(buffer, mBytes.data() + mPos, static_cast<size_t>(n));
  mPos += n;
  if (numBytesRead)
    *numBytesRead = n;
  return kResultOk;
}

tresult MemoryStream::write(void* buffer, int32 numBytes, int32* numBytesWritten)
{
  if (numBytesWritten)
    *numBytesWritten = 0;
  if (!buffer || numBytes < 0)
    return kInvalidArgument;
  const auto end = static_cast<size_t>(mPos) + static_cast<size_t>(numBytes);
  // Writing past the end, even after a seek beyond it, zero-fills the gap through resize.
  if (end > mBytes.size())
    mBytes.resize(end);
  std::memcpy(mBytes.data() + mPos, buffer, static_cast<size_t>(numBytes));
  mPos = static_cast<int64>(end);
  if (numBytesWritten)
    *numBytesWritten = numBytes;
  return kResultOk;
}

tresult MemoryStream::seek(int64 pos, int32 mode, int64* result)
{
  const int64 base = mode == kIBSeekSet ? 0 : mode == kIBSeekCur ? mPos : static_cast<int64>(mBytes.size());
  if (mode < kIBSeekSet || mode > kIBSeekEnd)
    return kInvalidArgument;
  // A negative target clamps to 0; a target beyond the end is kept and takes effect on the next
  // read or write.
  mPos = std::max<int64>(0, base + pos);
  if (result)
    *result = mPos;
  return kResultOk;
}

tresult MemoryStream::tell(int64* pos)
{
  if (!pos)
    return kInvalidArgument;
  *pos = mPos;
  return kResultOk;
}
} // namespace vchost
