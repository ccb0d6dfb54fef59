/*
 * Writes and reads VST2 program files byte by byte in big-endian order, whatever the machine's own
 * order. Bytes lays out the fixed header, then either a chunk size word and the chunk or one
 * 32-bit word per float value. Parse reads the same offsets back and checks sizes before copying
 * anything.
 */
#include "FxpProgram.h"

#include "vst2/FxProgram.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace vchost
{
namespace
{
// Both functions start the content at this offset, right after the name field.
constexpr size_t kHeaderSize = sizeof(FxProgramHeader);
constexpr size_t kNameSize = sizeof(FxProgramHeader::prgName);

void PutBE32(std::vector<char>& out, std::uint32_t v)
{
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

std::uint32_t GetBE32(const std::vector<char>& in, size_t at)
{
  std::uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i)
    v = (v << 8) | static_cast<unsigned char>(in[at + i]);
  return v;
}
} // namespace

std::vector<char> FxpProgram::Bytes() const
{
  // With a 100-byte chunk this is 104 (size word plus data); with 3 values it is 12.
  const size_t content = isChunk ? 4 + chunk.size() : 4 * values.size();
  std::vector<char> out;
  out.reserve(kHeaderSize + content);
  PutBE32(out, static_cast<std::uint32_t>(cMagic));
  // The byte count excludes the magic and itself, hence the 8 subtracted.
  PutBE32(out, static_cast<std::uint32_t>(kHeaderSize + content - 8)); // the rest of the file
  PutBE32(out, static_cast<std::uint32_t>(isChunk ? chunkPresetMagic : fMagic));
  // Written as 1; Parse does not read it.
  PutBE32(out, 1);
  PutBE32(out, static_cast<std::uint32_t>(fxID));
  PutBE32(out, static_cast<std::uint32_t>(fxVersion));
  // Written for chunk programs too; Parse ignores it when reading one.
  PutBE32(out, static_cast<std::uint32_t>(values.size()));
  char field[kNameSize] = {};
  // The field starts zeroed and at most kNameSize-1 bytes are copied, so the name always ends in a
  // zero byte and longer names are cut.
  std::memcpy(field, name.data(), std::min(name.size(), kNameSize - 1));
  out.insert(out.end(), field, field + kNameSize);
  if (isChunk)
  {
    PutBE32(out, static_cast<std::uint32_t>(chunk.size()));
    out.insert(out.end(), chunk.begin(), chunk.end());
  }
  else
  {
    for (float v : values)
    {
      std::uint32_t bits = 0;
      // memcpy takes the float's bit pattern unchanged, so values survive a write and read
      // exactly.
      std::memcpy(&bits, &v, sizeof bits);
      PutBE32(out, bits);
    }
  }
  return out;
}

FxpProgram FxpProgram::Parse(const std::vector<char>& bytes)
{
  // Checking the size first keeps every fixed-offset read, the name included, inside the buffer.
  if (bytes.size() < kHeaderSize || GetBE32(bytes, 0) != static_cast<std::uint32_t>(cMagic))
    throw std::runtime_error("not a VST2 program file (no 'CcnK' header)");
  FxpProgram p;
  const std::uint32_t kind = GetBE32(bytes, 8);
  if (kind != static_cast<std::uint32_t>(fMagic) && kind != static_cast<std::uint32_t>(chunkPresetMagic))
    throw std::runtime_error("not a program file (a bank, or an unknown kind)");
  p.isChunk = kind == static_cast<std::uint32_t>(chunkPresetMagic);
  p.fxID = static_cast<std::int32_t>(GetBE32(bytes, 16));
  p.fxVersion = static_cast<std::int32_t>(GetBE32(bytes, 20));
  const std::uint32_t numParams = GetBE32(bytes, 24);
  const char* name = bytes.data() + 28;
  // strnlen stops at the first zero byte or at the field's end, so a name filling the field is
  // read whole.
  p.name.assign(name, strnlen(name, kNameSize));
  if (p.isChunk)
  {
    // The first test keeps the subtraction from going below zero. Comparing against the room left,
    // not adding, keeps a huge size from wrapping. With 4 bytes after the size word, a size above
    // 4 throws.
    if (bytes.size() < kHeaderSize + 4 || GetBE32(bytes, kHeaderSize) > bytes.size() - kHeaderSize - 4)
      throw std::runtime_error("the program file's chunk is cut short");
    const size_t size = GetBE32(bytes, kHeaderSize);
    p.chunk.assign(bytes.begin() + kHeaderSize + 4, bytes.begin() + kHeaderSize + 4 + size);
    return p;
  }
  // Dividing the room by 4, instead of multiplying numParams, cannot overflow. Bytes after the
  // last value are ignored.
  if (numParams > (bytes.size() - kHeaderSize) / 4)
    throw std::runtime_error("the program file holds fewer values than it says");
  for (std::uint32_t i = 0; i < numParams; ++i)
  {
    const std::uint32_t bits = GetBE32(bytes, kHeaderSize + 4 * i);
    float v = 0.f;
    std::memcpy(&v, &bits, sizeof v);
    p.values.push_back(v);
  }
  return p;
}
} // namespace vchost
