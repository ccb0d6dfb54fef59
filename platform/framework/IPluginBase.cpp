#include "IPluginBase.h"

#include "ReplacingFileWriter.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace iplug
{

namespace
{

// fxp program file, parameter form: fixed header, then one big-endian float per parameter.
constexpr uint32_t kFxpMagic = static_cast<uint32_t>(MakeFourCC("CcnK"));
constexpr uint32_t kFxpKindParams = static_cast<uint32_t>(MakeFourCC("FxCk"));
constexpr int kFxpNameOffset = 28;
constexpr int kFxpNameSize = 28;
constexpr int kFxpValuesOffset = kFxpNameOffset + kFxpNameSize;

void WriteBE32(std::vector<uint8_t>& out, size_t pos, uint32_t value) noexcept
{
  out[pos] = static_cast<uint8_t>(value >> 24);
  out[pos + 1] = static_cast<uint8_t>(value >> 16);
  out[pos + 2] = static_cast<uint8_t>(value >> 8);
  out[pos + 3] = static_cast<uint8_t>(value);
}

uint32_t ReadBE32(const uint8_t* in) noexcept
{
  return (static_cast<uint32_t>(in[0]) << 24) | (static_cast<uint32_t>(in[1]) << 16) |
         (static_cast<uint32_t>(in[2]) << 8) | static_cast<uint32_t>(in[3]);
}

// Host product names, searched case-insensitively.
struct HostEntry
{
  const char* mNeedle;
  EHost mHost;
};
constexpr HostEntry kHostTable[] = {{"logic", kHostLogic}};

bool ContainsNoCase(std::string_view haystack, std::string_view needle) noexcept
{
  if (needle.size() > haystack.size())
    return false;
  for (size_t i = 0; i + needle.size() <= haystack.size(); ++i)
  {
    size_t k = 0;
    while (k < needle.size() && std::tolower(static_cast<unsigned char>(haystack[i + k])) ==
                                    std::tolower(static_cast<unsigned char>(needle[k])))
      ++k;
    if (k == needle.size())
      return true;
  }
  return false;
}

} // namespace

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
  return chunk.Size() > 0;
}

int IPluginBase::UnserializeParams(const IByteChunk& chunk, int startPos)
{
  int pos = startPos;
  for (int i = 0; i < mNParams && pos >= 0; ++i)
  {
    double value = 0.;
    pos = chunk.Get(&value, pos);
    if (pos >= 0)
    {
      IParam& param = mParams[static_cast<size_t>(i)];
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
  std::string newName(name, strnlen(name, static_cast<size_t>(std::max(maxLength, 0))));
  std::lock_guard lock(mPresetMutex);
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
  IByteChunk state = StateForSlot();
  std::string slotName = name ? name : "Empty";
  const int n = std::min(nPresets, NPresets());
  std::lock_guard lock(mPresetMutex);
  for (int i = 0; i < n; ++i)
  {
    IPreset& slot = mPresets[static_cast<size_t>(i)];
    if (!slot.mInitialized)
    {
      slot.mChunk = std::move(state);
      slot.mName.swap(slotName);
      slot.mInitialized = true;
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
    {
      slot.mChunk = state;
      slot.mName = "Empty";
      slot.mInitialized = true;
    }
  }
  mPresets.swap(filled);
}

bool IPluginBase::RestorePreset(int idx)
{
  if (!GetPresetInitialized(idx))
    return false;
  const IByteChunk state = GetPresetChunk(idx);
  if (UnserializeState(state, 0) < 1)
    return false;
  mCurrentPresetIdx.store(idx);
  return true;
}

std::vector<uint8_t> IPluginBase::MakeFXPData() const
{
  std::vector<uint8_t> out(static_cast<size_t>(kFxpValuesOffset + 4 * mNParams), 0);
  WriteBE32(out, 0, kFxpMagic);
  WriteBE32(out, 4, 0);
  WriteBE32(out, 8, kFxpKindParams);
  WriteBE32(out, 12, 1);
  WriteBE32(out, 16, static_cast<uint32_t>(mConfig.uniqueID));
  WriteBE32(out, 20, static_cast<uint32_t>(GetPluginVersion(true)));
  WriteBE32(out, 24, static_cast<uint32_t>(mNParams));
  const std::string name = GetPresetName(GetCurrentPresetIdx());
  std::memcpy(out.data() + kFxpNameOffset, name.data(),
              std::min<size_t>(name.size(), IPreset::kMaxNameLength));
  for (int i = 0; i < mNParams; ++i)
  {
    const float value = static_cast<float>(mParams[static_cast<size_t>(i)].GetNormalized());
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    WriteBE32(out, static_cast<size_t>(kFxpValuesOffset + 4 * i), bits);
  }
  return out;
}

bool IPluginBase::SavePresetAsFXP(const char* path)
{
  if (path == nullptr || path[0] == '\0')
    return false;
  const std::vector<uint8_t> data = MakeFXPData();
  // Beside the target, then renamed over it: a failed write leaves an existing preset as it was.
  return vcfiles::WriteFileReplacing(path, data.data(), data.size());
}

bool IPluginBase::LoadPresetFromFXP(const char* path)
{
  if (path == nullptr || path[0] == '\0')
    return false;
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr)
    return false;
  std::vector<uint8_t> data;
  uint8_t buffer[4096];
  bool ok = true;
  try
  {
    for (;;)
    {
      const size_t n = std::fread(buffer, 1, sizeof buffer, file);
      data.insert(data.end(), buffer, buffer + n);
      if (n < sizeof buffer)
      {
        ok = std::ferror(file) == 0;
        break;
      }
    }
  }
  catch (...)
  {
    ok = false;
  }
  std::fclose(file);
  return ok && LoadPresetFromFXPData(data.data(), data.size());
}

bool IPluginBase::LoadPresetFromFXPData(const uint8_t* data, size_t size)
{
  const size_t needed = static_cast<size_t>(kFxpValuesOffset) + 4u * static_cast<size_t>(mNParams);
  if (data == nullptr || size < needed || mPresets.empty())
    return false;
  if (ReadBE32(data) != kFxpMagic || ReadBE32(data + 12) != 1u ||
      ReadBE32(data + 16) != static_cast<uint32_t>(mConfig.uniqueID) || ReadBE32(data + 8) != kFxpKindParams)
    return false;

  // Everything the file needs is checked; from here on it is applied.
  size_t nameLength = 0;
  while (nameLength < IPreset::kMaxNameLength && data[kFxpNameOffset + nameLength] != 0)
    ++nameLength;
  // Out of memory anywhere on the way loads nothing.
  std::string slotName;
  std::vector<double> before;
  try
  {
    slotName.assign(reinterpret_cast<const char*>(data + kFxpNameOffset), nameLength);
    before.resize(static_cast<size_t>(mNParams));
  }
  catch (...)
  {
    return false;
  }
  for (int i = 0; i < mNParams; ++i)
  {
    IParam& param = mParams[static_cast<size_t>(i)];
    before[static_cast<size_t>(i)] = param.Value();
    const uint32_t bits = ReadBE32(data + kFxpValuesOffset + 4 * i);
    float value = 0.f;
    std::memcpy(&value, &bits, sizeof value);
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
    for (int i = 0; i < mNParams; ++i)
      mParams[static_cast<size_t>(i)].Set(before[static_cast<size_t>(i)]);
    return false;
  }
  {
    std::lock_guard lock(mPresetMutex);
    IPreset& slot = mPresets[static_cast<size_t>(GetCurrentPresetIdx())];
    slot.mChunk = std::move(state);
    slot.mName.swap(slotName);
    slot.mInitialized = true;
  }
  InformHostOfPresetChange();
  return true;
}

void IPluginBase::SetHost(const char* hostName, int version)
{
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
