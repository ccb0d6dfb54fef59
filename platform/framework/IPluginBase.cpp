/*
 * Holds a plug-in's parameters and preset slots, and moves their values between memory, host state
 * chunks and fxp program files. Parameter state is a run of raw doubles in index order. Preset
 * slots copy that state under mPresetMutex; each slot change is prepared outside the lock and
 * committed by moves or a swap, so a failed allocation leaves the slots as they were. The fxp
 * reader checks the header and the size before it changes any parameter, and puts the old values
 * back if the slot's state cannot then be written. SetHost maps a host name to an EHost by
 * case-insensitive substring search.
 */
#include "IPluginBase.h"

#include "ReplacingFileWriter.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace iplug
{

namespace
{

// fxp program file, parameter form: fixed header, then one big-endian float per parameter.
constexpr uint32_t kFxpMagic = static_cast<uint32_t>(MakeFourCC("CcnK"));
constexpr uint32_t kFxpKindParams = static_cast<uint32_t>(MakeFourCC("FxCk"));
constexpr int kFxpNameOffset = 28;
constexpr int kFxpNameSize = 28;
// Header fields are 32-bit big-endian words at offsets 0 to 24, and the name takes 28 bytes after
// them, so the values start at byte 56.
constexpr int kFxpValuesOffset = kFxpNameOffset + kFxpNameSize;

// Writes the most significant byte first: 0x01020304 becomes bytes 01 02 03 04 at pos to pos + 3.
// The caller must have sized out to hold them.
void WriteBE32(std::vector<uint8_t>& out, size_t pos, uint32_t value) noexcept
{
  out[pos] = static_cast<uint8_t>(value >> 24);
  out[pos + 1] = static_cast<uint8_t>(value >> 16);
  out[pos + 2] = static_cast<uint8_t>(value >> 8);
  out[pos + 3] = static_cast<uint8_t>(value);
}

// The inverse of WriteBE32; the caller must have checked that four bytes exist.
uint32_t ReadBE32(const uint8_t* in) noexcept
{
  return (static_cast<uint32_t>(in[0]) << 24) | (static_cast<uint32_t>(in[1]) << 16) |
         (static_cast<uint32_t>(in[2]) << 8) | static_cast<uint32_t>(in[3]);
}

// Why a preset file was refused, for the user who chose it.
constexpr const char* kNoFileName = "No file name given";
constexpr const char* kCutShort = "The file is cut short";

// Short enough for the string's own buffer: setting it allocates nothing.
constexpr const char* kOutOfMemory = "Out of memory";

// A slot's name and state change together, under the slots' lock; moving them allocates nothing.
void FillSlot(IPreset& slot, IByteChunk&& state, std::string&& name) noexcept
{
  slot.mChunk = std::move(state);
  slot.mName = std::move(name);
  slot.mInitialized = true;
}

// Always false, so that callers can write return Refuse(...). whyNot may be null.
bool Refuse(std::string* whyNot, const char* reason)
{
  if (whyNot != nullptr)
    *whyNot = reason;
  return false;
}

// Host product names, searched case-insensitively.
struct HostEntry
{
  const char* mNeedle;
  EHost mHost;
};
// Searched in table order; the first match wins.
constexpr HostEntry kHostTable[] = {{"logic", kHostLogic}};

// A plain substring search comparing bytes after tolower. An empty needle matches any haystack at
// i = 0. For example, haystack "xAbCy" with needle "abc" matches at i = 1.
bool ContainsNoCase(std::string_view haystack, std::string_view needle) noexcept
{
  if (needle.size() > haystack.size())
    return false;
  for (size_t i = 0; i + needle.size() <= haystack.size(); ++i)
  {
    size_t k = 0;
    // The unsigned char cast keeps tolower defined for bytes above 127.
    while (k < needle.size() && std::tolower(static_cast<unsigned char>(haystack[i + k])) ==
                                    std::tolower(static_cast<unsigned char>(needle[k])))
      ++k;
    if (k == needle.size())
      return true;
  }
  return false;
}

} // namespace

// A negative count in the config gives no parameters or no slots.
IPluginBase::IPluginBase(const InstanceInfo& info, const Config& config)
    : mConfig(config), mInstanceInfo(info), mNParams(std::max(config.nParams, 0)),
      mParams(std::make_unique<IParam[]>(static_cast<size_t>(mNParams))),
      mPresets(static_cast<size_t>(std::max(config.nPresets, 0)))
{
  InitEditorValueQueue(mNParams);
}

IParam* IPluginBase::GetParam(int paramIdx)
{
  if (paramIdx < 0 || paramIdx >= mNParams)
    return nullptr;
  return &mParams[static_cast<size_t>(paramIdx)];
}

const IParam* IPluginBase::GetParam(int paramIdx) const
{
  if (paramIdx < 0 || paramIdx >= mNParams)
    return nullptr;
  return &mParams[static_cast<size_t>(paramIdx)];
}

void IPluginBase::OnParamChange(int paramIdx, EParamSource, int)
{
  OnParamChange(paramIdx);
}

void IPluginBase::OnParamReset(EParamSource source)
{
  for (int i = 0; i < mNParams; ++i)
  {
    OnParamChange(i, source, -1);
    SendParameterValueFromAPI(i, mParams[static_cast<size_t>(i)].GetNormalized(), true);
  }
}

bool IPluginBase::SerializeState(IByteChunk& chunk) const
{
  return SerializeParams(chunk);
}

int IPluginBase::UnserializeState(const IByteChunk& chunk, int startPos)
{
  return UnserializeParams(chunk, startPos);
}

bool IPluginBase::SerializeParams(IByteChunk& chunk) const
{
  for (int i = 0; i < mNParams; ++i)
  {
    const double value = mParams[static_cast<size_t>(i)].Value();
    chunk.Put(&value);
  }
  // True whenever the chunk holds bytes, including bytes it held before this call. With no
  // parameters and an empty chunk it is false.
  return chunk.Size() > 0;
}

int IPluginBase::UnserializeParams(const IByteChunk& chunk, int startPos)
{
  int pos = startPos;
  // Stops at the first failed read and returns the negative position. Parameters before that point
  // keep the values just read; the rest keep their old ones.
  for (int i = 0; i < mNParams && pos >= 0; ++i)
  {
    double value = 0.;
    pos = chunk.Get(&value, pos);
    if (pos >= 0)
    {
      IParam& param = mParams[static_cast<size_t>(i)];
      // Constrain clamps each stored value, so a value out of range cannot leave a parameter
      // outside its range.
      param.Set(param.Constrain(value));
    }
  }
  return pos;
}

std::string IPluginBase::GetPresetName(int idx) const
{
  if (idx < 0 || idx >= NPresets())
    return {};
  std::lock_guard lock(mPresetMutex);
  return mPresets[static_cast<size_t>(idx)].mName;
}

bool IPluginBase::GetPresetInitialized(int idx) const
{
  if (idx < 0 || idx >= NPresets())
    return false;
  std::lock_guard lock(mPresetMutex);
  return mPresets[static_cast<size_t>(idx)].mInitialized;
}

bool IPluginBase::SetPresetName(int idx, const char* name, int maxLength)
{
  if (idx < 0 || idx >= NPresets() || name == nullptr)
    return false;
  // The name is copied before locking, so no allocation happens under the lock. A negative
  // maxLength gives an empty name. For example, "Bright Pad" with maxLength 6 becomes "Bright".
  std::string newName(name, strnlen(name, static_cast<size_t>(std::max(maxLength, 0))));
  std::lock_guard lock(mPresetMutex);
  // swap allocates nothing. The old name is freed when newName is destroyed, which happens after
  // the lock is released.
  mPresets[static_cast<size_t>(idx)].mName.swap(newName);
  return true;
}

IByteChunk IPluginBase::GetPresetChunk(int idx) const
{
  if (idx < 0 || idx >= NPresets())
    return {};
  std::lock_guard lock(mPresetMutex);
  return mPresets[static_cast<size_t>(idx)].mChunk;
}

IByteChunk IPluginBase::StateForSlot() const
{
  IByteChunk state;
  // Written outside the slots' lock: the plug-in's writer is its own code.
  SerializeState(state);
  return state;
}

void IPluginBase::MakeDefaultPreset(const char* name, int nPresets)
{
  // The state and the name are built before locking, so only moves happen inside the lock.
  IByteChunk state = StateForSlot();
  std::string slotName = name ? name : "Empty";
  // A count above the slot count is clamped; zero or a negative count touches no slot.
  const int n = std::min(nPresets, NPresets());
  std::lock_guard lock(mPresetMutex);
  for (int i = 0; i < n; ++i)
  {
    IPreset& slot = mPresets[static_cast<size_t>(i)];
    if (!slot.mInitialized)
    {
      // The state and name can be moved only once, so the loop ends at the first unused slot.
      FillSlot(slot, std::move(state), std::move(slotName));
      return;
    }
  }
}

void IPluginBase::EnsureDefaultPreset()
{
  const IByteChunk state = StateForSlot();
  std::lock_guard lock(mPresetMutex);
  // Copies made before any slot changes: a failure leaves every slot as it was.
  std::vector<IPreset> filled = mPresets;
  for (auto& slot : filled)
  {
    if (!slot.mInitialized)
      FillSlot(slot, IByteChunk(state), std::string("Empty"));
  }
  // swap cannot throw, so the slots change all at once or not at all.
  mPresets.swap(filled);
}

bool IPluginBase::RestorePreset(int idx)
{
  if (!GetPresetInitialized(idx))
    return false;
  const IByteChunk state = GetPresetChunk(idx);
  // The chunk is read outside the slots' lock. A result of 0 means nothing was consumed: with no
  // parameters, the default reader returns 0 and the restore gives false. The current index
  // changes only on success.
  if (UnserializeState(state, 0) < 1)
    return false;
  mCurrentPresetIdx.store(idx);
  return true;
}

std::vector<uint8_t> IPluginBase::MakeFXPData() const
{
  // A zero-filled buffer of 56 header bytes plus four per parameter; three parameters give 68
  // bytes.
  std::vector<uint8_t> out(static_cast<size_t>(kFxpValuesOffset + 4 * mNParams), 0);
  WriteBE32(out, 0, kFxpMagic);
  // The words at offsets 4 and 12 are fixed at 0 and 1; the reader requires 1 at offset 12.
  WriteBE32(out, 4, 0);
  WriteBE32(out, 8, kFxpKindParams);
  WriteBE32(out, 12, 1);
  WriteBE32(out, 16, static_cast<uint32_t>(mConfig.uniqueID));
  WriteBE32(out, 20, static_cast<uint32_t>(GetPluginVersion(true)));
  WriteBE32(out, 24, static_cast<uint32_t>(mNParams));
  const std::string name = GetPresetName(GetCurrentPresetIdx());
  // At most 27 name bytes go into the 28-byte zero-filled field, so a zero byte always follows the
  // name inside the field.
  std::memcpy(out.data() + kFxpNameOffset, name.data(),
              std::min<size_t>(name.size(), IPreset::kMaxNameLength));
  for (int i = 0; i < mNParams; ++i)
  {
    // Each value is stored as the bit pattern of its normalised value narrowed to float, in
    // big-endian order; memcpy takes the bits without reading a float through an integer type.
    const float value = static_cast<float>(mParams[static_cast<size_t>(i)].GetNormalized());
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    WriteBE32(out, static_cast<size_t>(kFxpValuesOffset + 4 * i), bits);
  }
  return out;
}

bool IPluginBase::SavePresetAsFXP(const char* path, std::string* whyNot)
{
  if (path == nullptr || path[0] == '\0')
    return Refuse(whyNot, kNoFileName);
  // The whole file is built in memory before anything is written.
  const std::vector<uint8_t> data = MakeFXPData();
  // Beside the target, then renamed over it: a failed write leaves an existing preset as it was.
  return vcfiles::WriteFileReplacing(path, data.data(), data.size(), nullptr, whyNot);
}

bool IPluginBase::LoadPresetFromFXP(const char* path, std::string* whyNot)
{
  if (path == nullptr || path[0] == '\0')
    return Refuse(whyNot, kNoFileName);
  // Not blocking on a pipe, and only regular files: a device or a pipe never ends.
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0)
    return Refuse(whyNot, std::strerror(errno));
  struct stat info
  {
  };
  // A failed fstat keeps its errno, and a directory is reported as EISDIR rather than as "Not a
  // regular file".
  int err = ::fstat(fd, &info) == 0 ? 0 : errno;
  if (err == 0 && S_ISDIR(info.st_mode))
    err = EISDIR;
  const bool regular = err == 0 && S_ISREG(info.st_mode);
  std::vector<uint8_t> data;
  try
  {
    uint8_t buffer[4096];
    // Nothing is read from a file that is not regular. EINTR retries the read; any other error
    // ends the loop with its code.
    while (regular && err == 0)
    {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n > 0)
        data.insert(data.end(), buffer, buffer + n);
      else if (n == 0)
        break;
      else if (errno != EINTR)
        err = errno;
    }
  }
  catch (...)
  {
    // A failure to grow data is reported like a read error.
    err = ENOMEM;
  }
  ::close(fd);
  // An error is reported before the not-regular message. The descriptor is closed on every path.
  if (err != 0)
    return Refuse(whyNot, std::strerror(err));
  if (!regular)
    return Refuse(whyNot, "Not a regular file");
  return LoadPresetFromFXPData(data.data(), data.size(), whyNot);
}

bool IPluginBase::LoadPresetFromFXPData(const uint8_t* data, size_t size, std::string* whyNot)
{
  // The full size the file must have, 56 + 4 * mNParams bytes.
  const size_t needed = static_cast<size_t>(kFxpValuesOffset) + 4u * static_cast<size_t>(mNParams);
  if (mPresets.empty())
    return Refuse(whyNot, "This plug-in keeps no presets");
  if (data == nullptr || size < 4 || ReadBE32(data) != kFxpMagic)
    return Refuse(whyNot, "Not a preset file");
  // The checks follow the order the bytes are needed: the magic needs 4 bytes, the plug-in ID at
  // offset 16 needs 20 (which also covers the words at 8 and 12), and the values need the full
  // size.
  if (size < 20)
    return Refuse(whyNot, kCutShort);
  if (ReadBE32(data + 16) != static_cast<uint32_t>(mConfig.uniqueID))
    return Refuse(whyNot, "Not a preset of this plug-in");
  if (ReadBE32(data + 12) != 1u || ReadBE32(data + 8) != kFxpKindParams)
    return Refuse(whyNot, "A preset kind this plug-in does not read");
  if (size < needed)
    return Refuse(whyNot, kCutShort);

  // Everything the file needs is checked; from here on it is applied.
  size_t nameLength = 0;
  // Stops at the first zero byte or after 27 bytes. The name field lies inside the size already
  // checked.
  while (nameLength < IPreset::kMaxNameLength && data[kFxpNameOffset + nameLength] != 0)
    ++nameLength;
  // Out of memory anywhere on the way loads nothing.
  std::string slotName;
  std::vector<double> before;
  try
  {
    // Both allocations happen before any parameter changes, so running out of memory here leaves
    // everything as it was.
    slotName.assign(reinterpret_cast<const char*>(data + kFxpNameOffset), nameLength);
    before.resize(static_cast<size_t>(mNParams));
  }
  catch (...)
  {
    return Refuse(whyNot, kOutOfMemory);
  }
  for (int i = 0; i < mNParams; ++i)
  {
    IParam& param = mParams[static_cast<size_t>(i)];
    // The raw value is saved first, so the parameter can be put back if the slot's state cannot be
    // written.
    before[static_cast<size_t>(i)] = param.Value();
    const uint32_t bits = ReadBE32(data + kFxpValuesOffset + 4 * i);
    float value = 0.f;
    std::memcpy(&value, &bits, sizeof value);
    // The float is applied as a normalised value, the form MakeFXPData writes.
    param.SetNormalized(static_cast<double>(value));
  }
  // The slot takes the file's name and the new state together.
  IByteChunk state;
  try
  {
    state = StateForSlot();
  }
  catch (...)
  {
    // Restores the raw values saved above, which undoes the whole load.
    for (int i = 0; i < mNParams; ++i)
      mParams[static_cast<size_t>(i)].Set(before[static_cast<size_t>(i)]);
    return Refuse(whyNot, kOutOfMemory);
  }
  {
    std::lock_guard lock(mPresetMutex);
    // The current slot takes the file's name and the state written after the new values; the
    // preset index itself does not change.
    FillSlot(mPresets[static_cast<size_t>(GetCurrentPresetIdx())], std::move(state), std::move(slotName));
  }
  InformHostOfPresetChange();
  return true;
}

void IPluginBase::SetHost(const char* hostName, int version)
{
  // Each call starts from unknown, so a name that matches nothing clears an earlier match. The
  // version is stored even when the name is null.
  mHostVersion = version;
  mHost = kHostUnknown;
  if (hostName == nullptr)
    return;
  for (const auto& entry : kHostTable)
  {
    if (ContainsNoCase(hostName, entry.mNeedle))
    {
      mHost = entry.mHost;
      return;
    }
  }
}

} // namespace iplug
