/*
 * Drives one VST2 effect through its AEffect record and answers its callbacks. The constructor
 * calls the entry point with HostCallback, which finds this object through effect->user and hands
 * the plug-in's calls on to Answer. Start must come before Process: it fixes the precision, rate
 * and block size and sizes the scratch and pin tables that ProcessT fills for each chunk. Answer
 * reads the same rate, block size and time info and logs edits under a mutex that Edits also
 * takes. State goes to and from FxpProgram bytes.
 */
#include "Vst2Plugin.h"

#include "FourCharCode.h"
#include "FxpProgram.h"
#include "vst2/AEffectOpcodes.h"
#include "vst2/AudioMasterOpcodes.h"
#include "vst2/CanDo.h"
#include "vst2/VstParameterProperties.h"
#include "vst2/VstPatchChunkInfo.h"
#include "vst2/VstSpeakerArrangement.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace vchost
{
namespace
{
/** Up while the calling thread processes a block (the process level the host reports). */
thread_local bool tAudioThread = false;

// Marks the scope of ProcessT, so that callbacks made from inside processing report the realtime
// level; the flag drops on any scope exit, exceptions included.
struct AudioThreadMark
{
  AudioThreadMark() noexcept { tAudioThread = true; }
  ~AudioThreadMark() { tAudioThread = false; }
};

/** Copies text into a buffer of the plug-in of capacity bytes, zero included. */
void CopyText(void* dst, const char* text, size_t capacity)
{
  auto* out = static_cast<char*>(dst);
  // One byte is kept for the terminator: with a capacity of 64, a 70-character text is cut to 63
  // characters plus the zero.
  const size_t n = strnlen(text, capacity - 1);
  std::memcpy(out, text, n);
  out[n] = '\0';
}

VstSpeakerArrangement Arrangement(int channels)
{
  VstSpeakerArrangement a{};
  // One channel makes a mono arrangement; every other count is typed as stereo. Only the first 8
  // speakers are filled, which matches the 1 to 8 range that SetChannels accepts.
  a.type = channels == 1 ? kSpeakerArrMono : kSpeakerArrStereo;
  a.numChannels = channels;
  for (int c = 0; c < channels && c < 8; ++c)
    a.speakers[c].type = channels == 1 ? kSpeakerM : (c == 0 ? kSpeakerL : kSpeakerR);
  return a;
}
} // namespace

Vst2Plugin::Vst2Plugin(Vst2Module& module) : mModule(module)
{
  const std::string file = module.File().string();
  // The plug-in may call back before effect->user is set; HostCallback answers those calls without
  // an instance.
  mEffect = module.EntryPoint()(&Vst2Plugin::HostCallback);
  if (!mEffect)
    throw std::runtime_error(file + ": " + module.EntryName() + " made no instance");
  if (mEffect->magic != kEffectMagic)
  {
    mEffect = nullptr; // not ours to close
    throw std::runtime_error(file + ": " + module.EntryName() + " answered no VST2 effect (no 'VstP')");
  }
  mEffect->user = this;
  Dispatch(effOpen);
  // Zero inputs are allowed, but there must be at least one output, and neither count may exceed
  // 64; on rejection, effClose balances the effOpen above.
  if (mEffect->numInputs < 0 || mEffect->numOutputs < 1 || mEffect->numInputs > 64 ||
      mEffect->numOutputs > 64)
  {
    Dispatch(effClose);
    mEffect = nullptr;
    throw std::runtime_error(file + ": the effect has no usable audio pins");
  }
  // The host feeds only as many channels as both sides have: 1 input and 2 outputs give 1 channel.
  mChannels = std::min(mEffect->numInputs, mEffect->numOutputs);
  for (VstInt32 i = 0; i < mEffect->numParams; ++i)
  {
    Param p;
    p.id = static_cast<std::uint32_t>(i);
    VstParameterProperties props{};
    // props starts zeroed, so fields the plug-in leaves alone read as zero. The last byte of the
    // label is forced to zero in case the plug-in filled it without a terminator.
    const bool hasProps = Dispatch(effGetParameterProperties, i, 0, &props) == 1;
    props.label[sizeof props.label - 1] = '\0';
    // The full name when the plug-in gives one; the short one otherwise.
    p.title = hasProps && props.label[0] ? props.label : Text(effGetParamName, i);
    p.units = Text(effGetParamLabel, i);
    if (hasProps && (props.flags & kVstParameterUsesIntegerMinMax))
    {
      // A step of 0 is raised to 1 so the division is defined, and a negative range gives 0 steps:
      // with min 0, max 10 and step 2, stepCount is 5.
      const int step = std::max(1, props.stepInteger);
      p.stepCount = std::max(0, (props.maxInteger - props.minInteger) / step);
    }
    p.flags = hasProps ? props.flags : 0;
    p.defaultNormalized = mEffect->getParameter(mEffect, i); // as opened
    mParams.push_back(std::move(p));
  }
}

Vst2Plugin::~Vst2Plugin()
{
  if (!mEffect)
    return;
  Stop();
  // After effClose the record is the plug-in's to free, so the pointer is cleared and not used
  // again.
  Dispatch(effClose); // the plug-in frees the record
  mEffect = nullptr;
}

VstIntPtr Vst2Plugin::Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) const
{
  return mEffect->dispatcher(mEffect, opcode, index, value, ptr, opt);
}

std::string Vst2Plugin::Text(VstInt32 opcode, VstInt32 index) const
{
  // The buffer is zeroed, and strnlen stops at its end if the plug-in writes no terminator.
  char buffer[512] = {};
  Dispatch(opcode, index, 0, buffer);
  return std::string(buffer, strnlen(buffer, sizeof buffer));
}

std::string Vst2Plugin::ValueText(std::uint32_t id, double normalized) const
{
  const auto index = static_cast<VstInt32>(id);
  const float now = mEffect->getParameter(mEffect, index);
  // The comparison is done in float, the plug-in's precision; when the value already holds, no set
  // and restore is needed.
  if (static_cast<float>(normalized) == now)
    return Text(effGetParamDisplay, index);
  mEffect->setParameter(mEffect, index, static_cast<float>(normalized));
  std::string text = Text(effGetParamDisplay, index);
  // The earlier value is restored, so asking for a display text leaves the parameter unchanged.
  mEffect->setParameter(mEffect, index, now);
  return text;
}

std::optional<double> Vst2Plugin::ParseValue(std::uint32_t id, const std::string& text) const
{
  const auto index = static_cast<VstInt32>(id);
  const float now = mEffect->getParameter(mEffect, index);
  std::string copy = text;
  // The plug-in needs a writable char pointer, so the text is copied. An answer of 1 means it
  // accepted the text and set the parameter, which is read back and then restored.
  if (Dispatch(effString2Parameter, index, 0, copy.data()) != 1)
    return std::nullopt;
  const double value = mEffect->getParameter(mEffect, index);
  mEffect->setParameter(mEffect, index, now);
  return value;
}

double Vst2Plugin::Normalized(std::uint32_t id) const
{
  return mEffect->getParameter(mEffect, static_cast<VstInt32>(id));
}

void Vst2Plugin::SetParam(std::uint32_t id, double normalized)
{
  mEffect->setParameter(mEffect, static_cast<VstInt32>(id), static_cast<float>(normalized));
}

bool Vst2Plugin::SetChannels(int channels)
{
  if (channels < 1 || channels > 8)
    return false;
  VstSpeakerArrangement in = Arrangement(channels);
  VstSpeakerArrangement out = Arrangement(channels);
  // The count is taken if the plug-in accepts the arrangement, or if the count already equals both
  // of its pin counts, even when it refuses.
  if (Dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&in), &out) == 1 ||
      (channels == mEffect->numInputs && channels == mEffect->numOutputs))
  {
    mChannels = channels;
    return true;
  }
  return false;
}

void Vst2Plugin::Start(double sampleRate, int maxBlock, bool doublePrecision)
{
  // Stop first, so that a restart passes through mains off and effStopProcess before new settings
  // arrive.
  Stop();
  // Both capability flags are checked before anything is dispatched, so a refused precision leaves
  // the plug-in stopped but otherwise untouched.
  if (doublePrecision && !(mEffect->flags & effFlagsCanDoubleReplacing))
    throw std::runtime_error("the plug-in cannot process 64-bit samples");
  if (!doublePrecision && !(mEffect->flags & effFlagsCanReplacing))
    throw std::runtime_error("the plug-in cannot process 32-bit samples in place of its outputs");
  Dispatch(effSetProcessPrecision, 0, doublePrecision ? kVstProcessPrecision64 : kVstProcessPrecision32);
  Dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(sampleRate));
  Dispatch(effSetBlockSize, 0, maxBlock);
  mSampleRate = sampleRate;
  // mMaxBlock is at least 1, so ProcessT's chunk loop always advances.
  mMaxBlock = std::max(1, maxBlock);
  mDouble = doublePrecision;
  // Resetting the time info restarts samplePos at 0 for each Start, with the transport reported as
  // playing.
  mTimeInfo = VstTimeInfo{};
  mTimeInfo.sampleRate = sampleRate;
  mTimeInfo.flags = kVstTransportPlaying;
  // Pins beyond the host's channels: a silent input and a discarded output each.
  const size_t pins = static_cast<size_t>(mEffect->numInputs + mEffect->numOutputs);
  // There is one block of scratch per pin, for inputs and outputs together: 2 inputs, 2 outputs
  // and a maximum block of 512 give 2048 samples in each vector.
  mScratch32.assign(pins * static_cast<size_t>(mMaxBlock), 0.f);
  mScratch64.assign(pins * static_cast<size_t>(mMaxBlock), 0.0);
  mInPins.assign(static_cast<size_t>(mEffect->numInputs), nullptr);
  mOutPins.assign(static_cast<size_t>(mEffect->numOutputs), nullptr);
  // Mains on and effStartProcess come only after the rate, block size and buffers are set.
  Dispatch(effMainsChanged, 0, 1);
  Dispatch(effStartProcess);
  mRunning = true;
}

void Vst2Plugin::Stop()
{
  if (!mRunning)
    return;
  Dispatch(effStopProcess);
  Dispatch(effMainsChanged, 0, 0);
  mRunning = false;
}

template <class T>
std::int32_t Vst2Plugin::ProcessT(T** in, T** out, int frames, std::vector<T>& scratch)
{
  // Returns 1 when Start has not run or the sample size differs from the precision chosen in
  // Start, without calling the plug-in.
  if (!mRunning || (sizeof(T) == sizeof(double)) != mDouble)
    return 1; // not started for this sample size
  AudioThreadMark audio;
  const auto block = static_cast<size_t>(mMaxBlock);
  // Frames are split into chunks of at most mMaxBlock: 1200 frames with 512 give chunks of 512,
  // 512 and 176, and each pin pointer is offset by done.
  for (int done = 0; done < frames; done += mMaxBlock)
  {
    const int n = std::min(frames - done, mMaxBlock);
    for (size_t p = 0; p < mInPins.size(); ++p)
    {
      // Input pin p uses scratch block p, and the output scratch starts after all input blocks, so
      // the two never overlap.
      T* pin = scratch.data() + p * block;
      if (static_cast<int>(p) < mChannels)
        pin = in[p] + done;
      else
        std::fill_n(pin, n, T(0));
      mInPins[p] = pin;
    }
    for (size_t p = 0; p < mOutPins.size(); ++p)
      mOutPins[p] =
          static_cast<int>(p) < mChannels ? out[p] + done : scratch.data() + (mInPins.size() + p) * block;
    auto** ins = reinterpret_cast<T**>(mInPins.data());
    auto** outs = reinterpret_cast<T**>(mOutPins.data());
    if constexpr (sizeof(T) == sizeof(double))
      mEffect->processDoubleReplacing(mEffect, ins, outs, n);
    else
      mEffect->processReplacing(mEffect, ins, outs, n);
    // samplePos follows the rendered frames, so time info read through audioMasterGetTime matches
    // the audio handed over.
    mTimeInfo.samplePos += n;
  }
  return 0;
}

std::int32_t Vst2Plugin::Process(float** in, float** out, int frames)
{
  return ProcessT(in, out, frames, mScratch32);
}

std::int32_t Vst2Plugin::Process(double** in, double** out, int frames)
{
  return ProcessT(in, out, frames, mScratch64);
}

std::vector<char> Vst2Plugin::SaveState()
{
  FxpProgram program;
  program.fxID = mEffect->uniqueID;
  program.fxVersion = mEffect->version;
  program.name = Text(effGetProgramName);
  if (mEffect->flags & effFlagsProgramChunks)
  {
    void* data = nullptr;
    // Index 1 asks for the program chunk. The bytes are copied at once out of the buffer the
    // plug-in pointed to.
    const VstIntPtr size = Dispatch(effGetChunk, 1, 0, &data);
    if (size <= 0 || !data)
      throw std::runtime_error("the plug-in gave no program chunk");
    program.isChunk = true;
    program.chunk.assign(static_cast<const char*>(data), static_cast<const char*>(data) + size);
  }
  else
  {
    // Without chunks, the program is every parameter's current normalized value in index order.
    for (VstInt32 i = 0; i < mEffect->numParams; ++i)
      program.values.push_back(mEffect->getParameter(mEffect, i));
  }
  return program.Bytes();
}

std::int32_t Vst2Plugin::LoadState(const std::vector<char>& bytes)
{
  const FxpProgram program = FxpProgram::Parse(bytes);
  // A program for another uniqueID is rejected before the plug-in sees it, and the message shows
  // both IDs as four-character codes.
  if (program.fxID != mEffect->uniqueID)
    throw std::runtime_error("the program file belongs to another plug-in (ID " +
                             FourCharCode(static_cast<std::uint32_t>(program.fxID)) + ", this one is " +
                             FourCharCode(static_cast<std::uint32_t>(mEffect->uniqueID)) + ")");
  // The element count is 1 for a chunk or the number of values; an answer of -1 to
  // effBeginLoadProgram means the plug-in refuses the program, and 1 is returned.
  VstPatchChunkInfo info{1,
                         program.fxID,
                         program.fxVersion,
                         program.isChunk ? 1 : static_cast<VstInt32>(program.values.size()),
                         {}};
  if (Dispatch(effBeginLoadProgram, 0, 0, &info) == -1)
    return 1;
  if (program.isChunk)
  {
    if (!(mEffect->flags & effFlagsProgramChunks))
      return 1;
    std::vector<char> chunk = program.chunk; // the plug-in copies what it keeps
    Dispatch(effBeginSetProgram);
    Dispatch(effSetChunk, 1, static_cast<VstIntPtr>(chunk.size()), chunk.data());
    Dispatch(effEndSetProgram);
  }
  else
  {
    // More values than parameters is refused; fewer values set only the first parameters and leave
    // the rest as they are.
    if (program.values.size() > static_cast<size_t>(mEffect->numParams))
      return 1;
    Dispatch(effBeginSetProgram);
    for (size_t i = 0; i < program.values.size(); ++i)
      mEffect->setParameter(mEffect, static_cast<VstInt32>(i), program.values[i]);
    // The name is copied because the plug-in receives a writable pointer.
    std::string name = program.name;
    Dispatch(effSetProgramName, 0, 0, name.data());
    Dispatch(effEndSetProgram);
  }
  return 0;
}

std::vector<Vst2Plugin::Edit> Vst2Plugin::Edits() const
{
  // Log may run on whichever thread the plug-in calls back from, so both sides take the lock, and
  // Edits returns a copy.
  std::lock_guard lock(mEditsMutex);
  return mEdits;
}

void Vst2Plugin::Log(Edit e)
{
  std::lock_guard lock(mEditsMutex);
  mEdits.push_back(e);
}

VstIntPtr Vst2Plugin::HostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                   void* ptr, float opt)
{
  // During the entry call the plug-in has no record to give yet.
  auto* self = effect ? static_cast<Vst2Plugin*>(effect->user) : nullptr;
  // The version query is answered even without an instance, because plug-ins may ask it during the
  // entry call.
  if (opcode == audioMasterVersion)
    return kVstVersion;
  return self ? self->Answer(opcode, index, value, ptr, opt) : 0;
}

VstIntPtr Vst2Plugin::Answer(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
  switch (opcode)
  {
  case audioMasterAutomate:
    // Automation is logged with the value the plug-in passes in opt; begin and end edit are logged
    // without a value.
    Log({'a', index, opt});
    return 0;
  case audioMasterBeginEdit:
    Log({'b', index, 0.0});
    return 1;
  case audioMasterEndEdit:
    Log({'e', index, 0.0});
    return 1;
  case audioMasterUpdateDisplay:
    Log({'u', -1, 0.0});
    return 1;
  case audioMasterSizeWindow:
    Log({'s', index, static_cast<double>(value)});
    // The request is logged even when no window follows it; with no callback installed, the answer
    // is 0.
    return mSizeWindow && mSizeWindow(index, static_cast<int>(value)) ? 1 : 0;
  case audioMasterGetSampleRate:
    return static_cast<VstIntPtr>(mSampleRate);
  case audioMasterGetBlockSize:
    // Before Start, mMaxBlock is 0 and 512 is reported instead.
    return mMaxBlock > 0 ? mMaxBlock : 512;
  case audioMasterGetCurrentProcessLevel:
    // tAudioThread is thread-local, so only a callback made on the thread inside ProcessT reports
    // realtime.
    return tAudioThread ? kVstProcessLevelRealtime : kVstProcessLevelUser;
  case audioMasterGetAutomationState:
    return 1; // off
  case audioMasterGetTime:
    // The pointer is to a member, so it stays valid as long as the plug-in instance lives; 0 when
    // stopped.
    return mRunning ? reinterpret_cast<VstIntPtr>(&mTimeInfo) : 0;
  case audioMasterGetVendorString:
    if (!ptr)
      return 0;
    CopyText(ptr, kHostVendor, kVstMaxVendorStrLen);
    return 1;
  case audioMasterGetProductString:
    if (!ptr)
      return 0;
    CopyText(ptr, kHostName, kVstMaxProductStrLen);
    return 1;
  case audioMasterGetVendorVersion:
    return 1;
  case audioMasterGetLanguage:
    return 1; // English
  case audioMasterCanDo:
  {
    if (!ptr)
      return 0;
    const char* asked = static_cast<const char*>(ptr);
    // Only these three capabilities answer 1; every other string answers 0.
    for (const char* yes : {VstCanDo::kSizeWindow, VstCanDo::kSendVstTimeInfo, VstCanDo::kStartStopProcess})
      if (std::strcmp(asked, yes) == 0)
        return 1;
    return 0;
  }
  default:
    return 0;
  }
}
} // namespace vchost
