/*
 * Backs the byte chunk with one std::vector: appends grow it at the end, and reads copy a checked
 * range out of it.
 */
#include "IByteChunk.h"

#include <cstring>

namespace iplug
{

int IByteChunk::PutBytes(const void* data, int size)
{
  if (data == nullptr || size <= 0)
    return Size();
  const auto* bytes = static_cast<const uint8_t*>(data);
  const uint8_t* own = mBytes.data();
  // Catches a source inside the vector itself, such as PutChunk called with this same chunk.
  if (own != nullptr && bytes >= own && bytes < own + mBytes.size())
  {
    // Appending part of itself: copy first, the insertion may move the storage.
    const std::vector<uint8_t> copy(bytes, bytes + size);
    mBytes.insert(mBytes.end(), copy.begin(), copy.end());
    return Size();
  }
  mBytes.insert(mBytes.end(), bytes, bytes + size);
  return Size();
}

int IByteChunk::GetBytes(void* buf, int size, int startPos) const noexcept
{
  if (buf == nullptr || size < 0 || startPos < 0)
    return -1;
  // Summed in 64 bits so startPos + size cannot overflow int. For example, with 10 bytes and start
  // 8, size 2 returns 10 and size 3 returns -1.
  const int64_t end = static_cast<int64_t>(startPos) + size;
  if (end > static_cast<int64_t>(mBytes.size()))
    return -1;
  if (size > 0)
    std::memcpy(buf, mBytes.data() + startPos, static_cast<size_t>(size));
  return static_cast<int>(end);
}

void IByteChunk::Resize(int newSize)
{
  mBytes.resize(newSize > 0 ? static_cast<size_t>(newSize) : 0u, 0);
}

} // namespace iplug
