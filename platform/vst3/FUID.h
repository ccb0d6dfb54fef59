#pragma once

#include "VstTypes.h"

#include <array>
#include <cstring>
#include <string>

namespace Steinberg
{
/** A 16-byte interface or class ID built from its four 32-bit words.
 *  The byte layout depends on the platform: plain big-endian words on Linux and macOS, the COM layout
 *  (first word and the two halves of the second little-endian) on Windows. The text form is the same on
 *  both, so a class keeps one printed ID everywhere. */
class FUID
{
public:
  using Bytes = std::array<char, 16>;

#if defined(_WIN32)
  static constexpr bool kComLayout = true;
#else
  static constexpr bool kComLayout = false;
#endif

  constexpr FUID() noexcept = default;
  constexpr FUID(uint32 l1, uint32 l2, uint32 l3, uint32 l4) noexcept
      : mBytes(Make(l1, l2, l3, l4, kComLayout))
  {
  }

  /** The bytes of the four words in either layout. */
  static constexpr Bytes Make(uint32 l1, uint32 l2, uint32 l3, uint32 l4, bool comLayout) noexcept
  {
    Bytes b{};
    if (comLayout)
    {
      PutLE32(b, 0, l1);
      PutLE16(b, 4, static_cast<uint16>(l2 >> 16));
      PutLE16(b, 6, static_cast<uint16>(l2 & 0xFFFF));
    }
    else
    {
      PutBE32(b, 0, l1);
      PutBE32(b, 4, l2);
    }
    PutBE32(b, 8, l3);
    PutBE32(b, 12, l4);
    return b;
  }

  /** The four words back from bytes in either layout. */
  static constexpr std::array<uint32, 4> Words(const char* tuid, bool comLayout) noexcept
  {
    auto u = [tuid](int i) { return static_cast<uint32>(static_cast<uint8>(tuid[i])); };
    auto be32 = [&u](int i) { return (u(i) << 24) | (u(i + 1) << 16) | (u(i + 2) << 8) | u(i + 3); };
    uint32 l1 = 0;
    uint32 l2 = 0;
    if (comLayout)
    {
      l1 = u(0) | (u(1) << 8) | (u(2) << 16) | (u(3) << 24);
      l2 = ((u(4) | (u(5) << 8)) << 16) | (u(6) | (u(7) << 8));
    }
    else
    {
      l1 = be32(0);
      l2 = be32(4);
    }
    return {l1, l2, be32(8), be32(12)};
  }

  /** 32 upper-case hex digits of the four words. */
  static std::string ToString(const char* tuid, bool comLayout = kComLayout)
  {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string s;
    s.reserve(32);
    for (uint32 w : Words(tuid, comLayout))
      for (int shift = 28; shift >= 0; shift -= 4)
        s.push_back(kHex[(w >> shift) & 0xF]);
    return s;
  }

  static bool Equal(const char* a, const char* b) noexcept
  {
    return std::memcmp(a, b, 16) == 0;
  }

  constexpr const Bytes& bytes() const noexcept
  {
    return mBytes;
  }
  const char* data() const noexcept
  {
    return mBytes.data();
  }
  void CopyTo(char* dst) const noexcept
  {
    std::memcpy(dst, mBytes.data(), 16);
  }
  std::string ToString() const
  {
    return ToString(mBytes.data());
  }
  bool operator==(const char* other) const noexcept
  {
    return Equal(mBytes.data(), other);
  }

private:
  static constexpr void PutBE32(Bytes& b, int at, uint32 v) noexcept
  {
    for (int i = 0; i < 4; ++i)
      b[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
  }
  static constexpr void PutLE32(Bytes& b, int at, uint32 v) noexcept
  {
    for (int i = 0; i < 4; ++i)
      b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  }
  static constexpr void PutLE16(Bytes& b, int at, uint16 v) noexcept
  {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
  }

  Bytes mBytes{};
};
} // namespace Steinberg

/** Gives an interface its static ID, as the FUID of the four words. */
#define VC_VST3_IID(l1, l2, l3, l4) static constexpr ::Steinberg::FUID iid{l1, l2, l3, l4};
