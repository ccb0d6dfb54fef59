#pragma once

#include <cstddef>
#include <cstring>

namespace iplug
{

/** Copies text into a buffer of capacity bytes (capacity > 0): at most capacity - 1 characters and the
 *  terminating zero, nothing beyond, so a host buffer of exactly an interface's size is safe. */
inline void CopyText(void* dst, const char* text, size_t capacity) noexcept
{
  auto* out = static_cast<char*>(dst);
  const size_t n = strnlen(text, capacity - 1);
  std::memcpy(out, text, n);
  out[n] = '\0';
}

/** The same into a fixed-size text field of an interface structure. */
template <size_t N>
void CopyText(char (&dst)[N], const char* text) noexcept
{
  CopyText(dst, text, N);
}

} // namespace iplug
