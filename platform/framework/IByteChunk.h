#pragma once

#include <cstdint>
#include <vector>

namespace iplug
{

/** A growable run of bytes: appends at the end, reads at any position. Reads never go past Size(): a
 *  request that does not fit answers -1 and leaves the destination untouched. Values are stored in the
 *  machine's own byte order. */
class IByteChunk
{
public:
  IByteChunk() = default;

  int Size() const noexcept { return static_cast<int>(mBytes.size()); }
  const uint8_t* GetData() const noexcept { return mBytes.data(); }
  uint8_t* GetData() noexcept { return mBytes.data(); }

  /** Appends size bytes; returns the new size. Nothing happens for a null pointer or size <= 0. Throws
   *  std::bad_alloc when memory runs out (the chunk is then unchanged). */
  int PutBytes(const void* data, int size);
  template <class T>
  int Put(const T* value)
  {
    return PutBytes(value, static_cast<int>(sizeof(T)));
  }
  int PutChunk(const IByteChunk& other) { return PutBytes(other.GetData(), other.Size()); }

  /** Copies size bytes from startPos into buf; returns startPos + size, or -1 if the range does not lie
   *  inside the chunk (negative position or size included). */
  int GetBytes(void* buf, int size, int startPos) const noexcept;
  template <class T>
  int Get(T* value, int startPos) const noexcept
  {
    return GetBytes(value, static_cast<int>(sizeof(T)), startPos);
  }

  void Clear() noexcept { mBytes.clear(); }
  /** New size, zero-filled when growing; negative sizes count as 0. */
  void Resize(int newSize);

private:
  std::vector<uint8_t> mBytes;
};

} // namespace iplug
